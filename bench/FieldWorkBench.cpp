// The driving scene while the plough works its field: cultivation level 1
// of the real scene, with its patch field grown from 1,200 to 12,000 and
// 120,000 patches (the same 1 m patches, more of them). The tractor drives
// the field's first strips at full throttle, a strip at a time, with the
// plough's working volume on, at 60 frames a second.
//
// Reported per field: the median and 99th-percentile time of one whole
// frame (physics steps, trigger callbacks and every behaviour), the time to
// read and put the scene in place, and the patches worked. The frame's cost
// should follow the patches under the working volume, not the field.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "FieldProject.h"
#include "app/setup/GameSetup.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "mechanics/Fields.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"
#include "progression/SavedKeys.h"

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 1800;  // 30 s of game time: four strips of the field

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_PloughingFrame(benchmark::State& state) {
    const int patches = static_cast<int>(state.range(0));
    bench::FieldProject project(bench::LevelGridFor(patches));
    EngineOptions options;
    options.projectDir = project.Dir();
    Engine engine(options);
    engine.SetClock(std::make_unique<VirtualClock>(60));
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList()) {
        state.SkipWithError("the build's scene list cannot be read");
        return;
    }
    Write(engine.Store(), keys::LevelMode, 1);
    Write(engine.Store(), keys::LevelsCultivation, 1);

    auto loadStart = Clock::now();
    engine.Scenes().LoadScene("GamePlay");
    engine.RunFrame();
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    for (int i = 0; i < 75; ++i) engine.RunFrame();  // the tractor is placed a second in

    // On board with the plough, as the mission's panels and pick-up point do it.
    ActivityManager& manager = *ActivityManager::Instance(engine);
    SceneObject* pickUp = manager.Setup().cultivationLevels.at(1)->FindChild("PloughPoint");
    manager.Rig().OkBtnTrctrPnl();
    manager.Rig().EnableTractorPloghing(pickUp ? pickUp->FindChild("Pos") : nullptr);
    manager.Rig().Ploughing();
    manager.Rig().OkAttachPanel();
    SceneObject& tractor = *manager.Rig().player.object;
    Fields* fields = Fields::Instance(engine);
    engine.Module<HeldControls>().script = {1, 0, 0};

    const Vector3 level = manager.Setup().cultivationLevels.at(1)->GetTransform().Position();
    int strip = 0;
    auto startStrip = [&] {
        Vector3 at = level + Vector3{21.5f + 4.0f * static_cast<float>(strip++), 0.1f, 12};
        TeleportBody(tractor, at, Quaternion{});
    };
    startStrip();

    std::vector<double> frameMicros;
    frameMicros.reserve(kFrames);
    for (auto _ : state) {
        auto start = Clock::now();
        engine.RunFrame();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (tractor.GetTransform().Position().z > level.z + 66) startStrip();
    }
    state.counters["patches"] = static_cast<double>(engine.Module<Physics>().StaticTriggerCount());
    state.counters["load_ms"] = loadMs;
    state.counters["frame_median_us"] = Percentile(frameMicros, 0.5);
    state.counters["frame_p99_us"] = Percentile(frameMicros, 0.99);
    state.counters["worked"] = fields ? fields->counnt : 0;
    if (!engine.Faults().empty()) state.SkipWithError(engine.Faults().front().c_str());
}

BENCHMARK(BM_PloughingFrame)->Arg(1200)->Arg(12000)->Arg(120000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
