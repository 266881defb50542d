/*
 * Gathers the faults found in the palette, the mesh files and the pictures, in that order, into
 * one list of messages. The three readers report trouble differently, by a list of faults, a
 * thrown exception or a result without pixels, and AssetFaults turns each into strings. What reads
 * well is dropped, so an empty list means nothing was reported.
 */
#include "app/cli/AssetCheck.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/window/gl/PictureFile.h"
#include "app/window/render/MeshFile.h"
#include "app/window/render/Palette.h"

namespace furrow {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every entry of `folder` whose name ends in one of `extensions`, in name
// order: a FIFO or a link named like a picture is checked, and refused, too.
std::vector<std::filesystem::path> EntriesIn(const std::filesystem::path& folder,
                                             std::initializer_list<const char*> extensions) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = Lower(entry.path().extension().string());
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) entries.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

std::vector<std::string> AssetFaults(const std::filesystem::path& projectDir) {
    const std::filesystem::path assets = projectDir / "assets";
    std::vector<std::string> faults;
    if (PaletteRead palette = ReadMaterialPalette(projectDir); !palette.missing) {
        faults.insert(faults.end(), palette.faults.begin(), palette.faults.end());
    }
    for (const auto& file : EntriesIn(assets / "meshes", {".mesh"})) {
        // Caught per file, so one bad mesh does not hide the faults of the next.
        try {
            ReadMeshModel(file, "assets/meshes/" + file.filename().string(), assets);
        } catch (const std::runtime_error& error) {
            faults.push_back(error.what());
        }
    }
    for (const auto& file : EntriesIn(assets / "pictures", {".png", ".jpg", ".jpeg"})) {
        PictureRead picture = ReadPictureFile(file, "assets/pictures/" + file.filename().string(), assets);
        if (!picture.pixels) faults.push_back(picture.fault);
    }
    return faults;
}

}  // namespace furrow
