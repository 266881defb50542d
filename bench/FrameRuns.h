#pragma once

// The frames FrameCostBench and FloorBench time, each the median over the
// frames of one run: a working volume sweeping a code-built field, and
// cultivation level 1 driven with the plough working or with the driver on
// foot.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "FieldProject.h"
#include "Serpentine.h"
#include "app/setup/GameSetup.h"
#include "gameplay/ActivityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/HeldControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "progression/SavedKeys.h"

namespace furrow::bench {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The sweep's volume over a code-built field, the whole engine frame timed.
inline double SweepFrame(int patches) {
    const FieldSize size = SizeFor(patches);
    Engine engine;
    engine.SetClock(std::make_unique<VirtualClock>(50));
    auto scene = std::make_unique<Scene>();
    scene->roots.push_back(BuildField(size));
    std::unique_ptr<SceneObject> plough = BuildPlough();
    SceneObject& ploughRef = *plough;
    scene->roots.push_back(std::move(plough));
    Serpentine path(size);
    engine.Scenes().Activate(std::move(scene));
    engine.RunFrame();
    const int steps = std::min(6000, static_cast<int>(path.Length() / (kSpeed * kStep)));
    std::vector<double> micros;
    for (int i = 1; i <= steps; ++i) {
        Pose pose = path.At(kSpeed * kStep * static_cast<float>(i));
        ploughRef.GetTransform().SetPose(pose.position, Quaternion::Euler({0, pose.yaw, 0}));
        auto start = Clock::now();
        engine.RunFrame();
        double spent = MicrosSince(start);
        if (path.OverField(pose)) micros.push_back(spent);
    }
    return Median(micros);
}

struct LevelRun {
    std::unique_ptr<Engine> engine;
    double loadMs = 0;
};

inline LevelRun StartLevel(const std::filesystem::path& project) {
    EngineOptions options;
    options.projectDir = project;
    LevelRun run{std::make_unique<Engine>(options)};
    Engine& engine = *run.engine;
    engine.SetClock(std::make_unique<VirtualClock>(60));
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList()) {
        std::fprintf(stderr, "the build's scene list cannot be read\n");
        std::exit(1);
    }
    Write(engine.Store(), keys::LevelMode, 1);
    Write(engine.Store(), keys::LevelsCultivation, 1);
    auto start = Clock::now();
    engine.Scenes().LoadScene("GamePlay");
    engine.RunFrame();
    run.loadMs = MicrosSince(start) / 1000;
    return run;
}

inline void CheckFaults(Engine& engine) {
    if (engine.Faults().empty()) return;
    std::fprintf(stderr, "fault: %s\n", engine.Faults().front().c_str());
    std::exit(1);
}

// Cultivation level 1 with the plough working its first strips at full
// throttle, or with the driver standing on foot where the level puts him.
inline double LevelFrame(const std::filesystem::path& project, bool driving, int frames = 1800) {
    LevelRun run = StartLevel(project);
    Engine& engine = *run.engine;
    for (int i = 0; i < 75; ++i) engine.RunFrame();  // the tractor is placed a second in
    ActivityManager& manager = *ActivityManager::Instance(engine);
    SceneObject* tractor = nullptr;
    Vector3 level = manager.Setup().cultivationLevels.at(1)->GetTransform().Position();
    int strip = 0;
    auto startStrip = [&] {
        // 1,800 frames work three strips; a longer run works them again.
        Vector3 at = level + Vector3{21.5f + 4.0f * static_cast<float>(strip++ % 3), 0.1f, 12};
        TeleportBody(*tractor, at, Quaternion{});
    };
    if (driving) {
        SceneObject* pickUp = manager.Setup().cultivationLevels.at(1)->FindChild("PloughPoint");
        manager.Rig().OkBtnTrctrPnl();
        manager.Rig().EnableTractorPloghing(pickUp ? pickUp->FindChild("Pos") : nullptr);
        manager.Rig().Ploughing();
        manager.Rig().OkAttachPanel();
        tractor = manager.Rig().player.object;
        engine.Module<HeldControls>().script = {1, 0, 0};
        startStrip();
    }
    std::vector<double> micros;
    for (int frame = 0; frame < frames; ++frame) {
        auto start = Clock::now();
        engine.RunFrame();
        micros.push_back(MicrosSince(start));
        if (tractor && tractor->GetTransform().Position().z > level.z + 66) startStrip();
    }
    CheckFaults(engine);
    return Median(micros);
}

}  // namespace furrow::bench
