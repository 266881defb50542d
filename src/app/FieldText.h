#pragma once

#include <optional>
#include <string>

#include "platform/core/Reflection.h"

namespace furrow {

class Engine;

// Parses "X,Y" or "X,Y,Z" (count numbers) into out.
bool ParseVectorText(const std::string& text, float* out, size_t count);

// A field's value as scripts write it: numbers, true/false, "X,Y,Z",
// strings as they are, objects as their path ("" for none).
std::string FieldValueText(void* instance, const FieldInfo& field);

// The field's numeric value, for expect-near; nothing for other kinds.
std::optional<double> FieldNumber(void* instance, const FieldInfo& field);

// Compares a field with the script's expected word. Numbers compare by value
// (floats within 1e-6, relative for large values), objects by identity with
// the object that `expected` names. `angles` compares vectors modulo 360.
bool FieldMatches(Engine& engine, void* instance, const FieldInfo& field, const std::string& expected, bool angles);

}  // namespace furrow
