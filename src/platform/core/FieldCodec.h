#pragma once

// One codec per field kind: how a value of each kind is written in a scene
// file (JSON) and in a scenario script (one word), read both ways. The scene
// loader, event lists' fixed arguments and the scenario runner convert
// values here and nowhere else, so a kind reads the same everywhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Reflection.h"

namespace furrow {

class AssetCatalog;
struct EventCall;

// A JSON value as a fault message quotes it, cut short when long.
std::string ShortJson(const nlohmann::json& value);
// "a, b, c", or "none".
std::string JoinNames(const std::vector<std::string>& names);

// What reading a scene value needs beyond the value: the catalogue of
// assets, somewhere to report faults, and a way to defer what can only be
// resolved once the whole file is read (object paths, event calls).
class SceneValueReader {
public:
    virtual ~SceneValueReader() = default;
    virtual const AssetCatalog& Assets() const = 0;
    virtual void Fault(const std::string& pointer, const std::string& message) = 0;
    // `field` (of kind Object or ComponentRef) is to hold what `path` names.
    virtual void Refer(const std::string& pointer, const std::string& path, const FieldType& type, void* field) = 0;
    // `call` is to run `callName` ("Class.Operation") on `targetPath` with
    // the fixed argument `argument` (null when the entry has none).
    virtual void Bind(const std::string& pointer, EventCall& call, const std::string& targetPath,
                      const std::string& callName, const nlohmann::json* argument) = 0;
};

// Reads a scene file's `value` into `out`, a value of `type`. Each fault
// goes to the reader at its JSON pointer; false when there was any.
bool ReadSceneValue(const FieldType& type, const nlohmann::json& value, void* out, const std::string& pointer,
                    SceneValueReader& reader);

// Reads an event call's fixed argument (null `value`: none given) for
// `operation` of the class named `className`; false after a fault.
bool ReadSceneArgument(const std::string& className, const OperationInfo& operation, const nlohmann::json* value,
                       Argument& out, const std::string& pointer, SceneValueReader& reader);

// Finds the object a script's path names; null (and why, in `error`) when
// there is none.
using ObjectResolver = std::function<SceneObject*(const std::string& path, std::string* error)>;

// A value as scripts write it: numbers, true/false, vectors "X,Y,Z",
// strings as they are, objects and assets by their path or name ("" for
// none).
std::string ScriptText(const FieldType& type, const void* value);

// Reads a script word into `out`, a value of `type`. Returns the fault
// ("expected ..., found "WORD"") or "" when it read. An object is written
// @PATH here, as a call's argument names it.
std::string ReadScriptWord(const FieldType& type, const std::string& word, void* out, const ObjectResolver& resolve);

// Reads a call's argument for an operation that takes `kind`.
std::string ReadScriptArgument(ArgumentKind kind, const std::string& word, Argument& out,
                               const ObjectResolver& resolve);

// Whether a value reads as the script's expected word. Numbers compare by
// value (1 equals 1.0, floats within 1e-6, relative for large values),
// `angles` compares each number modulo 360; objects compare by identity
// with the object `expected` names ("" for none); the rest as text.
bool ScriptTextMatches(const FieldType& type, const void* value, const std::string& expected, bool angles,
                       const ObjectResolver& resolve);

// A script number: finite, in C's plain notation.
bool ParseScriptNumber(const std::string& word, double& out);

// The numbers a value of a numeric kind holds (int, float, vectors,
// colours), for comparison by value; none for other kinds.
std::vector<double> NumbersOf(const FieldType& type, const void* value);

// The object a reference value (of kind Object or ComponentRef) names, or
// null.
SceneObject* ReferencedObject(const FieldType& type, const void* value);

// Where a field's value can be read: its member, or a copy that the
// property's getter filled.
class FieldValue {
public:
    FieldValue(void* instance, const FieldInfo& field);
    const void* Get() const { return address_; }

private:
    std::shared_ptr<void> copy_;
    const void* address_;
};

}  // namespace furrow
