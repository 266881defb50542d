// What a frame costs in the situations players meet most, and what a large
// field costs to load, printed as one table:
//
// - a working volume sweeping fields of 1,200, 12,000 and 120,000 patches,
//   measured over the whole engine frame (one physics step a frame);
// - the whole driving frame of cultivation level 1 with the plough working,
//   at 1,200 and 120,000 patches;
// - the whole frame of the same level with the driver standing on foot;
// - fields of 1,200, 12,000 and 120,000 patches loaded from a scene file
//   (time and the loading process's peak memory) and the largest built in code.
//
// Each figure is the median over the frames of a round; a round is repeated
// (--rounds N, default 3; --only TEXT keeps the rows whose name holds TEXT,
// each load row with its peak-memory row)
// and the table gives the median of the rounds and
// their spread, so a noisy machine shows as a wide spread. --frames N runs
// the level rows for N frames instead of 1,800 (30 s of game time), so a
// profile of one of them has the frame loop, not the load, as its bulk.
//
// Each scene-file load runs in a fresh child process of this program (a
// re-run of it with --load-child), so that its peak memory is its own. The
// child reads its peak itself: a child forked from this process starts with
// the parent's high-water mark, which the exit status's rusage would report.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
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

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int levelFrames = 1800;

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The sweep's volume over a code-built field, the whole engine frame timed.
double SweepFrame(int patches) {
    const bench::FieldSize size = bench::SizeFor(patches);
    Engine engine;
    engine.SetClock(std::make_unique<VirtualClock>(50));
    auto scene = std::make_unique<Scene>();
    scene->roots.push_back(bench::BuildField(size));
    auto plough = std::make_unique<SceneObject>("Plough");
    plough->AddComponent<Rigidbody>().SetKinematic(true);
    auto& volume = plough->AddComponent<BoxCollider>();
    volume.SetSize({bench::kSwath, 1, 2});
    volume.SetTrigger(true);
    SceneObject& ploughRef = *plough;
    scene->roots.push_back(std::move(plough));
    bench::Serpentine path(size);
    engine.Scenes().Activate(std::move(scene));
    engine.RunFrame();
    const int steps = std::min(6000, static_cast<int>(path.Length() / (bench::kSpeed * bench::kStep)));
    std::vector<double> micros;
    for (int i = 1; i <= steps; ++i) {
        bench::Pose pose = path.At(bench::kSpeed * bench::kStep * static_cast<float>(i));
        ploughRef.GetTransform().SetPose(pose.position, Quaternion::Euler({0, pose.yaw, 0}));
        auto start = Clock::now();
        engine.RunFrame();
        double spent = MicrosSince(start);
        if (path.OverField(pose)) micros.push_back(spent);
    }
    return Median(micros);
}

double FieldBuiltInCode(int patches) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto start = Clock::now();
    scene->roots.push_back(bench::BuildField(bench::SizeFor(patches)));
    engine.Scenes().Activate(std::move(scene));
    return MicrosSince(start) / 1000;
}

struct LevelRun {
    std::unique_ptr<Engine> engine;
    double loadMs = 0;
};

LevelRun StartLevel(const std::filesystem::path& project) {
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

void CheckFaults(Engine& engine) {
    if (engine.Faults().empty()) return;
    std::fprintf(stderr, "fault: %s\n", engine.Faults().front().c_str());
    std::exit(1);
}

// Cultivation level 1 with the plough working its first strips at full
// throttle, or with the driver standing on foot where the level puts him.
double LevelFrame(const std::filesystem::path& project, bool driving) {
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
    for (int frame = 0; frame < levelFrames; ++frame) {
        auto start = Clock::now();
        engine.RunFrame();
        micros.push_back(MicrosSince(start));
        if (tractor && tractor->GetTransform().Position().z > level.z + 66) startStrip();
    }
    CheckFaults(engine);
    return Median(micros);
}

// The most memory this process has held resident, in kilobytes, since it
// started its program (VmHWM of /proc/self/status).
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Runs in the child: loads the level and prints the milliseconds it took and
// the peak memory, the level still loaded.
int LoadChild(const char* project) {
    LevelRun run = StartLevel(project);
    CheckFaults(*run.engine);
    std::printf("%f %ld\n", run.loadMs, PeakResidentKb());
    return 0;
}

struct LoadFigures {
    double ms = 0, peakMb = 0;
};

LoadFigures LoadInChild(const std::filesystem::path& project) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::exit(1);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/proc/self/exe", "FrameCostBench", "--load-child", project.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char text[64] = {};
    ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    double ms = 0;
    long peakKb = -1;
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %ld", &ms, &peakKb) != 2 ||
        peakKb < 0) {
        std::fprintf(stderr, "the loading child failed\n");
        std::exit(1);
    }
    return {ms, static_cast<double>(peakKb) / 1024};
}

