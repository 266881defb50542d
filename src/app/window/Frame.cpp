#include "app/window/Frame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "ads/AdService.h"
#include "app/window/Context.h"
#include "app/window/ui/Ads.h"
#include "app/window/ui/Canvases.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace furrow {

void WindowFrame::Draw(Engine& engine, Vector2 drawableSize, Vector2 pointer) {
    renderer_.Draw(engine, drawableSize);
    AddCanvases(engine, renderer_.Drawn().canvases, renderer_.Pictures(), quads_);
    AddAdverts(engine.Module<AdService>(), drawableSize, pointer, quads_);
    quads_.Flush(drawableSize);
}

void WindowFrame::Draw(Engine& engine, Vector2 drawableSize) {
    Draw(engine, drawableSize, engine.Module<Input>().MousePosition());
}

namespace {

// Writes `bytes` to `file`, checking every write and the close (where a
// full disk is often first told); "" or why it failed. A file left half
// written is removed, so no truncated picture stays behind.
std::string WriteWholeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return "";
    const std::string why = std::strerror(written ? errno : writeError);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    return why;
}

}  // namespace

std::string WriteBackBufferPng(const WindowContext& window, const std::filesystem::path& file) {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = window.ReadPixels(width, height);
    // The back buffer's alpha is not the picture's: show every pixel opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (width <= 0 || height <= 0 || !stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
        return "cannot write the screenshot " + file.string() + ": the frame could not be made into a PNG";
    }
    if (std::string why = WriteWholeFile(file, png); !why.empty()) {
        return "cannot write the screenshot " + file.string() + ": " + why;
    }
    return "";
}

}  // namespace furrow
