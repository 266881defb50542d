#include "app/window/Frame.h"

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

std::string WriteBackBufferPng(const WindowContext& window, const std::filesystem::path& file) {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = window.ReadPixels(width, height);
    // The back buffer's alpha is not the picture's: show every pixel opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (width <= 0 || height <= 0 || !stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        return "cannot write the screenshot " + file.string();
    }
    return "";
}

}  // namespace furrow
