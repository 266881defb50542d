#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A picture file of assets/pictures: at most this many bytes, and at most
// this many pixels a side once decoded (a small file may claim a huge
// picture). Both are far above the game's icons.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 16u << 20;
inline constexpr int kMaxPictureSide = 4096;

struct PicturePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

struct PictureRead {
    std::optional<PicturePixels> pixels;  // absent after a fault
    std::string fault;                    // "NAME: what is wrong"
};

// The picture in `file`, read as DataFile.h reads the data folder's files
// (within `folder` when one is given) and decoded to RGBA.
PictureRead ReadPictureFile(const std::filesystem::path& file, const std::string& name,
                            const std::filesystem::path& folder = {});
// The picture held in `bytes`, read from the file named `name`.
PictureRead DecodePicture(std::string_view bytes, const std::string& name);

}  // namespace furrow
