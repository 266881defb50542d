/*
 * Builds the CLI11 parser and binds its options to the fields of a CommandLine, so parsing writes
 * straight into the caller's object. The validators here run during the parse and return an empty
 * string for a good value, or the message to show for a bad one. Some options are added to several
 * commands with the same target field, so they can stand before or after the subcommand's name.
 * The CommandLine must outlive the parse, and the subcommand pointers stored in it belong to the
 * returned app and are valid only as long as it is.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cmath>

#include "app/desktop/Settings.h"
#include "app/desktop/Version.h"

namespace furrow {

namespace {

// An empty --save-dir would quietly mean the player's real store.
std::string NotEmpty(const std::string& value) {
    return value.empty() ? std::string("an empty path names no save directory") : std::string();
}

// A run must end: numbers that are not finite, or runs longer than anyone
// would wait for, are refused.
constexpr double kMaxSeconds = 1e6;

std::string SecondsOfGameTime(const std::string& value) {
    double seconds = 0;
    // from_chars ignores the locale and stops at the first character it cannot use, so comparing
    // end with the end of the text refuses input such as "60s".
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // from_chars accepts "inf" and "nan", and nan would pass both range comparisons, so isfinite
    // is needed. "1e6" is exactly the limit and passes.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > kMaxSeconds)
        return "expected a number of seconds above 0 and at most 1000000, found '" + value + "'";
    return {};
}

std::string Seed(const std::string& value) {
    uint32_t seed = 0;
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not wrap
    // around; 4294967296 comes back as out of range.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size())
        return "expected a whole number from 0 to 4294967295, found '" + value + "'";
    return {};
}

std::string WindowSize(const std::string& value) {
    int width = 0, height = 0;
    const char* text = value.data();
    const char* last = text + value.size();
    auto [x, widthError] = std::from_chars(text, last, width);
    // For "1280x720" the first number ends at the x and the second starts just after it. For
    // "1280" it ends at last, which must be tested before *x is read.
    bool good = widthError == std::errc() && x != last && *x == 'x';
    if (good) {
        auto [end, heightError] = std::from_chars(x + 1, last, height);
        good = heightError == std::errc() && end == last;
    }
    if (!good || width < kMinWindowWidth || height < kMinWindowHeight || width > kMaxWindowSide ||
        height > kMaxWindowSide) {
        return "expected WIDTHxHEIGHT in pixels, from " + std::to_string(kMinWindowWidth) + "x" +
               std::to_string(kMinWindowHeight) + " to " + std::to_string(kMaxWindowSide) + "x" +
               std::to_string(kMaxWindowSide) + ", found '" + value + "'";
    }
    return {};
}

void AddSaveDir(CLI::App& command, CommandLine& into, const char* help) {
    // The validator sees only a value that was given. Without the option saveDir stays empty,
    // which RunCli takes to mean the user's data directory.
    command.add_option("--save-dir", into.saveDir, help)->check(CLI::Validator(NotEmpty, "DIR", "NotEmpty"));
}

void AddVerbose(CLI::App& command, CommandLine& into) {
    command.add_flag("--verbose", into.verbose, "Also print the game's log lines on the error stream");
}

// A windowed run's settings, for this run alone.
void AddWindowOptions(CLI::App& command, CommandLine& into) {
    command.add_option("--window", into.window, "Open the window at this size (WIDTHxHEIGHT) for this run")
        ->check(CLI::Validator(WindowSize, "WxH", "WindowSize"));
    CLI::Option* fullscreen = command.add_flag("--fullscreen", into.fullscreen, "Play full screen for this run");
    // Giving both flags to one command is a parse error.
    command.add_flag("--windowed", into.windowed, "Play in a window for this run")->excludes(fullscreen);
}

}  // namespace

std::unique_ptr<CLI::App> MakeCommandLine(CommandLine& into) {
    auto app = std::make_unique<CLI::App>("Furrow: a tractor game of cargo runs, field work and pulling contests.", "furrow");
    // No subcommand is allowed, since plain `furrow` plays the game, but two are not.
    app->require_subcommand(0, 1);
    app->set_version_flag("--version", std::string("furrow ") + GameVersion(), "Print the game's version and exit");
    AddSaveDir(*app, into, "Where the save store lives (default: the user's data directory)");
    AddVerbose(*app, into);
    AddWindowOptions(*app, into);

    PlayOptions& play = into.play;
    CLI::App* playCommand = app->add_subcommand("play", "Play the game (in a window, or headless)");
    playCommand->add_flag("--headless", into.headless, "Run without a window");
    playCommand->add_option("--script", into.script, "Run a scenario script")->check(CLI::ExistingFile);
    // Seconds, seed and fresh go straight into PlayOptions; script, trace and screenshot go
    // through strings that RunCli copies when they are not empty.
    playCommand->add_option("--seconds", play.seconds, "Seconds of game time to run")
        ->check(CLI::Validator(SecondsOfGameTime, "SECONDS", "SecondsOfGameTime"));
    playCommand->add_option("--seed", play.seed, "Seed for the random numbers")
        ->check(CLI::Validator(Seed, "0..4294967295", "Seed"));
    playCommand->add_option("--trace", into.trace, "Write a trace of the run to this file");
    playCommand->add_flag("--fresh", play.fresh, "Start from an empty save store (removes the one in the save directory)");
    AddSaveDir(*playCommand, into, "Where the save store lives");
    playCommand->add_flag("--autopilot", into.autopilot, "Let the autopilot play missions headless, one line each");
    playCommand->add_option("--mission", into.mission, "With --autopilot: cargo:N, cultivation:N, tochan or all (default all)");
    playCommand->add_option("--level-set", into.levelSet, "With --autopilot: 0 the main level set, 1 the second (default 0)")
        ->check(CLI::Range(0, 1));
    playCommand->add_option("--screenshot", into.screenshot, "Write the window's last frame to this PNG file at exit");
    // The match is exact, case included, so RunCli can simply compare the text with "es".
    playCommand->add_option("--gl", into.gl, "The OpenGL of the window and screenshots: desktop (3.3) or es (ES 3.0)")
        ->check(CLI::IsMember({"desktop", "es"}));
    AddWindowOptions(*playCommand, into);
    AddVerbose(*playCommand, into);
    into.playCommand = playCommand;

    CLI::App* validateCommand = app->add_subcommand("validate", "Read scene files and report every fault");
    // A name without dashes makes this positional, and the vector takes any number of files. Left
    // empty, it makes Validate read the build's scenes.
    validateCommand->add_option("files", into.validateFiles, "Scene files (default: every scene of the build)")
        ->check(CLI::ExistingFile);
    AddSaveDir(*validateCommand, into, "Where the save store lives");
    AddVerbose(*validateCommand, into);
    into.validateCommand = validateCommand;

    CLI::App* saveCommand = app->add_subcommand("save", "Inspect the save store");
    // RunCli looks only at dumpCommand, so without this rule a bare `furrow save` would go on to
    // play the game.
    saveCommand->require_subcommand(1);
    CLI::App* dumpCommand = saveCommand->add_subcommand("dump", "Print every saved key: KEY<TAB>kind<TAB>VALUE");
    AddSaveDir(*dumpCommand, into, "Where the save store lives");
    // Both `save --save-dir DIR dump` and `save dump --save-dir DIR` fill the same field.
    AddSaveDir(*saveCommand, into, "Where the save store lives");
    into.dumpCommand = dumpCommand;
    return app;
}

}  // namespace furrow
