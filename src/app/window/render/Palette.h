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

// The palette of the game's data folder, read as its scene files are (a
// regular file of the folder, of bounded size, no key written twice), and a
// fault for each entry that is not a colour, naming the file and the entry's
// JSON pointer; the good entries are kept.
struct PaletteRead {
    MaterialPalette palette;
    std::vector<std::string> faults;
    bool missing = false;  // there is no file (that is a fault too)
};
PaletteRead ReadMaterialPalette(const std::filesystem::path& projectDir);
// The palette written in `text`, as if read from the data folder's file.
PaletteRead ParseMaterialPalette(const std::string& text);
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
