/*
 * Runs the engine in a window: each Frame hands the waiting SDL events to the input, steps the
 * engine once, then draws and presents the result. Material colours are applied once, at
 * construction, and a palette that cannot be read is reported as a fault without stopping the
 * game.
 */
#include "app/WindowGame.h"

#include <SDL.h>

#include "app/WindowContext.h"
#include "app/WindowPalette.h"
#include "platform/core/Engine.h"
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
    input_.AfterFrame();
    Draw();
    window_.Present();
    return true;
}

void WindowGame::Draw() { frame_.Draw(engine_, window_.DrawableSize()); }

std::string WindowGame::SaveScreenshot(const std::filesystem::path& file) {
    // Draws again without presenting, because the back buffer need not hold the last frame once
    // that has been presented.
    Draw();
    return WriteBackBufferPng(window_, file);
}

}  // namespace furrow
