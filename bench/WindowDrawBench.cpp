// What a windowed frame costs to draw at 1280x720 in an offscreen window:
// many boxes seen from one camera with a canvas of buttons over them; a
// field of patches, half of them worked, seen from behind a tractor; the
// cultivation level as the player starts it, with its field grown to
// 120,000 patches too; and the menu's garage with its showroom. The level
// is also played as a window plays it, whole frames with the process's CPU
// time (the software GL's threads included), and with a key held down.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "FieldProject.h"
#include "app/setup/GameSetup.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "app/window/render/Meshes.h"
#include "app/window/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/presentation/Renderers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "gameplay/ActivityManager.h"
#include "progression/SavedKeys.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow {
namespace {

std::unique_ptr<Scene> BoxField(int boxes) {
    auto scene = std::make_unique<Scene>();
    auto camera = std::make_unique<SceneObject>("Camera");
    camera->GetTransform().SetLocalPosition({0, 12, -30});
    camera->GetTransform().SetLocalRotation(Quaternion::Euler({20, 0, 0}));
    camera->AddComponent<Camera>();
    scene->roots.push_back(std::move(camera));
    auto field = std::make_unique<SceneObject>("Field");
    for (int i = 0; i < boxes; ++i) {
        SceneObject& box = field->CreateChild("Bale " + std::to_string(i));
        box.GetTransform().SetLocalPosition({static_cast<float>(i % 50) * 2 - 50, 0.5f, static_cast<float>(i / 50) * 2});
        box.GetTransform().SetLocalRotation(Quaternion::Euler({0, static_cast<float>(i * 7 % 90), 0}));
        box.AddComponent<BoxCollider>();
        box.AddComponent<MeshRenderer>();
    }
    scene->roots.push_back(std::move(field));
    auto canvas = std::make_unique<SceneObject>("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        SceneObject& button = canvas->CreateChild("Button " + std::to_string(i));
        UiRect& rect = button.AddComponent<UiRect>();
        rect.position = {static_cast<float>(i % 4) * 240 - 360, static_cast<float>(i / 4) * 90 - 90};
        rect.size = {220, 70};
        button.AddComponent<Image>().color = {0.9f, 0.6f, 0.2f, 1};
        button.AddComponent<Button>();
        button.CreateChild("Label").AddComponent<Text>().text = "Button " + std::to_string(i);
    }
    scene->roots.push_back(std::move(canvas));
    return scene;
}

// A field laid out as a level lays its patches: a thin unworked and a
// hidden worked child each, the front rows worked, a camera where the
// driving camera sits behind a tractor at the field's edge.
std::unique_ptr<Scene> PatchField(int patches) {
    auto scene = std::make_unique<Scene>();
    const int columns = patches >= 100000 ? 400 : 30;
    auto camera = std::make_unique<SceneObject>("Camera");
    camera->GetTransform().SetLocalPosition({static_cast<float>(columns) / 2, 6, -9});
    camera->GetTransform().SetLocalRotation(Quaternion::Euler({25, 0, 0}));
    camera->AddComponent<Camera>().farClip = 1000;
    scene->roots.push_back(std::move(camera));
    auto field = std::make_unique<SceneObject>("Patches");
    for (int i = 0; i < patches; ++i) {
        SceneObject& patch = field->CreateChild("Patch " + std::to_string(i));
        patch.GetTransform().SetLocalPosition({static_cast<float>(i % columns), 0, static_cast<float>(i / columns)});
        bool worked = i < patches / 2;
        for (const char* look : {"Unworked", "Ploughed"}) {
            SceneObject& child = patch.CreateChild(look);
            child.GetTransform().SetLocalScale({1, 0.05f, 1});
            child.AddComponent<MeshRenderer>().material = look == std::string("Unworked") ? "Stubble" : "PloughedSoil";
            child.SetActive((look == std::string("Ploughed")) == worked);
        }
    }
    scene->roots.push_back(std::move(field));
    return scene;
}

std::unique_ptr<WindowContext> OpenWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string whyNot;
    std::unique_ptr<WindowContext> window = WindowContext::Open("Furrow bench", 1280, 720, whyNot);
    if (!window) state.SkipWithError(("no offscreen window: " + whyNot).c_str());
    return window;
}

