#include "app/window/Game.h"

#include <SDL.h>

#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "app/window/Context.h"
#include "app/window/render/Palette.h"
#include "platform/core/Engine.h"
#include "platform/presentation/Material.h"

namespace furrow {

WindowGame::WindowGame(Engine& engine, WindowContext& window)
    : engine_(engine), window_(window), input_(engine), controller_(engine) {
    input_.SetSizes(window_.WindowSize(), window_.DrawableSize());
    // A game without its project folder (a test's own scene) keeps the name colours.
    if (const std::filesystem::path& project = engine_.Options().projectDir; !project.empty()) {
        PaletteRead read = ReadMaterialPalette(project);
        for (const auto& fault : read.faults) engine_.ReportFault(fault + "; a material it does not colour keeps the colour of its name");
        ApplyPalette(read.palette, engine_.Module<MaterialLibrary>());
    }
}

bool WindowGame::Frame() {
    input_.SetSizes(window_.WindowSize(), window_.DrawableSize());
    // The window may have moved to another display.
    engine_.Module<AdService>().SetDensity(DensityOfDpi(window_.DotsPerInch()));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleWindowEvent(event)) continue;
        controller_.Handle(event);
        if (!input_.Handle(event)) return false;
    }
    if (!paused_) {
        controller_.Apply();
        engine_.RunFrame();
        input_.AfterFrame();
    }
    Draw();
    window_.Present();
    return true;
}

bool WindowGame::HandleWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        // Only a focus the window had and lost pauses: an offscreen window
        // never has one. A window hidden (a browser's page in the background,
        // a minimised window) pauses too, until it is shown and has the focus.
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
            case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
            case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
            default: break;
        }
        paused_ = focusLost_ || hidden_;
        return false;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    SDL_Keycode key = event.key.keysym.sym;
    bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        window_.ToggleFullScreen();
        return true;
    }
    return false;
}

void WindowGame::Draw() { frame_.Draw(engine_, window_.DrawableSize(), input_.Pointer()); }

std::string WindowGame::SaveScreenshot(const std::filesystem::path& file) {
    Draw();
    return WriteBackBufferPng(window_, file);
}

}  // namespace furrow
