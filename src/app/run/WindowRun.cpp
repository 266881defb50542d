#include "app/run/WindowRun.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "app/run/HeadlessRun.h"
#include "app/setup/GameSetup.h"
#include "app/setup/QuitSignals.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace furrow {

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// Frames are paced to this when the game sets no target frame rate, so a
// window without vertical sync does not spin.
constexpr int kDefaultFrameRate = 60;

void PaceFrame(Engine& engine, uint64_t frameStartTicks) {
    int target = engine.Settings().targetFrameRate > 0 ? engine.Settings().targetFrameRate : kDefaultFrameRate;
    uint64_t budget = SDL_GetPerformanceFrequency() / static_cast<uint64_t>(target);
    uint64_t spent = SDL_GetPerformanceCounter() - frameStartTicks;
    if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000 / SDL_GetPerformanceFrequency()));
}

}  // namespace

int RunWindowed(const PlayOptions& options) {
    // Before the window: SDL leaves a handler it finds in place.
    CatchQuitSignals();
    std::string whyNot;
    std::unique_ptr<WindowContext> window;
    if (DisplayNamed()) {
        window = WindowContext::Open("Furrow", kWindowWidth, kWindowHeight, whyNot);
    } else {
        whyNot = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (!window) {
        std::cout << "furrow: playing headless (" << whyNot << ")"
                  << (options.screenshot ? "; no screenshot is written" : "") << "\n";
        return RunHeadless(options);
    }

    EngineSinks sinks{[](const std::string& line) { std::cout << line << "\n"; },
                      [](const std::string& message) { std::cerr << "furrow: " << message << "\n"; }};
    Engine engine(StartPlay(options, false), std::move(sinks));
    if (engine.Store().FolderInUse()) return 2;  // the store has said which folder
    engine.SetClock(std::make_unique<WallClock>());
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList()) return 1;
    if (engine.Scenes().BuildList().empty() || !engine.Scenes().LoadScene(0)) return 1;

    // The window's drawing needs its font and shaders; without them say so and stop.
    std::unique_ptr<WindowGame> drawn;
    try {
        drawn = std::make_unique<WindowGame>(engine, *window);
    } catch (const std::runtime_error& error) {
        std::cerr << "furrow: " << error.what() << "\n";
        return 1;
    }
    WindowGame& game = *drawn;
    while (!engine.QuitRequested() && !QuitSignal()) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        window->SetVerticalSync(engine.Settings().vSyncCount > 0);
        if (!game.Frame()) break;
        if (options.seconds && engine.GetTime().time + 1e-9 >= *options.seconds) break;
        PaceFrame(engine, frameStart);
    }
    if (int signal = QuitSignal()) {
        std::cerr << "furrow: " << StoppedBy(signal) << "\n";
        return 128 + signal;
    }
    if (options.screenshot) {
        std::string failure = game.SaveScreenshot(*options.screenshot);
        if (!failure.empty()) {
            std::cerr << "furrow: " << failure << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace furrow
