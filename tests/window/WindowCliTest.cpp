#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome RunFurrow(const std::string& environment, const std::string& arguments) {
    std::string command = environment + " " + std::string(FURROW_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome{-1, {}};
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) outcome.output.append(buffer.data(), n);
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
const std::string kOffscreen = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST(WindowCli, WithoutADisplayPlaysHeadlessAndSaysSo) {
    TempProject saves;
    Outcome outcome = RunFurrow(kNoDisplay, "play --seconds 0.2 --save-dir '" + saves.Dir().string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: playing headless (no display"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("ran 0.2"), std::string::npos) << outcome.output;
}

TEST(WindowCli, ScreenshotNeedsAWindowedRun) {
    Outcome outcome = RunFurrow(kNoDisplay, "play --headless --seconds 0.1 --screenshot /tmp/never.png");
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("--screenshot needs a windowed run"), std::string::npos) << outcome.output;
}

TEST(WindowCli, WindowedRunWritesItsLastFrameAsPng) {
    TempProject saves;
    std::filesystem::path png = saves.Dir() / "last.png";
    Outcome outcome = RunFurrow(kOffscreen, "play --seconds 0.3 --save-dir '" + saves.Dir().string() +
                                                "' --screenshot '" + png.string() + "'");
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream in(png, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
}  // namespace furrow::testing
