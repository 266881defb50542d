/*
 * Fills the catalogue in two passes: clips made in code go in first, then, when a project folder
 * is set, the files under its assets folder. Each folder listing is sorted and filtered by
 * lower-cased extension. A WAV file is decoded here, while a picture is only recorded by name and
 * path.
 */
#include "platform/audio/AssetLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"

namespace furrow {

namespace {

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The regular files of a folder, in name order (so a run is the same everywhere).
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code, a missing folder gives an empty loop instead of an exception, so both
    // asset folders are optional.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void LoadAssets(Engine& engine) {
    AssetCatalog& catalog = engine.Assets();
    for (AudioClip& clip : SynthesizeStartupClips()) catalog.AddClip(std::move(clip));

    const std::filesystem::path& projectDir = engine.Options().projectDir;
    if (projectDir.empty()) return;
    for (const auto& file : FilesIn(projectDir / "assets" / "sounds")) {
        if (Lower(file.extension().string()) != ".wav") continue;
        std::string error;
        if (auto clip = ReadWav(file, file.stem().string(), &error, projectDir / "assets")) {
            catalog.AddClip(std::move(*clip));
        } else {
            engine.ReportFault("assets/sounds/" + file.filename().string() + ": " + error);
        }
    }
    for (const auto& file : FilesIn(projectDir / "assets" / "pictures")) {
        std::string extension = Lower(file.extension().string());
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
        catalog.AddPicture(Picture{file.stem().string(), file});
    }
}

}  // namespace furrow
