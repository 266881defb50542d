#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "../FileBytes.h"
#include "../platform/TempProject.h"
#include "RunFurrow.h"
#include "app/cli/CommandLine.h"
#include "app/desktop/Version.h"

namespace furrow::testing {
namespace {

// The player's folders of a run, in a folder of the test's own.
std::string HomeIn(const TempProject& home) {
    const std::string dir = home.Dir().string();
    return "env XDG_CONFIG_HOME='" + dir + "/config' XDG_DATA_HOME='" + dir + "/data' XDG_STATE_HOME='" + dir + "/state'";
}

TEST(CommandLine, VersionIsTheProjectsAndEndsWell) {
    Streams run = RunFurrowApart("--version");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("furrow ") + GameVersion() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::regex_match(GameVersion(), std::regex(R"(\d+\.\d+\.\d+)"))) << GameVersion();
}

// The man page as text, with roff's escaped hyphens and font changes undone.
std::string ManPage() {
    std::string page = FileBytes(FURROW_SOURCE_DIR "/docs/furrow.6.in");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    return std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
}

struct Documented {
    std::vector<std::string> commands;  // "furrow play"
    std::set<std::string> options;      // "--seed", "-h"
};

void Collect(const CLI::App& command, const std::string& path, Documented& into) {
    // A group such as `save` is no command of its own: its subcommands are.
    if (command.get_require_subcommand_min() == 0) into.commands.push_back(path);
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) into.options.insert("--" + name);
        for (const std::string& name : option->get_snames()) into.options.insert("-" + name);
    }
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        Collect(*sub, path + " " + sub->get_name(), into);
    }
}

// The man page and --help come from one table: every command and option of
// the command line is in the page, and the page names no option it lacks.
TEST(CommandLine, TheManPageDocumentsEveryCommandAndOptionAndNoOther) {
    CommandLine line;
    std::unique_ptr<CLI::App> app = MakeCommandLine(line);
    Documented table;
    Collect(*app, "furrow", table);
    const std::string page = ManPage();
    for (const std::string& command : table.commands) {
        EXPECT_NE(page.find("\n.B " + command + "\n"), std::string::npos) << command << " has no entry of its own";
    }
    for (const std::string& option : table.options) {
        EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^-a-z])" + option + "($|[^-a-z])"))) << option << " is not in the man page";
    }
    const std::regex named(R"((^|[^-\w])(--?[a-z][-a-z]*))");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), named); it != std::sregex_iterator(); ++it) {
        const std::string option = (*it)[2];
        EXPECT_TRUE(table.options.contains(option)) << "the man page names " << option << ", which the command line lacks";
    }
}

// Stdout is for what the command prints; the game's own lines go to the log
// in the state folder, and to stderr only with --verbose.
TEST(CommandLine, StdoutCarriesOnlyWhatTheCommandIsFor) {
    struct Case {
        std::string arguments;
        std::string out;     // a pattern for all of stdout
        std::string logged;  // a line of the log, "" for none to look for
        std::string err;     // a pattern for all of stderr
    };
    const Case cases[] = {
        {"play --autopilot --mission cargo:0", R"(cargo:0: completed, [\d.]+ s of game time, \d+ frames\n)", "", ""},
        {"play --headless --seconds 1", R"(ran 1 s of game time in \d+ frames; scene "Splash"\n)",
         "info OnSceneLoaded: Boot", ""},
        {"play --headless --seconds 1 --verbose", R"(ran 1 s of game time in \d+ frames; scene "Splash"\n)",
         "info OnSceneLoaded: Splash", R"([^]*\nOnSceneLoaded: Boot\nSingle\nOnSceneLoaded: Splash\nSingle\n)"},
    };
    for (const Case& c : cases) {
        TempProject home;
        Streams run = RunFurrowApart(c.arguments + " --save-dir '" + (home.Dir() / "saves").string() + "'", HomeIn(home));
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        EXPECT_TRUE(std::regex_match(run.out, std::regex(c.out))) << c.arguments << ": stdout\n" << run.out;
        EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << c.arguments << ": stderr\n" << run.err;
        const std::string log = FileBytes(home.Dir() / "state" / "furrow" / "furrow.log");
        const std::string stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )";
        EXPECT_TRUE(std::regex_search(log, std::regex("^" + stamp + "info furrow " + GameVersion() + " started: .*" +
                                                      c.arguments.substr(0, 10))))
            << c.arguments << ": the log\n" << log;
        if (!c.logged.empty()) {
            EXPECT_TRUE(std::regex_search(log, std::regex("\n" + stamp + c.logged + "\n"))) << c.arguments << ": the log\n" << log;
        }
    }
}

TEST(CommandLine, WindowOptionsAreCheckedAndNeedAWindowedRun) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"play --window 100x100", "--window: expected WIDTHxHEIGHT in pixels, from 320x240 to 16384x16384, found '100x100'"},
        {"--window 800", "found '800'"},
        {"play --window 800x600x2", "found '800x600x2'"},
        {"--fullscreen --windowed", "--fullscreen excludes --windowed"},
        {"play --headless --window 800x600", "--window, --fullscreen and --windowed need a windowed run"},
        {"play --fullscreen --script /dev/null", "need a windowed run"},
    };
    for (const Case& c : cases) {
        TempProject home;
        Outcome outcome = RunFurrow(c.arguments, HomeIn(home));
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.arguments << "\n" << outcome.output;
    }
}

}  // namespace
}  // namespace furrow::testing
