/*
 * Runs the built program as a process of its own and judges it by its exit status, its output and
 * the files it leaves. Tests that can wait for the end go through RunFurrow, with an environment
 * prefix that either takes the display away or asks SDL for its offscreen driver. The signal test
 * forks for itself, because it needs the process id while the game runs. Where no offscreen window
 * can be opened the program plays headless, and the tests that need the window's picture look for
 * that message and skip.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "../FileBytes.h"
#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

// Unsetting the variables keeps a display or driver of the machine running the tests from leaking
// into the run.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
// The GL driver keeps allocations past the leak check of sanitizer builds;
// they are not the game's.
const std::string kOffscreen =
    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";


TEST(WindowCli, WithoutADisplayPlaysHeadlessAndSaysSo) {
    TempProject saves;
    Outcome outcome = RunFurrow("play --seconds 0.2 --save-dir '" + saves.Dir().string() + "'", kNoDisplay);
    // Falling back to headless play counts as a success, not as an error.
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: playing headless (no display"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("ran 0.2"), std::string::npos) << outcome.output;
}

TEST(WindowCli, ScreenshotNeedsAWindowedRun) {
    Outcome outcome = RunFurrow("play --headless --seconds 0.1 --screenshot /tmp/never.png", kNoDisplay);
    // A request that cannot be met exits with 2, while a screenshot that fails in the writing,
    // tested further down, exits with 1.
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("--screenshot needs a windowed run"), std::string::npos) << outcome.output;
}

TEST(WindowCli, WindowedRunWritesItsLastFrameAsPng) {
    TempProject saves;
    std::filesystem::path png = saves.Dir() / "last.png";
    Outcome outcome = RunFurrow("play --seconds 0.3 --save-dir '" + saves.Dir().string() + "' --screenshot '" +
                                    png.string() + "'",
                                kOffscreen);
    // Looked for before the status, so that a machine without such a window skips instead of
    // failing.
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream in(png, std::ios::binary);
    // If the file is absent or too short, zeros remain here and the comparison fails.
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
}

// The size of a PNG, from its header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    const std::string bytes = FileBytes(file);
    // Eight bytes of signature, four of length and four of chunk type come before the width at 16
    // and the height at 20, so 24 bytes are needed. A shorter file gives a size that matches no
    // case.
    if (bytes.size() < 24) return {0, 0};
    auto word = [&](size_t at) {
        int value = 0;
        // The highest byte comes first: 800 is stored as 0 0 3 32, and 3 * 256 + 32 = 800. The
        // cast matters for bytes above 127: 640 ends in 2 128, and with a signed char the 128
        // would count as -128 and give 384.
        for (size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {word(16), word(20)};
}

// The settings file opens the window; the command line overrides it for
// one run and writes nothing of that back; what the player wrote stays.
// The offscreen display is 1024x768, which full screen fills.
TEST(WindowCli, SettingsPlaceTheWindowAndTheCommandLineOverridesThemForOneRun) {
    struct Case {
        const char* name;
        std::string settings;
        std::string arguments;
        std::pair<int, int> drawn;
        std::string kept;  // in the settings file after the run
        std::string said = "";  // on stderr, after the settings file's name
    };
    const std::string mine = "# mine\n[window]\nwidth = 800\nheight = 600\n";
    // Each bad value falls back alone: with an unreadable height the width of 800 stays and the
    // height becomes 720. With no window settings at all the size is 1280 by 720.
    const Case cases[] = {
        {"FromTheFile", mine, "", {800, 600}, "# mine\n[window]\nwidth = 800\nheight = 600\n"},
        {"WindowFlag", mine, "--window 640x480", {640, 480}, "# mine\n[window]\nwidth = 800\nheight = 600\n"},
        {"WindowedFlag", mine + "fullscreen = true\n", "--windowed", {800, 600}, "\nfullscreen = true\n"},
        {"FullscreenFlag", mine, "--fullscreen", {1024, 768}, "# mine\n[window]\nwidth = 800\nheight = 600\n"},
        {"BadValue", "[window]\nwidth = 800\nheight = tall\n", "", {800, 720}, "[window]\nwidth = 800\n",
         ":3: [window] height: expected a whole number from 240 to 16384, found \"tall\"; using the default (720)"},
        {"UnknownSoundDevice", "[audio]\ndevice = Nowhere\n", "", {1280, 720}, "[audio]\ndevice = Nowhere\n",
         ":2: [audio] device: no sound device \"Nowhere\" ("},
    };
    for (const Case& c : cases) {
        TempProject home;
        // XDG_CONFIG_HOME points at the config folder below, and the program looks for
        // furrow/settings.ini inside it.
        const std::filesystem::path file = home.Write("config/furrow/settings.ini", c.settings);
        const std::filesystem::path png = home.Dir() / "last.png";
        Outcome outcome = RunFurrow("play --seconds 0.2 --save-dir '" + (home.Dir() / "saves").string() + "' --screenshot '" +
                                        png.string() + "' " + c.arguments,
                                    kOffscreen + " XDG_CONFIG_HOME='" + (home.Dir() / "config").string() + "'");
        if (outcome.output.find("playing headless") != std::string::npos) {
            GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
        }
        ASSERT_EQ(outcome.status, 0) << c.name << "\n" << outcome.output;
        EXPECT_EQ(PngSize(png), c.drawn) << c.name;
        const std::string after = FileBytes(file);
        // Searched for rather than compared as a whole, because the run adds the window's place to
        // the file. The newline before "x = " ties the match to the start of a line.
        EXPECT_NE(after.find(c.kept), std::string::npos) << c.name << "\n" << after;
        EXPECT_NE(after.find("\nx = "), std::string::npos) << c.name << ": the place is remembered\n" << after;
        if (!c.said.empty()) {
            EXPECT_NE(outcome.output.find(file.string() + c.said), std::string::npos) << c.name << "\n" << outcome.output;
        }
    }
}

TEST(WindowCli, WindowedRunWhoseScreenshotFailsExitsNonZero) {
    TempProject saves;
    // /dev/full can be opened but refuses each write for lack of space, so this reaches the
    // failure of the writing itself.
    Outcome outcome =
        RunFurrow("play --seconds 0.3 --save-dir '" + saves.Dir().string() + "' --screenshot /dev/full", kOffscreen);
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: cannot write the screenshot /dev/full: No space left on device"),
              std::string::npos)
        << outcome.output;
}

// SIGTERM, SIGINT and SIGHUP end a windowed game as they end a headless
// one: at the next frame, with the store saved and 128 + the signal.
TEST(WindowCli, WindowedRunStopsOnAQuitSignalWithItsStatus) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A new folder for each signal; a store.db left by the round before would end the wait
        // below at once.
        TempProject saves;
        const std::string said = (saves.Dir() / "said").string();
        const pid_t game = fork();
        if (game == 0) {
            // Both output streams go to a file, which the parent can read after the game has
            // ended. The environment is changed in the child only.
            const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            // Ten minutes is far longer than the test needs, so it is the signal that ends the
            // game. The argument list must close with a null pointer of type char*.
            execl(FURROW_BINARY, FURROW_BINARY, "play", "--seconds", "600", "--save-dir", saves.Dir().c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit leaves without running the exit handlers copied
            // from the test process, and 127 matches none of the expected statuses.
            _exit(127);
        }
        // A failed fork gives -1, and kill with -1 would signal every process this user may
        // signal.
        ASSERT_GT(game, 0);
        auto text = [&] { return FileBytes(said); };
        // The store is there once the game is made, its handlers long before;
        // the signal lands anywhere from the first scene's loading on. (A
        // machine without an offscreen window plays headless, and stops the same.)
        int status = 0;
        // waitpid with WNOHANG returns 0 while the game still runs, so the loop also ends if the
        // game exits before making its store.
        while (!std::filesystem::exists(saves.Dir() / "store.db") && waitpid(game, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(game, signal);
        waitpid(game, &status, 0);
        // True only if the game caught the signal and exited by itself; a process killed by the
        // signal's default action does not count as exited.
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << ": " << text();
        // SIGHUP gives 129, SIGINT 130 and SIGTERM 143.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << text();
        EXPECT_NE(text().find("furrow: stopped by SIG"), std::string::npos) << text();
        // A separate run reads the store back, which shows that the stopped game left it readable.
        const Outcome dump = RunFurrow("save dump --save-dir '" + saves.Dir().string() + "'");
        EXPECT_EQ(dump.status, 0) << dump.output;
    }
}

}  // namespace
}  // namespace furrow::testing
