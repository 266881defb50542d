#include "app/window/gl/PictureFile.h"

#include <limits>
#include <memory>

#include <stb_image.h>

#include "platform/core/DataFile.h"

namespace furrow {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// True when every chunk of the PNG lies within the file. The decoder sets
// memory aside for a chunk as long as its header says before it reads it,
// so a short file could otherwise ask for gigabytes.
bool ChunksWithinFile(std::string_view png) {
    size_t at = kPngSignature.size();
    while (at + 8 <= png.size()) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(png[at + i])); };
        const uint64_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length + 12 > png.size() - at) return false;  // its type, data and check
        if (png.substr(at + 4, 4) == "IEND") return true;
        at += static_cast<size_t>(length) + 12;
    }
    return at == png.size();
}

}  // namespace

PictureRead DecodePicture(std::string_view bytes, const std::string& name) {
    PictureRead read;
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        read.fault = name + ": too large to be a picture";
        return read;
    }
    // The decoder reads a dozen formats by their contents, whatever the file
    // is called, and its readers of the others (JPEG among them) write past
    // their tables on crafted files. The game's pictures are PNG, and only
    // PNG is handed to it.
    if (!bytes.starts_with(kPngSignature)) {
        read.fault = name + ": not a PNG picture";
        return read;
    }
    if (!ChunksWithinFile(bytes)) {
        read.fault = name + ": not a picture that can be read (a part of it runs past the end of the file)";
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
