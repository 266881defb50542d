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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/GameSetup.h"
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
using Json = nlohmann::json;

constexpr int kFrames = 1800;  // 30 s of game time: four strips of the field

struct FieldSize {
    int columns, rows;  // patches along x and z
};

FieldSize SizeFor(int patches) {
    switch (patches) {
        case 1200: return {30, 40};
        case 12000: return {100, 120};
        default: return {300, 400};
    }
}

Json& Named(Json& objects, const std::string& name) {
    for (Json& object : objects) {
        if (object.value("name", "") == name) return object;
    }
    throw std::runtime_error("the driving scene has no object " + name);
}

// A copy of the project whose driving scene has a field of the given size
// (the patch grid and the field area around it); the rest as it is.
class FieldProject {
public:
    explicit FieldProject(FieldSize size) {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() / ("furrow-fieldwork-" + std::to_string(seed()));
        const std::filesystem::path source = std::filesystem::path(FURROW_SOURCE_DIR);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::copy(source / "scenes" / "prefabs", dir_ / "scenes" / "prefabs");
        std::filesystem::copy(source / "scenes" / "build.json", dir_ / "scenes" / "build.json");
        std::filesystem::copy(source / "scenes" / "settings.json", dir_ / "scenes" / "settings.json");
        Json scene = Json::parse(std::ifstream(source / "scenes" / "GamePlay.json"));
        Json& level = Named(Named(scene["objects"], "CultivationLevels")["children"], "Cultivation 1");
        Json& grid = Named(level["children"], "Patches")["grid"];
        grid["columns"] = size.columns;
        grid["rows"] = size.rows;
        Json& area = Named(level["children"], "Field");
        std::vector<float> origin = Named(level["children"], "Patches")["position"];
        area["position"] = {origin[0] + static_cast<float>(size.columns - 1) / 2.0f, 1.5f, origin[2] + static_cast<float>(size.rows - 1) / 2.0f};
        area["components"][0]["size"] = {size.columns + 4, 3, size.rows + 4};
        std::ofstream(dir_ / "scenes" / "GamePlay.json") << scene.dump(1);
    }
    ~FieldProject() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_PloughingFrame(benchmark::State& state) {
    const int patches = static_cast<int>(state.range(0));
    FieldProject project(SizeFor(patches));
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
    ActivityManager& manager = *ActivityManager::Instance;
    SceneObject* pickUp = manager.LevelsCultivation.at(1)->FindChild("PloughPoint");
    manager.OkBtnTrctrPnl();
    manager.EnableTractorPloghing(pickUp ? pickUp->FindChild("Pos") : nullptr);
    manager.Ploughing();
    manager.okbtnattchpnl();
    SceneObject& tractor = *manager.Player;
    Fields* fields = Fields::Instance;
    engine.Module<HeldControls>().script = {1, 0, 0};

    const Vector3 level = manager.LevelsCultivation.at(1)->GetTransform().Position();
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
