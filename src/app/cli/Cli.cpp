/*
 * Turns the arguments into one run of the program and its exit status. Parsing fills a
 * CommandLine, then the crash report and the log are set up before a command is chosen. The
 * validate and save dump commands return early; what remains is a play run, whose options are
 * completed, checked and handed to the headless or the windowed runner.
 */
#include "app/cli/Cli.h"

#include <csignal>
#include <iostream>

#include "app/cli/CommandLine.h"
#include "app/cli/Inspect.h"
#include "app/run/HeadlessRun.h"
#include "app/run/WindowRun.h"
#include "app/desktop/CrashReport.h"
#include "app/setup/DataDir.h"
#include "app/desktop/GameLog.h"
#include "app/desktop/Settings.h"
#include "app/desktop/UserDirs.h"
#include "app/desktop/Version.h"
#include "app/window/Context.h"

namespace furrow {

namespace {

// A directory that already exists is no error, and missing parents are made as well.
bool PrepareSaveDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "furrow: cannot create the save directory " << dir.string() << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

// The run's first line in the log, so each run's lines can be told apart.
std::string RunLine(int argc, char** argv) {
    std::string line = std::string("furrow ") + GameVersion() + " started:";
    for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
    return line;
}

// What `play` was asked for, checked together; 0 to play, else the exit status.
int CheckPlay(CommandLine& line) {
    PlayOptions& play = line.play;
    if (!line.mission.empty() && !line.autopilot) {
        std::cerr << "furrow: --mission needs --autopilot\n";
        return 2;
    }
    // levelSet is an optional, so an explicit --level-set 0 is refused here too, though 0 is also
    // the default.
    if (line.levelSet && !line.autopilot) {
        std::cerr << "furrow: --level-set needs --autopilot\n";
        return 2;
    }
    if (line.autopilot && (play.script || play.screenshot)) {
        std::cerr << "furrow: --autopilot cannot be combined with --script or --screenshot\n";
        return 2;
    }
    return 0;
}

}  // namespace

int RunCli(int argc, char** argv) {
    // Past a file-size limit a write fails and the store reports it; by
    // default the signal would end the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    CommandLine line;
    std::unique_ptr<CLI::App> app = MakeCommandLine(line);
    try {
        app->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help, the version or the error and returns the parser's own code, which
        // is 0 for --help and --version; the other codes all become 2.
        int status = app->exit(error);
        return status == 0 ? 0 : 2;
    }

    if (!line.gl.empty()) ChooseGl(line.gl == "es" ? GlChoice::Es : GlChoice::Desktop);
    const std::filesystem::path logDir = UserStateDir();
    // This also creates logDir, so it comes before the log that is kept there. A failure is
    // reported and the run goes on.
    if (std::string why = InstallCrashReport(logDir); !why.empty()) std::cerr << "furrow: " << why << "\n";
    auto log = std::make_shared<GameLog>(logDir, line.verbose);
    log->Note(LogLevel::Info, RunLine(argc, argv));

    const std::filesystem::path saveDir = line.saveDir.empty() ? UserDataDir() : std::filesystem::path(line.saveDir);
    // A subcommand converts to true once it has been parsed. Both inspections come before
    // PrepareSaveDir, so neither makes a save directory.
    if (*line.validateCommand) return Validate(line.validateFiles, *log);
    if (*line.dumpCommand) return DumpSave(saveDir);
    if (!PrepareSaveDir(saveDir)) return 2;

    PlayOptions& play = line.play;
    play.projectDir = GameDataDir();
    play.saveDir = saveDir;
    play.log = log;
    // These copies must come before CheckPlay, which looks at play.script and play.screenshot and
    // not at the strings.
    if (!line.script.empty()) play.script = line.script;
    if (!line.trace.empty()) play.trace = line.trace;
    if (!line.screenshot.empty()) play.screenshot = line.screenshot;
    if (int status = CheckPlay(line); status != 0) return status;
    if (line.autopilot) {
        play.autopilot = line.mission.empty() ? "all" : line.mission;
        play.levelSet = line.levelSet.value_or(0);
        return RunHeadless(play);
    }
    // Without a display, plain `furrow` shows the whole game by playing it.
    if (!*line.playCommand) play.autopilot = "all";
    // Scripts and traces are for reproducible runs, which only the headless clock gives.
    bool windowed = !line.headless && !play.script && !play.trace;
    if (play.screenshot && !windowed) {
        std::cerr << "furrow: --screenshot needs a windowed run (without --headless, --script or --trace)\n";
        return 2;
    }
    const bool placed = !line.window.empty() || line.fullscreen || line.windowed;
    if (placed && !windowed) {
        std::cerr << "furrow: --window, --fullscreen and --windowed need a windowed run (without --headless, --script or --trace)\n";
        return 2;
    }
    play.settingsFile = SettingsFile::DefaultPath();
    if (!line.window.empty()) {
        // WindowSize has accepted this text during the parse, so there is one x with a number that
        // fits an int on either side, and stoi does not throw. For 1280x720, x is 4 and the size
        // {1280, 720}.
        const size_t x = line.window.find('x');
        play.windowSize = {std::stoi(line.window.substr(0, x)), std::stoi(line.window.substr(x + 1))};
    }
    // With --windowed alone this stores false, which is a choice too; with neither flag
    // play.fullscreen stays as it was.
    if (line.fullscreen || line.windowed) play.fullscreen = line.fullscreen;
    return windowed ? RunWindowed(play) : RunHeadless(play);
}

}  // namespace furrow
