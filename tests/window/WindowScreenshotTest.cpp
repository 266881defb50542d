#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

// No display and no video driver named: the command finds the offscreen one itself.
const std::string kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

// The autopilot ploughing cultivation level 1, with `shot` in the middle.
std::string PloughingScript(const std::string& shot) {
    // An empty `shot` still leaves a blank line, so both variants have the same number of lines
    // and differ only in the screenshot command.
    return "set-int LevelMode 1\n"
           "set-int levelsCultivation 1\n"
           "set-int LevelPassedCultivation 1\n"
           "load GamePlay\n"
           "autopilot on\n"
           "wait 20\n" +
           shot +
           "\n"
           "wait 20\n"
           "expect-scene GamePlay\n";
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays `script` headless with a trace; the trace, or "" with a skip reason.
Outcome PlayTraced(const TempProject& project, const std::string& name, const std::string& script) {
    // The script, trace and save directory all take their names from `name`, so two runs in one
    // project need different names to stay apart.
    std::filesystem::path file = project.Write(name + ".scn", script);
    return RunFurrow("play --headless --fresh --script '" + file.string() + "' --trace '" +
                         (project.Dir() / (name + ".trace")).string() + "' --save-dir '" +
                         (project.Dir() / name).string() + "'",
                     kNoDisplay);
}

bool NoOffscreenGl(const Outcome& outcome) {
    return outcome.output.find("cannot open a window") != std::string::npos ||
           outcome.output.find("OpenGL") != std::string::npos;
}

TEST(WindowScreenshot, PictureOfTheFrameLeavesTheRunAsItWas) {
    TempProject project;
    std::filesystem::path png = project.Dir() / "middle.png";
    Outcome shot = PlayTraced(project, "shot", PloughingScript("screenshot " + png.string()));
    // Checked before the status, since a run that could not open its window should skip the test,
    // not fail it.
    if (NoOffscreenGl(shot)) GTEST_SKIP() << "no offscreen OpenGL window on this machine: " << shot.output;
    ASSERT_EQ(shot.status, 0) << shot.output;
    Outcome plain = PlayTraced(project, "plain", PloughingScript(""));
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(ReadAll(project.Dir() / "shot.trace"), ReadAll(project.Dir() / "plain.trace"));
    EXPECT_EQ(shot.output, plain.output);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // A drawn field and sky, not one flat colour.
    int darkest = 255 * 3, brightest = 0;
    // Sums run from 0 to 765, so a flat picture gives a difference of 0 and fails the check for
    // more than 200.
    for (int i = 0; i < width * height; ++i) {
        int sum = pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2];
        darkest = std::min(darkest, sum);
        brightest = std::max(brightest, sum);
    }
    stbi_image_free(pixels);
    EXPECT_GT(brightest - darkest, 200);
}

TEST(WindowScreenshot, UnwritableFileFailsTheLineThatAskedForIt) {
    TempProject project;
    Outcome outcome =
        PlayTraced(project, "bad", "load MainMenu\nscreenshot " + (project.Dir() / "no/such/dir.png").string() + "\n");
    if (NoOffscreenGl(outcome)) GTEST_SKIP() << "no offscreen OpenGL window on this machine: " << outcome.output;
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    // The screenshot is the second line of the script, hence bad.scn:2.
    EXPECT_NE(outcome.output.find("bad.scn:2: cannot write the screenshot"), std::string::npos) << outcome.output;
}

// A screenshot whose writing fails at any step fails its line with why, and
// leaves no cut-off picture behind: a device that is full, a file past the
// size the run may write (a full disk as a process sees it).
TEST(WindowScreenshot, AFailedWriteFailsTheLineAndLeavesNoCutPicture) {
    struct Case {
        const char* name;
        std::string target;  // "{dir}" is the row's own folder
        std::string limit;   // shell words in front of the run
        std::string why;
    };
    const Case cases[] = {
        {"FullDevice", "/dev/full", "", "No space left on device"},
        {"FileSizeLimit", "{dir}/cut.png", "ulimit -f 64;", "File too large"},
    };
    for (const Case& c : cases) {
        TempProject project;
        std::string target = c.target;
        if (size_t at = target.find("{dir}"); at != std::string::npos) target.replace(at, 5, project.Dir().string());
        const std::filesystem::path script = project.Write("cut.scn", "load MainMenu\nscreenshot " + target + "\n");
        const Outcome outcome = RunFurrow("play --headless --script '" + script.string() + "' --save-dir '" +
                                              (project.Dir() / "saves").string() + "'",
                                          c.limit + kNoDisplay);
        if (NoOffscreenGl(outcome)) GTEST_SKIP() << "no offscreen OpenGL window on this machine: " << outcome.output;
        EXPECT_EQ(outcome.status, 1) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find("cut.scn:2: cannot write the screenshot " + target + ": " + c.why), std::string::npos)
            << c.name << "\n" << outcome.output;
        if (target.starts_with(project.Dir().string())) {
            EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
