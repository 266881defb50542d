#include "app/run/WindowRun.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "app/run/HeadlessRun.h"
#include "app/setup/GameSetup.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserPlay.h"
#endif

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

// The game in its window, from the build's first scene until the player
// closes it, the game quits or --seconds of game time have passed.
class WindowedPlay {
public:
    WindowedPlay(const PlayOptions& options, std::unique_ptr<WindowContext> window)
        : options_(options),
          window_(std::move(window)),
          engine_(StartPlay(options, false),
                  EngineSinks{[](const std::string& line) { std::cout << line << "\n"; },
                              [](const std::string& message) { std::cerr << "furrow: " << message << "\n"; }}) {
        engine_.SetClock(std::make_unique<WallClock>());
        PrepareGame(engine_);
    }

    // False (with the exit status said) when the first scene or the window's
    // drawing cannot be made.
    bool Begin(int& status) {
        status = 1;
        if (!engine_.Scenes().ReadBuildList()) return false;
        if (engine_.Scenes().BuildList().empty() || !engine_.Scenes().LoadScene(0)) return false;
        // The window's drawing needs its font and shaders; without them say so and stop.
        try {
            game_ = std::make_unique<WindowGame>(engine_, *window_);
        } catch (const std::runtime_error& error) {
            std::cerr << "furrow: " << error.what() << "\n";
            return false;
        }
        status = 0;
        return true;
    }

    // One frame; false once the play is over.
    bool Step() {
        if (engine_.QuitRequested() || !game_->Frame()) return false;
        return !options_.seconds || engine_.GetTime().time + 1e-9 < *options_.seconds;
    }

    // The exit status, once the last frame has run.
    int Finish() {
        if (!options_.screenshot) return 0;
        std::string failure = game_->SaveScreenshot(*options_.screenshot);
        if (failure.empty()) return 0;
        std::cerr << "furrow: " << failure << "\n";
        return 1;
    }

    Engine& GetEngine() { return engine_; }
    WindowContext& Window() { return *window_; }

private:
    PlayOptions options_;
    std::unique_ptr<WindowContext> window_;
    Engine engine_;
    std::unique_ptr<WindowGame> game_;
};

}  // namespace

int RunWindowed(const PlayOptions& options) {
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

    auto play = std::make_shared<WindowedPlay>(options, std::move(window));
    int status = 0;
    if (!play->Begin(status)) return status;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its display's pace.
    PlayInBrowser(play->GetEngine(), play->Window(), [play] {
        if (play->Step()) return true;
        play->Finish();
        return false;
    });
    return 0;
#else
    while (true) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        play->Window().SetVerticalSync(play->GetEngine().Settings().vSyncCount > 0);
        if (!play->Step()) break;
        PaceFrame(play->GetEngine(), frameStart);
    }
    return play->Finish();
#endif
}

}  // namespace furrow
