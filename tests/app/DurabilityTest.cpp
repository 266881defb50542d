#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "../FileBytes.h"
#include "../platform/TempProject.h"
#include "RunFurrow.h"

namespace furrow::testing {
namespace {

constexpr int kRounds = 20;
constexpr int kFramesPerScript = 20000;
// Each of two copies started together writes this many frames, long enough
// that the two are surely running at once.
constexpr int kCopyFrames = 3000;

std::string FieldValue(int frame) { return "ploughed in frame " + std::to_string(frame) + std::string(40, '.'); }

// Round R commits "rR/frame" = N and "rR/field/N" together in frame N, so a
// store that lost or half-kept a frame shows a gap or a mismatch.
std::string WriterScript(int round, int frames = kFramesPerScript) {
    const std::string prefix = "r" + std::to_string(round) + "/";
    std::string script;
    for (int frame = 0; frame < frames; ++frame) {
        script += "set-int " + prefix + "frame " + std::to_string(frame) + "\n";
        script += "set-string " + prefix + "field/" + std::to_string(frame) + " \"" + FieldValue(frame) + "\"\n";
        script += "frames 1\n";
    }
    return script;
}

// The game run on a script in the background; what it says goes to
// `output` (or nowhere), and --fresh is passed when asked for.
pid_t StartWriter(const std::string& script, const std::string& saves, const std::string& output = "/dev/null",
                  bool fresh = false) {
    const pid_t child = fork();
    if (child == 0) {
        const int said = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(said, STDOUT_FILENO);
        dup2(said, STDERR_FILENO);
        execl(FURROW_BINARY, FURROW_BINARY, "play", "--headless", "--save-dir", saves.c_str(), "--script",
              script.c_str(), fresh ? "--fresh" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The exit status of a child, or -signal when a signal ended it.
int ExitStatus(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// True once the process has a handler of its own for `signal` (or has
// ended), as the kernel lists them in /proc/PID/status.
bool Catches(pid_t process, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:") && line.find('Z') != std::string::npos) return true;
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return true;
}

// Checks that every round's frames up to its last committed one are whole,
// and returns each round's last committed frame.
std::map<int, int> ExpectWholeFrames(const std::string& dump, int rounds) {
    std::map<int, int> lastFrames;
    std::map<std::string, std::string> values;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const size_t key = line.find('\t');
        const size_t kind = line.find('\t', key + 1);
        EXPECT_NE(kind, std::string::npos) << "not a dump line: " << line;
        if (kind == std::string::npos) return lastFrames;
        values[line.substr(0, key)] = line.substr(kind + 1);
    }
    size_t expected = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string prefix = "r" + std::to_string(round) + "/";
        const auto last = values.find(prefix + "frame");
        if (last == values.end()) continue;  // killed before its first commit
        const int frames = std::stoi(last->second);
        lastFrames[round] = frames;
        expected += static_cast<size_t>(frames) + 2;
        for (int frame = 0; frame <= frames; ++frame)
            EXPECT_EQ(values[prefix + "field/" + std::to_string(frame)], FieldValue(frame))
                << "round " << round << ", frame " << frame << " of " << frames;
    }
    EXPECT_EQ(values.size(), expected) << "keys of frames that were never committed";
    return lastFrames;
}

// The game killed at random moments while it writes every frame, again and
// again on the same store: every store left behind reads whole.
TEST(Durability, KilledWhileWritingEveryStoreStaysReadable) {
    TempProject project;
    const std::string saves = (project.Dir() / "saves").string();
    const std::filesystem::path store = project.Dir() / "saves" / "store.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::map<int, int> committed;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string script = project.Write("writer" + std::to_string(round) + ".scn", WriterScript(round));
        const pid_t writer = StartWriter(script, saves);
        ASSERT_GT(writer, 0);
        // Once the store is there the writer is about to commit; the kill lands
        // anywhere from opening to many frames in.
        int status = 0;
        while (!std::filesystem::exists(store) && waitpid(writer, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 300000)(random)));
        kill(writer, SIGKILL);
        waitpid(writer, &status, 0);

        const Outcome dump = RunFurrow("save dump --save-dir '" + saves + "'");
        ASSERT_EQ(dump.status, 0) << dump.output.substr(0, 2000);
        const std::map<int, int> found = ExpectWholeFrames(dump.output, round + 1);
        // What earlier rounds committed is still there, frame for frame.
        for (const auto& [earlier, frames] : committed)
            EXPECT_EQ(found.contains(earlier) ? found.at(earlier) : -1, frames) << "round " << earlier << " lost";
        committed = found;
    }
}

// SIGTERM, SIGINT and SIGHUP at random moments while the game writes every
// frame: it stops at the next frame, saves what was played and exits with
// 128 + the signal, and every frame it ran is kept whole.
TEST(Durability, QuitSignalsSaveWhatWasPlayedAndExitWithTheirStatus) {
    TempProject project;
    const std::string saves = (project.Dir() / "saves").string();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    std::map<int, int> committed;
    for (int round = 0; round < 9; ++round) {
        const int signal = signals[round % 3];
        SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(signal));
        const std::string script = project.Write("writer" + std::to_string(round) + ".scn", WriterScript(round));
        const std::string said = (project.Dir() / ("said" + std::to_string(round))).string();
        const pid_t writer = StartWriter(script, saves, said);
        ASSERT_GT(writer, 0);
        // From the moment the game catches the signal (the store of earlier
        // rounds is there before this one starts).
        while (!Catches(writer, signal)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 300000)(random)));
        kill(writer, signal);
        EXPECT_EQ(ExitStatus(writer), 128 + signal) << FileBytes(said);
        EXPECT_NE(FileBytes(said).find(": stopped by SIG"), std::string::npos) << FileBytes(said);