struct Row {
    std::string measure, unit;
    std::function<double()> measureOnce;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load-child") == 0) return LoadChild(argv[2]);
    int rounds = 3;
    std::string only;  // measure only the rows whose name holds this text (a profile of one row)
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
        if (std::strcmp(argv[i], "--frames") == 0) levelFrames = std::max(1, std::atoi(argv[i + 1]));
    }

    bench::FieldProject small(bench::LevelGridFor(1200));
    bench::FieldProject medium(bench::LevelGridFor(12000));
    bench::FieldProject large(bench::LevelGridFor(120000));
    LoadFigures lastLoad, smallLoad, mediumLoad;
    std::vector<Row> rows = {
        {"sweep, whole engine frame, 1,200 patches", "us", [] { return SweepFrame(1200); }},
        {"sweep, whole engine frame, 12,000 patches", "us", [] { return SweepFrame(12000); }},
        {"sweep, whole engine frame, 120,000 patches", "us", [] { return SweepFrame(120000); }},
        {"driving frame, cultivation 1, 1,200 patches", "us", [&] { return LevelFrame(small.Dir(), true); }},
        {"driving frame, cultivation 1, 120,000 patches", "us", [&] { return LevelFrame(large.Dir(), true); }},
        {"on-foot frame, cultivation 1, 1,200 patches", "us", [&] { return LevelFrame(small.Dir(), false); }},
        {"1,200-patch level loaded from its scene file", "ms",
         [&] {
             smallLoad = LoadInChild(small.Dir());
             return smallLoad.ms;
         }},
        {"  peak memory of that load (its own process)", "MB", [&] { return smallLoad.peakMb; }},
        {"12,000-patch level loaded from its scene file", "ms",
         [&] {
             mediumLoad = LoadInChild(medium.Dir());
             return mediumLoad.ms;
         }},
        {"  peak memory of that load (its own process)", "MB", [&] { return mediumLoad.peakMb; }},
        {"120,000-patch level loaded from its scene file", "ms",
         [&] {
             lastLoad = LoadInChild(large.Dir());
             return lastLoad.ms;
         }},
        {"  peak memory of that load (its own process)", "MB", [&] { return lastLoad.peakMb; }},
        {"120,000-patch field built in code", "ms", [] { return FieldBuiltInCode(120000); }},
    };
    // A peak-memory row goes with the load row above it, whose figure it reads.
    std::vector<Row> kept;
    bool keptLoad = false;
    for (Row& row : rows) {
        bool keep = row.measure.starts_with("  peak memory") ? keptLoad : row.measure.find(only) != std::string::npos;
        if (!row.measure.starts_with("  peak memory")) keptLoad = keep;
        if (keep) kept.push_back(std::move(row));
    }
    rows = std::move(kept);
    std::vector<std::vector<double>> figures(rows.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t r = 0; r < rows.size(); ++r) figures[r].push_back(rows[r].measureOnce());
    }
    std::printf("| measure | median of %d rounds | spread (min-max) |\n|---|---|---|\n", rounds);
    for (size_t r = 0; r < rows.size(); ++r) {
        auto [low, high] = std::minmax_element(figures[r].begin(), figures[r].end());
        std::printf("| %s | %.2f %s | %.2f-%.2f |\n", rows[r].measure.c_str(), Median(figures[r]), rows[r].unit.c_str(),
                    *low, *high);
    }
    return 0;
}
