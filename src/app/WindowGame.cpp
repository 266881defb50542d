#include "app/WindowGame.h"

#include <SDL.h>
#include <stb_image_write.h>

#include "ads/AdService.h"
#include "app/WindowAds.h"
#include "app/WindowContext.h"
#include "app/WindowPalette.h"
#include "app/WindowUi.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/presentation/Material.h"

namespace furrow {

WindowGame::WindowGame(Engine& engine, WindowContext& window) : engine_(engine), window_(window), input_(engine) {
    input_.SetSizes(window_.WindowSize(), window_.DrawableSize());
    // A game without its project folder (a test's own scene) keeps the name colours.
    if (const std::filesystem::path& project = engine_.Options().projectDir; !project.empty()) {
        try {
            ApplyPalette(ReadMaterialPalette(project / "assets" / "materials.json"), engine_.Module<MaterialLibrary>());
        } catch (const std::exception& error) {
            engine_.ReportFault(std::string(error.what()) + "; materials keep the colours of their names");
        }
    }
}

bool WindowGame::Frame() {
    input_.SetSizes(window_.WindowSize(), window_.DrawableSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!input_.Handle(event)) return false;
    }
    engine_.RunFrame();
    Draw();
    window_.Present();
    return true;
}

void WindowGame::Draw() {
    Vector2 size = window_.DrawableSize();
    renderer_.Draw(engine_, size);
    AddCanvases(engine_, renderer_.Drawn().canvases, quads_);
    AddAdverts(engine_.Module<AdService>(), size, engine_.Module<Input>().MousePosition(), quads_);
    quads_.Flush(size);
}

std::string WindowGame::SaveScreenshot(const std::filesystem::path& file) {
    Draw();
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = window_.ReadPixels(width, height);
    // The back buffer's alpha is not the picture's: show every pixel opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (width <= 0 || height <= 0 || !stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        return "cannot write the screenshot " + file.string();
    }
    return "";
}

}  // namespace furrow
