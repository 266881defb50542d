/*
 * Checks the crash reports that InstallCrashReport sets up: that a fatal signal leaves one with a
 * backtrace, that the real game does the same, and that old reports are thinned out. Signal
 * handling belongs to a whole process, so the handlers are installed and the crashes happen in
 * children, as death tests or as a game started from a shell. The parent then looks through the
 * folder with Reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "../FileBytes.h"
#include "../platform/TempProject.h"
#include "RunFurrow.h"
#include "app/desktop/CrashReport.h"
#include "app/desktop/Version.h"

namespace furrow::testing {
namespace {

// Picks files by the "crash-" prefix alone. A missing folder gives an empty list, and the order is
// whatever the file system yields, so callers that care must sort.
std::vector<std::filesystem::path> Reports(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().string().starts_with("crash-")) reports.push_back(entry.path());
    }
    return reports;
}

// Each fatal signal, raised in a child process, ends it as the signal does,
// after its report is written and stderr says where.
TEST(CrashReport, EachFatalSignalWritesAReportWithABacktrace) {
    // In the fast style the child is a plain fork and writes into the parent's `logs` folder; the
    // threadsafe style would run the test again in the child, with a TempProject of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::pair<int, const char*> signals[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
                                                   {SIGILL, "SIGILL"}, {SIGBUS, "SIGBUS"}};
    for (auto [signal, name] : signals) {
        TempProject logs;
        // The message is a regular expression, hence the escaped parentheses. KilledBySignal fails
        // if the child exits normally, so the signal must still end the process once the report is
        // written.
        EXPECT_EXIT(
            {
                InstallCrashReport(logs.Dir() / "state");
                raise(signal);
            },
            ::testing::KilledBySignal(signal),
            std::string("furrow: crashed \\(") + name + ", .*\\); a report is in " + (logs.Dir() / "state").string() + "/crash-")
            << name;
        const std::vector<std::filesystem::path> reports = Reports(logs.Dir() / "state");
        ASSERT_EQ(reports.size(), 1u) << name;
        const std::string report = FileBytes(reports[0]);
        // rfind from position 0 can match only at the start, so this checks the report's first
        // words.
        EXPECT_EQ(report.rfind(std::string("furrow ") + GameVersion() + " crashed: " + name, 0), 0u) << report;
        EXPECT_NE(report.find("\nBacktrace:\n"), std::string::npos) << report;
        EXPECT_NE(report.find("furrow_tests"), std::string::npos) << "no frame of the program in\n" << report;
    }
}

// The game itself, stopped by a SIGSEGV from outside once it has started.
TEST(CrashReport, TheGameReportsItsOwnCrash) {
    TempProject home;
    const std::string dir = home.Dir().string();
    const std::string log = dir + "/state/furrow/furrow.log";
    // The game runs in the background with far more game time than it can use up. The loop waits
    // for "started" in the log, and also ends if the game is gone, so a failed start cannot hang
    // the test.
    const Outcome outcome = RunCommand(
        "env XDG_STATE_HOME='" + dir + "/state' XDG_CONFIG_HOME='" + dir + "/config' " + FURROW_BINARY +
        " play --headless --seconds 1000000 --save-dir '" + dir + "/saves' 2>&1 & game=$!; "
        "until grep -qs started '" + log + "' || ! kill -0 $game 2>/dev/null; do sleep 0.05; done; "
        "kill -SEGV $game; wait $game; echo \"status $?\"");
    EXPECT_NE(outcome.output.find("furrow: crashed (SIGSEGV, a bad memory access); a report is in " + dir +
                                  "/state/furrow/crash-"),
              std::string::npos)
        << outcome.output;
    // A shell gives 128 plus the signal number, and SIGSEGV is 11: 139.
    EXPECT_NE(outcome.output.find("status 139"), std::string::npos) << outcome.output;
    const std::vector<std::filesystem::path> reports = Reports(home.Dir() / "state" / "furrow");
    ASSERT_EQ(reports.size(), 1u) << outcome.output;
    EXPECT_NE(FileBytes(reports[0]).find("\nBacktrace:\n"), std::string::npos);
}

// Crashes one after another leave the newest few reports, not a full disk.
TEST(CrashReport, OnlyTheNewestReportsAreKept) {
    TempProject logs;
    // Written oldest name first, so the order by name and by time agree.
    for (int i = 0; i < 8; ++i) logs.Write("crash-20260101-00000" + std::to_string(i) + "-1.txt", "old");
    logs.Write("furrow.log", "kept");
    // In a child process, so this one keeps its own signal handling.
    EXPECT_EXIT(std::exit(InstallCrashReport(logs.Dir()).empty() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    std::vector<std::filesystem::path> left = Reports(logs.Dir());
    std::sort(left.begin(), left.end());
    // Of the reports numbered 0 to 7, 4 to 7 stay, so the first name left ends its time in 4.
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.front().filename(), "crash-20260101-000004-1.txt");
    // The log lacks the "crash-" prefix and must survive the thinning.
    EXPECT_TRUE(std::filesystem::exists(logs.Dir() / "furrow.log"));
}

}  // namespace
}  // namespace furrow::testing
