// The scenario command `screenshot FILE`: the current frame drawn in an
// offscreen window of the screen size the UI is laid out for, written as a
// PNG. No frame runs and nothing the game reads is left changed.
#include <SDL.h>

#include "app/scenario/ScenarioRunner.h"
#include "app/window/Context.h"
#include "app/window/Frame.h"
#include "app/window/render/Palette.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/presentation/Material.h"

namespace furrow {

namespace {

// SDL's offscreen driver needs no display; a SDL_VIDEODRIVER the run names wins.
std::unique_ptr<WindowContext> OpenOffscreenWindow(Vector2 size, std::string& whyNot) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::unique_ptr<WindowContext> window = WindowContext::Open(
        "Furrow screenshot", static_cast<int>(size.x), static_cast<int>(size.y), whyNot);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return window;
}

void TakeScreenshot(ScenarioRunner& runner, const std::filesystem::path& file) {
    Engine& engine = runner.GetEngine();
    std::string whyNot;
    std::unique_ptr<WindowContext> window = OpenOffscreenWindow(engine.Module<Input>().ScreenSize(), whyNot);
    if (!window) throw ScenarioFailure("screenshot " + file.string() + ": " + whyNot);

    PaletteChanges palette;
    if (const std::filesystem::path& project = engine.Options().projectDir; !project.empty()) {
        PaletteRead colors = ReadMaterialPalette(project);
        if (!colors.faults.empty()) throw ScenarioFailure("screenshot " + file.string() + ": " + colors.faults.front());
        palette = ApplyPalette(colors.palette, engine.Module<MaterialLibrary>());
        ApplyPaletteToCopies(colors.palette, engine, palette);
    }
    std::string failure;
    try {
        WindowFrame frame;
        frame.Draw(engine, window->DrawableSize());
        failure = WriteBackBufferPng(*window, file);
    } catch (const std::runtime_error& error) {
        failure = "screenshot " + file.string() + ": " + error.what();
    }
    palette.Undo();
    if (!failure.empty()) throw ScenarioFailure(failure);
}

const ScenarioCommandRegistration screenshot("screenshot", "FILE", 1, 1, [](ScenarioRunner& runner, const auto& words) {
    TakeScreenshot(runner, words[0]);
});

}  // namespace

}  // namespace furrow