        const Outcome dump = RunFurrow("save dump --save-dir '" + saves + "'");
        ASSERT_EQ(dump.status, 0) << dump.output.substr(0, 2000);
        const std::map<int, int> found = ExpectWholeFrames(dump.output, round + 1);
        EXPECT_TRUE(found.contains(round)) << "the stopped round saved nothing";
        for (const auto& [earlier, frames] : committed)
            EXPECT_EQ(found.contains(earlier) ? found.at(earlier) : -1, frames) << "round " << earlier << " lost";
        committed = found;
    }
}

// Two copies of the game started together on a fresh save folder, with and
// without --fresh: one plays and saves everything, the other says in one
// line that the folder is in use and exits 2 having touched nothing. Last,
// a copy started while another holds the folder is turned away the same way.
TEST(Durability, TwoCopiesOnOneFolderLoseNothing) {
    TempProject project;
    auto expectTurnedAway = [](const std::string& said, const std::string& saves) {
        EXPECT_EQ(said, "furrow: Save folder '" + saves +
                            "' is in use by another copy of the game; this one neither loads nor saves progress there.\n");
    };
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string saves = (project.Dir() / ("saves" + std::to_string(trial))).string();
        const bool fresh = trial % 2 == 1;
        const std::string scripts[] = {project.Write("a.scn", WriterScript(0, kCopyFrames)).string(),
                                       project.Write("b.scn", WriterScript(1, kCopyFrames)).string()};
        const std::string said[] = {(project.Dir() / "said-a").string(), (project.Dir() / "said-b").string()};
        const pid_t copies[] = {StartWriter(scripts[0], saves, said[0], fresh),
                                StartWriter(scripts[1], saves, said[1], fresh)};
        const int statuses[] = {ExitStatus(copies[0]), ExitStatus(copies[1])};
        const Outcome dump = RunFurrow("save dump --save-dir '" + saves + "'");
        ASSERT_EQ(dump.status, 0) << dump.output.substr(0, 2000);
        const std::map<int, int> found = ExpectWholeFrames(dump.output, 2);
        const int winner = statuses[0] == 0 ? 0 : 1;
        EXPECT_EQ(statuses[winner], 0) << FileBytes(said[winner]);
        EXPECT_EQ(statuses[1 - winner], 2) << FileBytes(said[1 - winner]);
        expectTurnedAway(FileBytes(said[1 - winner]), saves);
        EXPECT_EQ(found, (std::map<int, int>{{winner, kCopyFrames - 1}})) << "what was saved is not one whole copy's";
    }

    const std::string saves = (project.Dir() / "held").string();
    const std::string first = project.Write("first.scn", WriterScript(0, kCopyFrames)).string();
    const pid_t holder = StartWriter(first, saves);
    while (!std::filesystem::exists(project.Dir() / "held" / "store.db"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Outcome second = RunFurrow("play --headless --fresh --seconds 1 --save-dir '" + saves + "'");
    EXPECT_EQ(second.status, 2) << second.output;
    expectTurnedAway(second.output, saves);
    EXPECT_EQ(ExitStatus(holder), 0);
    const Outcome dump = RunFurrow("save dump --save-dir '" + saves + "'");
    EXPECT_EQ(ExpectWholeFrames(dump.output, 1), (std::map<int, int>{{0, kCopyFrames - 1}}));
}

}  // namespace
}  // namespace furrow::testing
