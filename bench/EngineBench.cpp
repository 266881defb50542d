// The engine core's costs: a frame of many idle behaviours, many waiting
// routines, loading a large scene in the background, finding a service
// (vehicles and colliders do it every physics step) and emitting a signal
// (field work does it for every patch worked).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "platform/physics/Physics.h"

namespace furrow {
namespace {

// The empty override still gives the engine a frame callback to make, so a frame full of these
// measures the calling and not the work called.
class Idle final : public Component {
protected:
    void OnFrame() override {}
};

class Sleeper final : public Component {
public:
    using Component::StartRoutine;
    // Loops so that a routine whose wait runs out goes straight back to waiting; it never finishes
    // and drops out of the measurement.
    Routine Doze() {
        for (;;) co_await Wait(3600);
    }
};

// WriteProject puts this name in the scene file as each component's class, so the two strings must
// stay the same.
const ClassRegistration<Idle> idleClass("BenchIdle", [](auto&) {});
const ClassRegistration<Sleeper> sleeperClass("BenchSleeper", [](auto&) {});

// Returns plain pointers into objects the activated scene owns, so they must not outlive the
// engine.
template <class T>
std::vector<T*> Populate(Engine& engine, int count) {
    auto scene = std::make_unique<Scene>();
    std::vector<T*> components;
    for (int i = 0; i < count; ++i) {
        auto object = std::make_unique<SceneObject>("O" + std::to_string(i));
        // Taken before the object is moved into the roots; moving the unique_ptr leaves the object
        // itself where it was.
        components.push_back(&object->AddComponent<T>());
        scene->roots.push_back(std::move(object));
    }
    engine.Scenes().Activate(std::move(scene));
    // One frame is run here so that whatever the engine does on a scene's first frame stays out of
    // the callers' timed loops.
    engine.RunFrame();
    return components;
}

void FrameWithIdleBehaviours(benchmark::State& state) {
    Engine engine;
    Populate<Idle>(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameWithWaitingRoutines(benchmark::State& state) {
    Engine engine;
    for (Sleeper* s : Populate<Sleeper>(engine, static_cast<int>(state.range(0)))) s->StartRoutine(s->Doze());
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Writes a project with one scene of `count` objects, each with a component.
std::filesystem::path WriteProject(int count) {
    // The name is fixed, so a directory left by an earlier run is reused and its two files
    // overwritten.
    auto dir = std::filesystem::temp_directory_path() / "furrow-bench-project";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"([{"name": "Big", "index": 0}])";
    std::ofstream scene(dir / "scenes" / "Big.json");
    scene << R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        // Lays the objects out in rows of 100: object 250 stands at x 50, z 2.
        scene << (i ? "," : "") << R"({"name": "O)" << i << R"(", "position": [)" << i % 100 << ", 0, " << i / 100
              << R"(], "components": [{"class": "BenchIdle"}]})";
    }
    scene << "]}";
    return dir;
}

void LoadSceneInBackground(benchmark::State& state) {
    auto dir = WriteProject(static_cast<int>(state.range(0)));
    Engine engine(EngineOptions{dir, {}, 1, true});
    engine.Scenes().ReadBuildList();
    for (auto _ : state) {
        auto operation = engine.Scenes().LoadSceneAsync("Big");
        while (!operation->IsDone()) {
            engine.RunFrame();
            // Checked again after the frame, so that a load which has just finished isn't charged
            // for another sleep.
            if (!operation->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    std::filesystem::remove_all(dir);
}
// Wall-clock time, because the main thread sleeps between frames and its CPU time would leave
// those waits out.
BENCHMARK(LoadSceneInBackground)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void FindService(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(&engine.Module<Physics>());
}
BENCHMARK(FindService);

// Reports field progress, as field work does.
struct ProgressReporter {
    Signal<ProgressReporter, int32_t, float> progress;
    void Report() const { progress.Emit(1, 2.0f); }
};

void EmitSignal(benchmark::State& state) {
    ProgressReporter reporter;
    int64_t heard = 0;
    // Declared after the reporter and the sum, so the connections are destroyed before the signal
    // and the counter their callbacks use.
    std::vector<Connection> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(reporter.progress.Connect([&heard](int32_t count, float) { heard += count; }));
    }
    // With 8 listeners each report adds 8 to the sum, one per callback; using the sum afterwards
    // keeps the compiler from dropping that work.
    for (auto _ : state) reporter.Report();
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(EmitSignal)->Arg(1)->Arg(8);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
