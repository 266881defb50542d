// What each mission costs under the autopilot, printed as one table: for
// every mission of both level sets, the game seconds it takes to play and
// the wall time the headless run needs for them, and then, per level set,
// the wall time of the whole `furrow play --autopilot --mission all` run.
//
// The program keeps itself, and the whole runs it starts, on one core
// (core 0, as `taskset -c 0` would), so the figures are those of a
// single-core machine and do not depend on what else the machine runs on
// its other cores. `--set N` measures one level set only.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/AutopilotRun.h"
#include "app/setup/PlayOptions.h"

namespace {

using furrow::AutopilotMission;
using furrow::MissionResult;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool PinToCoreZero() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    return sched_setaffinity(0, sizeof cores, &cores) == 0;
}

// The game's own executable, built beside this program.
std::filesystem::path FurrowExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "furrow";
}

struct WholeRun {
    int status = -1;
    double wallSeconds = 0;
};

// One whole autopilot run of a level set, in a child process that inherits
// this program's single core; its own output is dropped.
WholeRun RunWholeSet(int levelSet, const std::filesystem::path& saveDir) {
    const std::string furrow = FurrowExecutable().string(), set = std::to_string(levelSet), dir = saveDir.string();
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl(furrow.c_str(), furrow.c_str(), "play", "--autopilot", "--mission", "all", "--level-set", set.c_str(),
              "--save-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    WholeRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.wallSeconds = SecondsSince(start);
    return run;
}

struct Row {
    std::string set, mission, outcome;
    double gameSeconds = 0, wallSeconds = 0;
};

void PrintTable(const std::vector<Row>& rows) {
    std::printf("%-4s %-16s %-10s %10s %10s %12s\n", "set", "mission", "outcome", "game s", "wall s", "game/wall");
    for (const Row& row : rows) {
        double ratio = row.wallSeconds > 0 && row.gameSeconds > 0 ? row.gameSeconds / row.wallSeconds : 0;
        std::printf("%-4s %-16s %-10s %10.2f %10.2f %12.1f\n", row.set.c_str(), row.mission.c_str(), row.outcome.c_str(),
                    row.gameSeconds, row.wallSeconds, ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc && furrow::LevelSetScene(std::atoi(argv[i + 1]))) {
            only = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--set 0|1]\n", argv[0]);
            return 2;
        }
    }
    if (!PinToCoreZero()) {
        std::fprintf(stderr, "MissionBench: cannot keep to core 0: %s\n", std::strerror(errno));
        return 1;
    }
    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "furrow-mission-bench";
    std::filesystem::create_directories(saveDir);
    furrow::PlayOptions options;
    options.projectDir = FURROW_SOURCE_DIR;
    options.saveDir = saveDir;

    std::vector<Row> rows;
    bool allCompleted = true;
    for (int set = 0; set < 2; ++set) {
        if (only && *only != set) continue;
        int cargo = 0, cultivation = 0;
        if (!furrow::CountLevels(options, set, cargo, cultivation)) return 1;
        std::string error;
        auto missions = furrow::ParseMissions("all", cargo, cultivation, error);
        if (!missions) {
            std::fprintf(stderr, "MissionBench: %s\n", error.c_str());
            return 1;
        }
        double gameTotal = 0, wallTotal = 0;
        for (AutopilotMission mission : *missions) {
            mission.levelSet = set;
            Clock::time_point start = Clock::now();
            MissionResult result = furrow::PlayMission(options, mission);
            double wall = SecondsSince(start);
            allCompleted = allCompleted && result.completed;
            rows.push_back({std::to_string(set), mission.Name(), result.outcome.substr(0, result.outcome.find(':')),
                            result.seconds, wall});
            gameTotal += result.seconds;
            wallTotal += wall;
            std::fprintf(stderr, "set %d %s: %s\n", set, mission.Name().c_str(), result.outcome.c_str());
        }
        rows.push_back({std::to_string(set), "sum of missions", "", gameTotal, wallTotal});
        // A headless run is reproducible to the frame, so the whole run plays
        // the same game seconds as its missions one by one.
        WholeRun whole = RunWholeSet(set, saveDir);
        allCompleted = allCompleted && whole.status == 0;
        rows.push_back({std::to_string(set), "--mission all", whole.status == 0 ? "completed" : "exit " + std::to_string(whole.status),
                        gameTotal, whole.wallSeconds});
    }
    std::printf("Missions under the autopilot, headless, on one core\n");
    PrintTable(rows);
    return allCompleted ? 0 : 1;
}
