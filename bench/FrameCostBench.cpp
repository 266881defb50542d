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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameRuns.h"

namespace {

using namespace furrow;
using namespace furrow::bench;

int levelFrames = 1800;

double FieldBuiltInCode(int patches) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto start = Clock::now();
    scene->roots.push_back(bench::BuildField(bench::SizeFor(patches)));
    engine.Scenes().Activate(std::move(scene));
    return MicrosSince(start) / 1000;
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
        {"driving frame, cultivation 1, 1,200 patches", "us",
         [&] { return LevelFrame(small.Dir(), true, levelFrames); }},
        {"driving frame, cultivation 1, 120,000 patches", "us",
         [&] { return LevelFrame(large.Dir(), true, levelFrames); }},
        {"on-foot frame, cultivation 1, 1,200 patches", "us",
         [&] { return LevelFrame(small.Dir(), false, levelFrames); }},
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
