#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Assets.h"

namespace furrow {

// Reads a PCM WAV file (8 or 16 bits, mono or stereo, any rate) into a mono
// clip named `name`. On failure returns nothing and says why in `error`.
std::optional<AudioClip> ReadWav(const std::filesystem::path& file, const std::string& name, std::string* error);

}  // namespace furrow
