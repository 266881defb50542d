#include "app/run/WindowRun.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "app/run/HeadlessRun.h"
#include "app/setup/GameSetup.h"
#include "app/setup/QuitSignals.h"
#include "app/desktop/Settings.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserPlay.h"
#endif

namespace furrow {

namespace {

// Frames are paced to this when neither the player nor the game sets a
// rate, so a window without vertical sync does not spin.
constexpr int kDefaultFrameRate = 60;

void PaceFrame(Engine& engine, int frameCap, uint64_t frameStartTicks) {
    int target = engine.Settings().targetFrameRate > 0 ? engine.Settings().targetFrameRate : kDefaultFrameRate;
    if (frameCap > 0) target = frameCap;
    uint64_t budget = SDL_GetPerformanceFrequency() / static_cast<uint64_t>(target);
    uint64_t spent = SDL_GetPerformanceCounter() - frameStartTicks;
    if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000 / SDL_GetPerformanceFrequency()));
}

// The sound output the settings name, when it is there; else the player is
// told the names there are, and the system's default plays.
std::string PlayedAudioDevice(const SettingsFile& settings, GameLog& log) {
    const std::string& name = settings.Settings().audioDevice;
    if (name.empty() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return name;
    const int count = SDL_GetNumAudioDevices(0);
    std::string names;
    bool found = count < 0;  // a system that cannot list its devices may still open it
    for (int i = 0; i < count; ++i) {
        const char* device = SDL_GetAudioDeviceName(i, 0);
        if (!device) continue;
        found = found || name == device;
        names += (names.empty() ? "\"" : ", \"") + std::string(device) + "\"";
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (found) return name;
    log.Write(LogLevel::Warning, settings.Where("audio", "device") + ": no sound device \"" + name + "\" (" +
                                     (names.empty() ? std::string("none is listed") : "the devices are " + names) +
                                     "); playing on the system's default");
    return "";
}

// The window as this run opens it: the settings', unless the command line
// said otherwise for this run.
WindowPlacement Placement(const PlayOptions& options, const SettingsFile& settings) {
    WindowPlacement placement = settings.Settings().window;
    if (options.windowSize) std::tie(placement.width, placement.height) = *options.windowSize;
    if (options.fullscreen) placement.fullscreen = *options.fullscreen;
    return placement;
}

// The window's entries the run may write back: not those the command line
// set for this run alone.
std::vector<std::string> Remembered(const PlayOptions& options) {
    std::vector<std::string> entries{"x", "y"};
    if (!options.windowSize) entries.insert(entries.end(), {"width", "height"});
    if (!options.fullscreen) entries.push_back("fullscreen");
    return entries;
}

// What a windowed run holds, made in this order and gone in the reverse.
struct WindowedRun {
    PlayOptions options;
    SettingsFile settings;
    std::unique_ptr<WindowContext> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowGame> game;

    // One frame; false once the player closed the window, the game quit, a
    // signal asked it to, or --seconds of game time have passed.
    bool Frame() {
        if (engine->QuitRequested() || QuitSignal() || !game->Frame()) return false;
        return !options.seconds || engine->GetTime().time + 1e-9 < *options.seconds;
    }

    // After the last frame: the window's place kept, the screenshot
    // written; the exit status.
    int Finish() {
        GameLog& log = *options.log;
        if (!options.settingsFile.empty()) {
            std::string failure = settings.RememberWindow(window->Placement(), Remembered(options));
            if (!failure.empty()) log.Write(LogLevel::Warning, "the window's settings are not kept: " + failure);
        }
        if (options.screenshot) {
            std::string failure = game->SaveScreenshot(*options.screenshot);
            if (!failure.empty()) {
                log.Write(LogLevel::Error, failure);
                return 1;
            }
        }
        return 0;
    }
};

}  // namespace

int RunWindowed(const PlayOptions& options) {
    // Before the window: SDL leaves a handler it finds in place.
    CatchQuitSignals();
    GameLog& log = *options.log;
    auto run = std::make_shared<WindowedRun>(WindowedRun{options, SettingsFile(options.settingsFile), {}, {}, {}});
    const SettingsFile& settings = run->settings;
    for (const std::string& problem : settings.Problems()) log.Write(LogLevel::Warning, problem);
    const PlayerSettings& player = settings.Settings();

    std::string whyNot;
    if (DisplayNamed()) {
        run->window = WindowContext::Open("Furrow", Placement(options, settings), whyNot);
    } else {
        whyNot = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (!run->window) {
        log.Write(LogLevel::Warning,
                  "playing headless (" + whyNot + ")" + (options.screenshot ? "; no screenshot is written" : ""));
        return RunHeadless(options);
    }

    run->engine = std::make_unique<Engine>(StartPlay(options, false), log.Sinks());
    Engine& engine = *run->engine;
    if (engine.Store().FolderInUse()) return 2;  // the store has said which folder
    if (const std::string device = PlayedAudioDevice(settings, log); !device.empty()) {
        std::string failure = engine.Module<AudioMixer>().UseDevice(device);
        if (!failure.empty()) log.Write(LogLevel::Warning, settings.Where("audio", "device") + ": " + failure + "; playing on the system's default");
    }
    engine.SetClock(std::make_unique<WallClock>());
    engine.Module<Input>().Bindings() = player.keys;
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList()) return 1;
    if (engine.Scenes().BuildList().empty() || !engine.Scenes().LoadScene(0)) return 1;

    // The window's drawing needs its font and shaders; without them say so and stop.
    try {
        run->game = std::make_unique<WindowGame>(engine, *run->window);
    } catch (const std::runtime_error& error) {
        log.Write(LogLevel::Error, error.what());
        return 1;
    }
    WindowGame& game = *run->game;
    if (!player.controllerMappings.empty()) {
        std::string failure = game.Controllers().AddMappings(player.controllerMappings);
        if (!failure.empty()) log.Write(LogLevel::Warning, settings.Where("controller", "mappings") + ": " + failure);
    }
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its display's pace; this returns now.
    PlayInBrowser(engine, *run->window, [run] {
        if (run->Frame()) return true;
        run->Finish();
        return false;
    });
    return 0;
#else
    while (true) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        run->window->SetVerticalSync(player.vsync && engine.Settings().vSyncCount > 0);
        if (!run->Frame()) break;
        PaceFrame(engine, player.frameCap, frameStart);
    }
    if (int signal = QuitSignal()) {
        log.Write(LogLevel::Warning, StoppedBy(signal));
        return 128 + signal;
    }
    return run->Finish();
#endif
}

}  // namespace furrow
