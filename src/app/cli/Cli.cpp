#include "app/cli/Cli.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/cli/AssetCheck.h"
#include "app/run/HeadlessRun.h"
#include "app/run/WindowRun.h"
#include "app/setup/DataDir.h"
#include "app/setup/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SaveStore.h"
#include "platform/core/SceneFile.h"

namespace furrow {

namespace {

std::filesystem::path DefaultSaveDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "furrow";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/furrow";
    return std::filesystem::current_path() / "furrow-data";
}

std::filesystem::path ProjectDir() { return GameDataDir(); }

bool PrepareSaveDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "furrow: cannot create the save directory " << dir.string() << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

// A game as validate starts it: headless, with a store in memory, keeping
// the faults it reports instead of printing them.
struct ValidationGame {
    std::vector<std::string> faults;
    Engine engine{EngineOptions{ProjectDir(), {}, 5489u, true},
                  EngineSinks{{}, [this](const std::string& message) { faults.push_back(message); }}};
    ValidationGame() { PrepareGame(engine); }
};

std::string DisplayName(const std::filesystem::path& file) {
    std::error_code error;
    auto relative = std::filesystem::relative(file, ProjectDir(), error);
    if (!error && !relative.empty() && !relative.string().starts_with("..")) return relative.string();
    return file.string();
}

// A scene file's faults: those of reading it, then, if it reads, those that
// putting it in place and running its first frames reports (components check
// what they are given as they start), in a game of its own.
std::vector<std::string> SceneFaults(const std::filesystem::path& file) {
    ValidationGame game;
    game.faults.clear();  // the game's start is checked once, not per scene
    SceneLoadResult result = ReadSceneFile(file, ProjectDir(), game.engine.Assets());
    if (!result.scene) return result.faults;
    game.engine.Scenes().ReadBuildList();
    result.scene->name = file.stem().string();
    game.engine.Scenes().Activate(std::move(result.scene));
    // The first frame only starts the clocks; by the fourth, physics has
    // stepped twice, and what is checked at the first step has been.
    for (int frame = 0; frame < 4; ++frame) game.engine.RunFrame();
    std::vector<std::string> faults;
    for (const auto& fault : game.faults) faults.push_back(DisplayName(file) + ": " + fault);
    return faults;
}

int Validate(const std::vector<std::string>& files) {
    ValidationGame game;
    std::vector<std::filesystem::path> paths;
    if (files.empty()) {
        game.engine.Scenes().ReadBuildList();
        for (const auto& scene : game.engine.Scenes().BuildList()) paths.push_back(scene.file);
    } else {
        paths.assign(files.begin(), files.end());
    }
    // The game's start (its sounds, settings and scene list) is checked too,
    // and the assets the window reads.
    std::vector<std::string> faults = std::move(game.faults);
    for (auto& fault : AssetFaults(ProjectDir())) faults.push_back(std::move(fault));
    for (const auto& path : paths) {
        for (auto& fault : SceneFaults(path)) faults.push_back(std::move(fault));
    }
    for (const auto& fault : faults) std::cout << fault << "\n";
    std::cout << paths.size() << " scene files, " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return faults.empty() ? 0 : 1;
}

int DumpSave(const std::filesystem::path& saveDir) {
    bool failed = false;
    // Looking must not change what is looked at: no folder, file or backup is made.
    SaveStore store(
        saveDir / "store.db",
        [&](const std::string& message) {
            std::cerr << "furrow: " << message << "\n";
            failed = true;
        },
        SaveStore::Access::ReadOnly);
    for (const auto& entry : store.Entries()) {
        std::cout << entry.key << '\t';
        switch (entry.GetKind()) {
            case SaveStore::Kind::Int: std::cout << "int\t" << std::get<int32_t>(entry.value); break;
            case SaveStore::Kind::Float: {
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

// An empty --save-dir would quietly mean the player's real store.
std::string NotEmpty(const std::string& value) {
    return value.empty() ? std::string("an empty path names no save directory") : std::string();
}

// A run must end: numbers that are not finite, or runs longer than anyone
// would wait for, are refused.
constexpr double kMaxSeconds = 1e6;

std::string SecondsOfGameTime(const std::string& value) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > kMaxSeconds)
        return "expected a number of seconds above 0 and at most 1000000, found '" + value + "'";
    return {};
}

std::string Seed(const std::string& value) {
    uint32_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size())
        return "expected a whole number from 0 to 4294967295, found '" + value + "'";
    return {};
}

}  // namespace

int RunCli(int argc, char** argv) {
    // Past a file-size limit a write fails and the store reports it; by
    // default the signal would end the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    CLI::App app{"Furrow: a tractor game of cargo runs, field work and pulling contests."};
    app.require_subcommand(0, 1);
    std::string saveDirText;
    const CLI::Validator notEmpty(NotEmpty, "DIR", "NotEmpty");
    app.add_option("--save-dir", saveDirText, "Where the save store lives (default: the user's data directory)")
        ->check(notEmpty);

    PlayOptions play;
    std::string scriptText, traceText, screenshotText;
    bool headless = false, autopilot = false;
    std::string missionText;
    std::optional<int> levelSet;
    CLI::App* playCommand = app.add_subcommand("play", "Play the game (in a window, or headless)");
    playCommand->add_flag("--headless", headless, "Run without a window");
    playCommand->add_option("--script", scriptText, "Run a scenario script")->check(CLI::ExistingFile);
    playCommand->add_option("--seconds", play.seconds, "Seconds of game time to run")
        ->check(CLI::Validator(SecondsOfGameTime, "SECONDS", "SecondsOfGameTime"));
    playCommand->add_option("--seed", play.seed, "Seed for the random numbers")
        ->check(CLI::Validator(Seed, "0..4294967295", "Seed"));
    playCommand->add_option("--trace", traceText, "Write a trace of the run to this file");
    playCommand->add_flag("--fresh", play.fresh, "Start from an empty save store (removes the one in the save directory)");
    playCommand->add_option("--save-dir", saveDirText, "Where the save store lives")->check(notEmpty);
    playCommand->add_flag("--autopilot", autopilot, "Let the autopilot play missions headless, one line each");
    playCommand->add_option("--mission", missionText, "With --autopilot: cargo:N, cultivation:N, tochan or all (default all)");
    playCommand->add_option("--level-set", levelSet, "With --autopilot: 0 the main level set, 1 the second (default 0)")
        ->check(CLI::Range(0, 1));
    playCommand->add_option("--screenshot", screenshotText, "Write the window's last frame to this PNG file at exit");

    std::vector<std::string> validateFiles;
    CLI::App* validateCommand = app.add_subcommand("validate", "Read scene files and report every fault");
    validateCommand->add_option("files", validateFiles, "Scene files (default: every scene of the build)")
        ->check(CLI::ExistingFile);
    validateCommand->add_option("--save-dir", saveDirText, "Where the save store lives")->check(notEmpty);

    CLI::App* saveCommand = app.add_subcommand("save", "Inspect the save store");
    saveCommand->require_subcommand(1);
    CLI::App* dumpCommand = saveCommand->add_subcommand("dump", "Print every saved key: KEY<TAB>kind<TAB>VALUE");
    dumpCommand->add_option("--save-dir", saveDirText, "Where the save store lives")->check(notEmpty);
    saveCommand->add_option("--save-dir", saveDirText, "Where the save store lives")->check(notEmpty);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    const std::filesystem::path saveDir = saveDirText.empty() ? DefaultSaveDir() : std::filesystem::path(saveDirText);
    if (*validateCommand) return Validate(validateFiles);
    if (*dumpCommand) return DumpSave(saveDir);
    if (!PrepareSaveDir(saveDir)) return 2;

    play.projectDir = ProjectDir();
    play.saveDir = saveDir;
    if (!scriptText.empty()) play.script = scriptText;
    if (!traceText.empty()) play.trace = traceText;
    if (!screenshotText.empty()) play.screenshot = screenshotText;
    if (!missionText.empty() && !autopilot) {
        std::cerr << "furrow: --mission needs --autopilot\n";
        return 2;
    }
    if (levelSet && !autopilot) {
        std::cerr << "furrow: --level-set needs --autopilot\n";
        return 2;
    }
    if (autopilot && (play.script || play.screenshot)) {
        std::cerr << "furrow: --autopilot cannot be combined with --script or --screenshot\n";
        return 2;
    }
    if (autopilot) {
        play.autopilot = missionText.empty() ? "all" : missionText;
        play.levelSet = levelSet.value_or(0);
        return RunHeadless(play);
    }
    // Without a display, plain `furrow` shows the whole game by playing it.
    if (!*playCommand) play.autopilot = "all";
    // Scripts and traces are for reproducible runs, which only the headless clock gives.
    bool windowed = !headless && !play.script && !play.trace;
    if (play.screenshot && !windowed) {
        std::cerr << "furrow: --screenshot needs a windowed run (without --headless, --script or --trace)\n";
        return 2;
    }
    return windowed ? RunWindowed(play) : RunHeadless(play);
}

}  // namespace furrow
