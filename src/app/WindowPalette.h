#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Math.h"

namespace furrow {

class MaterialLibrary;

// The colours of named materials, kept in assets/materials.json as
// {"colors": {"Name": [r, g, b], ...}}, so the look is data.
struct MaterialPalette {
    std::map<std::string, Color> colors;
};

// The palette in the file; throws std::runtime_error naming the file and
// the entry that is wrong.
MaterialPalette ReadMaterialPalette(const std::filesystem::path& file);
// Colours each named shared material that has no colour of its own yet.
void ApplyPalette(const MaterialPalette& palette, MaterialLibrary& materials);

}  // namespace furrow