void DrawFrames(benchmark::State& state, Engine& engine, WindowContext& window, int64_t items) {
    auto game = std::make_unique<WindowGame>(engine, window);
    for (auto _ : state) {
        game->Draw();
        glFinish();  // the drawing itself, not just handing it to the driver
    }
    game.reset();
    state.SetItemsProcessed(state.iterations() * items);
}

void DrawScene(benchmark::State& state, std::unique_ptr<Scene> scene, int64_t items) {
    std::unique_ptr<WindowContext> window = OpenWindow(state);
    if (!window) return;
    Engine engine;
    engine.Scenes().Activate(std::move(scene));
    DrawFrames(state, engine, *window, items);
}

void BM_DrawBoxes(benchmark::State& state) { DrawScene(state, BoxField(static_cast<int>(state.range(0))), state.range(0)); }
BENCHMARK(BM_DrawBoxes)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DrawPatches(benchmark::State& state) {
    DrawScene(state, PatchField(static_cast<int>(state.range(0))), state.range(0));
}
BENCHMARK(BM_DrawPatches)->Arg(1200)->Arg(120000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A game of the project in `dir` with its first second of `scene` run.
std::unique_ptr<Engine> StartScene(benchmark::State& state, const std::filesystem::path& dir, const char* scene,
                                   const std::function<void(SaveStore&)>& store) {
    EngineOptions options;
    options.projectDir = dir;
    auto engine = std::make_unique<Engine>(options);
    engine->SetClock(std::make_unique<VirtualClock>(60));
    PrepareGame(*engine);
    if (!engine->Scenes().ReadBuildList()) {
        state.SkipWithError("the build's scene list cannot be read");
        return nullptr;
    }
    store(engine->Store());
    engine->Scenes().LoadScene(scene);
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    return engine;
}

// Cultivation level 1 as the player starts it: on board, behind the
// tractor, the driving controls over the field.
void BM_DrawCultivationLevel(benchmark::State& state) {
    std::unique_ptr<WindowContext> window = OpenWindow(state);
    if (!window) return;
    bench::FieldProject project(bench::LevelGridFor(static_cast<int>(state.range(0))));
    std::unique_ptr<Engine> engine = StartScene(state, project.Dir(), "GamePlay", [](SaveStore& store) {
        Write(store, keys::LevelMode, 1);
        Write(store, keys::LevelsCultivation, 1);
    });
    if (!engine) return;
    ActivityManager::Instance(*engine)->Rig().OkBtnTrctrPnl();
    engine->RunFrame();
    DrawFrames(state, *engine, *window, state.range(0));
}
BENCHMARK(BM_DrawCultivationLevel)->Arg(1200)->Arg(120000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The level of cultivation 1 started as the player starts it, in a window.
struct PlayedLevel {
    std::unique_ptr<WindowContext> window;
    std::unique_ptr<bench::FieldProject> project;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowGame> game;
};

PlayedLevel PlayLevel(benchmark::State& state, int patches) {
    PlayedLevel played;
    played.window = OpenWindow(state);
    if (!played.window) return played;
    played.project = std::make_unique<bench::FieldProject>(bench::LevelGridFor(patches));
    played.engine = StartScene(state, played.project->Dir(), "GamePlay", [](SaveStore& store) {
        Write(store, keys::LevelMode, 1);
        Write(store, keys::LevelsCultivation, 1);
    });
    if (!played.engine) return played;
    ActivityManager::Instance(*played.engine)->Rig().OkBtnTrctrPnl();
    played.engine->RunFrame();
    played.game = std::make_unique<WindowGame>(*played.engine, *played.window);
    return played;
}

// One whole windowed frame: the events, the engine's frame, the drawing and
// the picture shown, finished.
void PlayFrame(WindowGame& game) {
    game.Frame();
    glFinish();
}

double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Whole frames of the level: the CPU column is the process's (the software
// GL's threads, which stand in for a graphics card, included), the time
// column the wall clock's, so `fps` is what the window shows; `game_cpu_ms`
// is the CPU time of the game's own thread a frame.
void BM_PlayCultivationLevel(benchmark::State& state) {
    PlayedLevel played = PlayLevel(state, static_cast<int>(state.range(0)));
    if (!played.game) return;
    double gameCpu = 0;
    for (auto _ : state) {
        double start = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        PlayFrame(*played.game);
        gameCpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - start;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_cpu_ms"] = gameCpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayCultivationLevel)
    ->Arg(1200)
    ->Arg(120000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void PushKey(uint32_t type, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = SDLK_k;
    event.key.keysym.scancode = SDL_SCANCODE_K;
    event.key.repeat = repeat ? 1 : 0;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A key held over the level: each frame brings one more of its repeats
// (a key-down and the letter's text), 600 in all. The counters are the
// median process CPU time of a frame (ms) with no key, over the first and
// the last hundred repeats, and the slowest frame with the key held: a
// window that stays responsive keeps them alike.
void BM_HoldKeyOverTheLevel(benchmark::State& state) {
    PlayedLevel played = PlayLevel(state, static_cast<int>(state.range(0)));
    if (!played.game) return;
    constexpr int kRepeats = 600;
    std::vector<double> quiet, held;
    for (auto _ : state) {
        quiet.clear();
        held.clear();
        for (int frame = 0; frame < 100; ++frame) {
            double start = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            PlayFrame(*played.game);
            quiet.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - start);
        }
        PushKey(SDL_KEYDOWN, false);
        PushText("k");
        PlayFrame(*played.game);
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            PushKey(SDL_KEYDOWN, true);
            PushText("k");
            double start = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            PlayFrame(*played.game);
            held.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - start);
        }
        PushKey(SDL_KEYUP, false);
        PlayFrame(*played.game);
    }
    state.counters["no_key_ms"] = MedianOf(quiet);
    state.counters["first_100_ms"] = MedianOf({held.begin(), held.begin() + 100});
    state.counters["last_100_ms"] = MedianOf({held.end() - 100, held.end()});
    state.counters["slowest_ms"] = *std::max_element(held.begin(), held.end());
}
BENCHMARK(BM_HoldKeyOverTheLevel)->Arg(120000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The menu's garage: its panel over the showroom's tractor.
void BM_DrawGarage(benchmark::State& state) {
    std::unique_ptr<WindowContext> window = OpenWindow(state);
    if (!window) return;
    // A player who has made a profile opens on the menu.
    std::unique_ptr<Engine> engine =
        StartScene(state, FURROW_SOURCE_DIR, "MainMenu", [](SaveStore& store) { Write(store, keys::ProfilePanel, 1); });
    if (!engine) return;
    Scene& menu = *engine->Scenes().Current();
    SceneObject* garage = menu.FindRoot("Canvas");
    for (const char* step : {"MenuPanel", "LevelMapAndGarage", "Garage"}) garage = garage ? garage->FindChild(step) : nullptr;
    Button* button = garage ? garage->GetComponent<Button>() : nullptr;
    if (!button || !button->Click()) {
        state.SkipWithError("the menu's garage button cannot be clicked");
        return;
    }
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    DrawFrames(state, *engine, *window, 1);
}
BENCHMARK(BM_DrawGarage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The part of a frame spent finding the meshes, without GL.
void BM_CollectMeshes(benchmark::State& state) {
    Engine engine;
    engine.Scenes().Activate(BoxField(static_cast<int>(state.range(0))));
    MeshDraws draws;
    for (auto _ : state) {
        CollectMeshes(engine, draws);
        benchmark::DoNotOptimize(draws.casters.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectMeshes)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CollectPatches(benchmark::State& state) {
    Engine engine;
    engine.Scenes().Activate(PatchField(static_cast<int>(state.range(0))));
    MeshDraws draws;
    for (auto _ : state) {
        CollectMeshes(engine, draws);
        benchmark::DoNotOptimize(draws.groundCover.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectPatches)->Arg(120000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
