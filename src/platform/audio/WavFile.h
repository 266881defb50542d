#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Assets.h"

namespace furrow {

// Ten minutes of 48 kHz stereo, far beyond any sound of the game's.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 128u << 20;

// Reads a PCM WAV file (8 or 16 bits, mono or stereo, any rate) into a mono
// clip named `name`, as a data file of `folder` (DataFile.h). On failure
// returns nothing and says why in `error`.
std::optional<AudioClip> ReadWav(const std::filesystem::path& file, const std::string& name, std::string* error,
                                 const std::filesystem::path& folder = {});

}  // namespace furrow
