// Six tractors on a field, as a pulling contest or a farmyard holds them:
// the time of one frame at 50 frames a second (one physics step each),
// with the tractors idle and with all six driving.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

// Builds one tractor standing at x = 6 * index, so neighbours with 1.8 m wide bodies don't touch.
// The vehicle's wheel lists hold plain pointers to child objects that belong to the tractor.
std::unique_ptr<SceneObject> Tractor(int index) {
    auto tractor = std::make_unique<SceneObject>("Tractor " + std::to_string(index));
    tractor->GetTransform().SetPosition({static_cast<float>(index) * 6, 0, 0});
    auto& body = tractor->AddComponent<Rigidbody>();
    body.SetMass(3500);
    // This lies below the chassis box, which spans 0.8 to 2.0 m in height, and so helps against
    // tipping over.
    body.SetCenterOfMass({0, 0.7f, 0});
    auto& chassis = tractor->AddComponent<BoxCollider>();
    chassis.SetSize({1.8f, 1.2f, 3.6f});
    chassis.SetCenter({0, 1.4f, 0});
    auto& vehicle = tractor->AddComponent<VehicleController>();
    auto wheel = [&](const char* name, Vector3 hub) {
        SceneObject& w = tractor->CreateChild(name);
        w.GetTransform().SetLocalPosition(hub);
        return &w;
    };
    vehicle.frontWheels = {wheel("FrontLeft", {-0.85f, 0.45f, 1.3f}), wheel("FrontRight", {0.85f, 0.45f, 1.3f})};
    vehicle.rearWheels = {wheel("RearLeft", {-0.9f, 0.75f, -1.1f}), wheel("RearRight", {0.9f, 0.75f, -1.1f})};
    return tractor;
}

// Picks the sample nearest to rank p; for 5000 samples, 0.99 gives index 4949. Takes a copy
// because nth_element reorders it. Needs at least one sample, since size() - 1 wraps on an empty
// vector.
double Percentile(std::vector<double> samples, double p) {
    size_t index = static_cast<size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(index), samples.end());
    return samples[index];
}

void BM_SixTractors(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    Engine engine;
    engine.SetClock(std::make_unique<VirtualClock>(50));
    auto scene = std::make_unique<Scene>();
    auto ground = std::make_unique<SceneObject>("Ground");
    // With a 1 m thick box, this puts the ground's top at y = 0, the height the tractors' hubs are
    // measured from.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>().SetSize({2000, 1, 2000});
    scene->roots.push_back(std::move(ground));
    for (int i = 0; i < 6; ++i) scene->roots.push_back(Tractor(i));
    engine.Scenes().Activate(std::move(scene));
    // 100 frames are 2 s of simulated time, left out of the samples.
    for (int i = 0; i < 100; ++i) engine.RunFrame();  // settle on the springs
    // Set after settling, so both cases start from the same resting state.
    if (driving) engine.Module<HeldControls>().script = {1, 0.3f, 0};

    std::vector<double> frameMicros;
    for (auto _ : state) {
        auto start = Clock::now();
        engine.RunFrame();
        // The library reports a mean per iteration; percentiles need each frame's own time.
        frameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["frame_median_us"] = Percentile(frameMicros, 0.5);
    state.counters["frame_p99_us"] = Percentile(frameMicros, 0.99);
}
// The fixed count gives both cases 5000 samples, leaving about 50 beyond the 99th percentile.
BENCHMARK(BM_SixTractors)->ArgName("driving")->Arg(0)->Arg(1)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
