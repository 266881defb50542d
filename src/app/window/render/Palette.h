#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

class Engine;
class MaterialLibrary;
struct Material;

// The colours of named materials, kept in assets/materials.json as
// {"colors": {"Name": [r, g, b], ...}}, so the look is data.
struct MaterialPalette {
    std::map<std::string, Color> colors;
};

// The palette in the file; throws std::runtime_error naming the file and
// the entry that is wrong.
MaterialPalette ReadMaterialPalette(const std::filesystem::path& file);
// The colours a palette replaced, to put back after a picture taken
// mid-run, so the run goes on with the materials it had.
struct PaletteChanges {
    std::vector<std::pair<Material*, Color>> previous;
    void Undo() const;
};

// Colours each named shared material that has no colour of its own yet.
PaletteChanges ApplyPalette(const MaterialPalette& palette, MaterialLibrary& materials);
// The same for the renderers' own copies in the loaded scenes that were made
// from a material before it was coloured (a picture taken mid-run colours
// the materials only for that picture, after scrolling arrows copied theirs).
void ApplyPaletteToCopies(const MaterialPalette& palette, Engine& engine, PaletteChanges& changes);

}  // namespace furrow
