#include "app/window/gl/PictureFile.h"

#include <limits>
#include <memory>

#include <stb_image.h>

#include "platform/core/DataFile.h"

namespace furrow {

PictureRead DecodePicture(std::string_view bytes, const std::string& name) {
    PictureRead read;
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        read.fault = name + ": too large to be a picture";
        return read;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        read.fault = name + ": not a picture that can be read (" + stbi_failure_reason() + ")";
        return read;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        read.fault = name + ": " + std::to_string(width) + " by " + std::to_string(height) +
                     " pixels, larger than a picture may be (" + std::to_string(kMaxPictureSide) + " a side)";
        return read;
    }
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        read.fault = name + ": not a picture that can be read (" + stbi_failure_reason() + ")";
        return read;
    }
    PicturePixels decoded{width, height, {}};
    decoded.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    read.pixels = std::move(decoded);
    return read;
}

PictureRead ReadPictureFile(const std::filesystem::path& file, const std::string& name,
                            const std::filesystem::path& folder) {
    DataFileRead data = ReadDataFile(file, name, kMaxPictureFileBytes, folder);
    if (!data.bytes) return {std::nullopt, data.fault};
    return DecodePicture(*data.bytes, name);
}

}  // namespace furrow
