/*
 * Reads the command line and hands over to what it asks for. RunCli parses the options into local
 * variables, makes sure the save directory exists, and then either checks scene files, prints the
 * save store, or fills in PlayOptions for a windowed or headless run. Status 2 stands for a wrong
 * command line or a save directory that cannot be created, and 1 for faults met by the two
 * inspecting commands; a run returns its own status.
 */
#include "app/Cli.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/DataDir.h"
#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/WindowRun.h"
#include "platform/core/Engine.h"
#include "platform/core/SaveStore.h"
#include "platform/core/SceneFile.h"

namespace furrow {

namespace {

// A variable that is set but empty counts as unset. If neither helps, the directory lies under the
// current one, so the saves found then depend on where the program was started.
std::filesystem::path DefaultSaveDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "furrow";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/furrow";
    return std::filesystem::current_path() / "furrow-data";
}

std::filesystem::path ProjectDir() { return GameDataDir(); }

// `dir` goes both ways: an empty path is replaced by the default, and the caller goes on with the
// result. A directory that already exists is no error, and the error_code overload reports a
// failure here instead of throwing.
bool PrepareSaveDir(std::filesystem::path& dir) {
    if (dir.empty()) dir = DefaultSaveDir();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "furrow: cannot create the save directory " << dir.string() << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

// Reads the files without running a frame; the engine is there for its build list and its assets.
// An empty `files` means every scene of the build. Faults go to standard output because they are
// the result that was asked for.
int Validate(const std::vector<std::string>& files) {
    Engine engine(EngineOptions{ProjectDir(), {}, 5489u, true});
    PrepareGame(engine);
    std::vector<std::filesystem::path> paths;
    if (files.empty()) {
        if (!engine.Scenes().ReadBuildList()) return 1;
        for (const auto& scene : engine.Scenes().BuildList()) paths.push_back(scene.file);
    } else {
        paths.assign(files.begin(), files.end());
    }
    size_t faults = 0;
    for (const auto& path : paths) {
        SceneLoadResult result = ReadSceneFile(path, ProjectDir(), engine.Assets());
        for (const auto& fault : result.faults) std::cout << fault << "\n";
        faults += result.faults.size();
    }
    std::cout << paths.size() << " scene files, " << faults << (faults == 1 ? " fault" : " faults") << "\n";
    return faults == 0 ? 0 : 1;
}

// Entries that could be read are printed even if the store reports a problem, which then shows in
// the status. The flag is declared before the store because the store's callback refers to it.
int DumpSave(const std::filesystem::path& saveDir) {
    bool failed = false;
    SaveStore store(saveDir / "store.db", [&](const std::string& message) {
        std::cerr << "furrow: " << message << "\n";
        failed = true;
    });
    for (const auto& entry : store.Entries()) {
        std::cout << entry.key << '\t';
        switch (entry.GetKind()) {
            case SaveStore::Kind::Int: std::cout << "int\t" << std::get<int32_t>(entry.value); break;
            case SaveStore::Kind::Float: {
                // A stream of its own keeps the precision from sticking to std::cout. Nine
                // significant digits are enough to get any 32-bit float back exactly: 0.1f prints
                // as 0.100000001.
                std::ostringstream text;
                text.precision(9);
                text << std::get<float>(entry.value);
                std::cout << "float\t" << text.str();
                break;
            }
            case SaveStore::Kind::String: std::cout << "string\t" << std::get<std::string>(entry.value); break;
        }
        std::cout << '\n';
    }
    return failed ? 1 : 0;
}

}  // namespace

int RunCli(int argc, char** argv) {
    CLI::App app{"Furrow: a tractor game of cargo runs, field work and pulling contests."};
    // No subcommand is allowed too: plain `furrow` starts the game.
    app.require_subcommand(0, 1);
    // The top level and the subcommands share this one string, so --save-dir may stand before or
    // after the command word.
    std::string saveDirText;
    app.add_option("--save-dir", saveDirText, "Where the save store lives (default: the user's data directory)");

    PlayOptions play;
    std::string scriptText, traceText, screenshotText;
    bool headless = false, autopilot = false;
    std::string missionText;
    CLI::App* playCommand = app.add_subcommand("play", "Play the game (in a window, or headless)");
    playCommand->add_flag("--headless", headless, "Run without a window");
    playCommand->add_option("--script", scriptText, "Run a scenario script")->check(CLI::ExistingFile);
    playCommand->add_option("--seconds", play.seconds, "Seconds of game time to run")->check(CLI::PositiveNumber);
    playCommand->add_option("--seed", play.seed, "Seed for the random numbers");
    playCommand->add_option("--trace", traceText, "Write a trace of the run to this file");
    playCommand->add_flag("--fresh", play.fresh, "Start from an empty save store (removes the one in the save directory)");
    playCommand->add_option("--save-dir", saveDirText, "Where the save store lives");
    playCommand->add_flag("--autopilot", autopilot, "Let the autopilot play missions headless, one line each");
    playCommand->add_option("--mission", missionText, "With --autopilot: cargo:N, cultivation:N, tochan or all (default all)");
    playCommand->add_option("--screenshot", screenshotText, "Write the window's last frame to this PNG file at exit");

    std::vector<std::string> validateFiles;
    CLI::App* validateCommand = app.add_subcommand("validate", "Read scene files and report every fault");
    // A file that does not exist is refused while parsing, with status 2, so Validate is not
    // reached.
    validateCommand->add_option("files", validateFiles, "Scene files (default: every scene of the build)")
        ->check(CLI::ExistingFile);
    validateCommand->add_option("--save-dir", saveDirText, "Where the save store lives");

    CLI::App* saveCommand = app.add_subcommand("save", "Inspect the save store");
    saveCommand->require_subcommand(1);
    CLI::App* dumpCommand = saveCommand->add_subcommand("dump", "Print every saved key: KEY<TAB>kind<TAB>VALUE");
    dumpCommand->add_option("--save-dir", saveDirText, "Where the save store lives");
    saveCommand->add_option("--save-dir", saveDirText, "Where the save store lives");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives as an exception as well, with exit code 0. exit() prints the
        // fitting message, and the library's various error codes all become 2.
        int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    std::filesystem::path saveDir = saveDirText;
    // This comes before the choice of command, so even validate needs a save directory that can be
    // created.
    if (!PrepareSaveDir(saveDir)) return 2;
    // A subcommand converts to true when it was given on the command line.
    if (*validateCommand) return Validate(validateFiles);
    if (*dumpCommand) return DumpSave(saveDir);

    play.projectDir = ProjectDir();
    play.saveDir = saveDir;
    // These stay unset unless text was given, because the checks below go by whether they are set.
    if (!scriptText.empty()) play.script = scriptText;
    if (!traceText.empty()) play.trace = traceText;
    if (!screenshotText.empty()) play.screenshot = screenshotText;
    // Refused rather than ignored, since the mission would have no effect without the autopilot.
    if (!missionText.empty() && !autopilot) {
        std::cerr << "furrow: --mission needs --autopilot\n";
        return 2;
    }
    if (autopilot && (play.script || play.screenshot)) {
        std::cerr << "furrow: --autopilot cannot be combined with --script or --screenshot\n";
        return 2;
    }
    // The autopilot runs headless whether or not --headless was given.
    if (autopilot) {
        play.autopilot = missionText.empty() ? "all" : missionText;
        return RunHeadless(play);
    }
    // Without a display, plain `furrow` shows the whole game by playing it.
    if (!*playCommand) play.autopilot = "all";
    // Scripts and traces are for reproducible runs, which only the headless clock gives.
    bool windowed = !headless && !play.script && !play.trace;
    // A headless run has no window to save a frame from. --trace alone is enough to make a run
    // headless, so `play --trace t --screenshot s.png` ends here.
    if (play.screenshot && !windowed) {
        std::cerr << "furrow: --screenshot needs a windowed run (without --headless, --script or --trace)\n";
        return 2;
    }
    return windowed ? RunWindowed(play) : RunHeadless(play);
}

}  // namespace furrow
