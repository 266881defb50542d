/*
 * Runs the game's command line in a chosen environment and checks its exit status and output, with
 * and without a window. Both environments remove the machine's own display variables, so a run
 * does not open a window on the desktop of whoever runs the tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
// The GL driver keeps allocations past the leak check of sanitizer builds;
// they are not the game's.
const std::string kOffscreen =
    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";


TEST(WindowCli, WithoutADisplayPlaysHeadlessAndSaysSo) {
    TempProject saves;
    // Saves go to a temporary folder, and the quotes keep its path one argument even if it
    // contains spaces.
    Outcome outcome = RunFurrow("play --seconds 0.2 --save-dir '" + saves.Dir().string() + "'", kNoDisplay);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: playing headless (no display"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("ran 0.2"), std::string::npos) << outcome.output;
}

TEST(WindowCli, ScreenshotNeedsAWindowedRun) {
    Outcome outcome = RunFurrow("play --headless --seconds 0.1 --screenshot /tmp/never.png", kNoDisplay);
    // A headless run has no window to picture, so the request is refused with status 2 instead of
    // being ignored.
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("--screenshot needs a windowed run"), std::string::npos) << outcome.output;
}

TEST(WindowCli, WindowedRunWritesItsLastFrameAsPng) {
    TempProject saves;
    std::filesystem::path png = saves.Dir() / "last.png";
    Outcome outcome = RunFurrow("play --seconds 0.3 --save-dir '" + saves.Dir().string() + "' --screenshot '" +
                                    png.string() + "'",
                                kOffscreen);
    // Looked for before the status is judged, so that a machine without an offscreen driver skips
    // the test.
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream in(png, std::ios::binary);
    // Starts as zero bytes, so a missing or short file cannot match the PNG signature.
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
}  // namespace furrow::testing
