/*
 * Draws the same content through desktop GL and through GL ES and requires that no colour channel
 * differ by more than one level. The first test draws in process: DrawOverlay opens a window for
 * one GL and hands back its pixels, and Compare measures the two results. The second runs the
 * furrow command for each gallery script under each GL, collects the pictures in one folder per GL
 * and pairs them by file name. Where an offscreen context cannot be opened, both tests skip
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"
#include "OffscreenWindow.h"
#include "app/window/Context.h"
#include "app/window/gl/Gl.h"
#include "app/window/ui/Quads.h"

namespace furrow::testing {
namespace {

// How far two pictures of the same size part: the largest difference of
// one colour channel, and how many pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

// Only the size of `a` bounds the loop, so `b` must be at least as long; callers assert equal
// sizes first. Two empty pictures give zero differences, which would pass as a match, so callers
// also rule out empty input. Alpha is left out even with four channels. Example: (10, 20, 30)
// against (11, 20, 27) counts as one differing pixel with a largest difference of 3.
Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int channels) {
    Difference difference;
    for (size_t i = 0; i + channels <= a.size(); i += channels) {
        int here = 0;
        // The bytes are promoted to int before the subtraction, so 27 - 30 is -3 and not a wrapped
        // value.
        for (int c = 0; c < std::min(channels, 3); ++c) here = std::max(here, std::abs(a[i + c] - b[i + c]));
        difference.largest = std::max(difference.largest, here);
        difference.pixels += here > 0;
    }
    return difference;
}

// The UI's shapes, a picture's coverage and text at two sizes, drawn on a
// context of the GL asked for; its pixels, or none with a skip reason.
std::vector<unsigned char> DrawOverlay(GlChoice gl, std::string& whyNot) {
    constexpr int kWidth = 320, kHeight = 160;
    std::unique_ptr<WindowContext> window = OpenOffscreenWindow(kWidth, kHeight, whyNot, gl);
    if (!window) return {};
    // Guards the comparison itself: if the ES request were answered with a desktop context, the
    // test would compare desktop with desktop and pass.
    EXPECT_EQ(window->Dialect(), gl == GlChoice::Es ? ShaderDialect::Es : ShaderDialect::Desktop);
    EXPECT_EQ(CurrentDialect(), window->Dialect());
    // Declared after the window, so it is destroyed before it, while the window's context still
    // exists.
    WindowQuads quads;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    quads.AddRect({{10, 10}, {150, 70}}, {0.9f, 0.5f, 0.1f, 1});
    quads.AddDisc({240, 50}, 35, {0.2f, 0.8f, 0.3f, 0.7f});
    quads.AddText("Harvest 1000", {160, 110}, 28, {1, 1, 1, 1});
    quads.AddText("coins", {80, 40}, 14, {0, 0, 0, 0.8f});
    quads.Flush({kWidth, kHeight});
    int width = 0, height = 0;
    return window->ReadPixels(width, height);
}

// The same frame on a phone's GL ES 3.0 as on the desktop's GL 3.3: the
// font's one-channel textures read as coverage on both.
TEST(WindowGlEs, OverlayAndTextMatchTheDesktopPicture) {
    std::string whyNot;
    std::vector<unsigned char> desktop = DrawOverlay(GlChoice::Desktop, whyNot);
    if (desktop.empty()) GTEST_SKIP() << whyNot;
    // The desktop window is already closed here, since DrawOverlay owns its window and lets it go
    // on return.
    std::vector<unsigned char> es = DrawOverlay(GlChoice::Es, whyNot);
    if (es.empty()) GTEST_SKIP() << whyNot;
    ASSERT_EQ(desktop.size(), es.size());
    Difference difference = Compare(desktop, es, 4);
    EXPECT_LE(difference.largest, 1) << difference.pixels << " pixels differ";
    // The text is there at all: many pixels of the white line are lit.
    int lit = 0;
    // Two blank pictures would also match, hence this count. Only near-white pixels pass: the
    // background is about (26, 51, 77) and the orange rectangle about (230, 128, 26), so neither
    // is counted. Checking the ES picture is enough, as the desktop one was just compared with it.
    for (size_t i = 0; i < es.size(); i += 4) lit += es[i] > 200 && es[i + 1] > 200 && es[i + 2] > 200;
    EXPECT_GT(lit, 100);
}

// Asks stb for three channels whatever the file holds, so the result has width * height * 3 bytes
// and must be compared with a channel count of 3. An unreadable file gives an empty vector. The
// pixels are copied out so that stb's own buffer can be freed here.
std::vector<unsigned char> ReadPng(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!pixels) return {};
    std::vector<unsigned char> out(pixels, pixels + static_cast<size_t>(width) * height * 3);
    stbi_image_free(pixels);
    return out;
}

// Every screen of the gallery's scripts, shot by `furrow play --gl es` and
// `--gl desktop`: each within one level of 255.
TEST(WindowGlEs, GalleryScreensMatchTheDesktopPictures) {
    TempProject project;
    // Leak detection is off because a leak report would change the exit status, which is checked
    // below.
    const std::string noDisplay =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(FURROW_SOURCE_DIR "/tools/gallery-scripts")) {
        if (entry.path().extension() == ".scn") scripts.push_back(entry.path());
    }
    for (const char* gl : {"desktop", "es"}) {
        for (const std::filesystem::path& script : scripts) {
            // The command runs with this folder as its working directory, so a picture that a
            // script names by a relative path lands under its own GL and does not overwrite the
            // other one's.
            std::filesystem::path shots = project.Dir() / gl;
            std::filesystem::create_directories(shots);
            const std::string scriptFile = script.string();
            // Each run gets its own save folder, so no progress carries over from one script or GL
            // to the next. A script named a.scn would use "desktopa" and "esa", beside the picture
            // folders.
            const std::filesystem::path saves = project.Dir() / (std::string(gl) + script.stem().string());
            Outcome outcome = RunFurrow("play --headless --fresh --gl " + std::string(gl) + " --script '" + scriptFile +
                                            "' --save-dir '" + saves.string() + "'",
                                        "cd '" + shots.string() + "' && " + noDisplay);
            // Looked at before the status, because a machine without offscreen GL should skip;
            // other failures reach the assertion below.
            if (outcome.output.find("cannot open a window") != std::string::npos ||
                outcome.output.find("cannot create an OpenGL") != std::string::npos) {
                GTEST_SKIP() << "no offscreen " << gl << " OpenGL: " << outcome.output;
            }
            ASSERT_EQ(outcome.status, 0) << gl << " " << script.stem() << ": " << outcome.output;
        }
    }
    std::vector<std::string> compared;
    // The desktop folder decides which pictures are compared, and each one needs an ES picture of
    // the same name.
    for (const auto& entry : std::filesystem::directory_iterator(project.Dir() / "desktop")) {
        int width = 0, height = 0, esWidth = 0, esHeight = 0;
        std::vector<unsigned char> desktop = ReadPng(entry.path(), width, height);
        std::vector<unsigned char> es = ReadPng(project.Dir() / "es" / entry.path().filename(), esWidth, esHeight);
        const std::string name = entry.path().filename().string();
        ASSERT_FALSE(desktop.empty()) << name;
        ASSERT_FALSE(es.empty()) << "no ES picture of " << name;
        // Width and height are checked separately, because 4 x 2 and 2 x 4 pictures have equally
        // many bytes.
        ASSERT_EQ(width, esWidth) << name;
        ASSERT_EQ(height, esHeight) << name;
        Difference difference = Compare(desktop, es, 3);
        EXPECT_LE(difference.largest, 1) << name << ": " << difference.pixels << " pixels differ";
        std::cout << name << ": largest difference " << difference.largest << ", " << difference.pixels
                  << " pixels differ\n";
        compared.push_back(name);
    }
    // Without these names the loop above would pass on an empty folder, having compared nothing.
    for (const char* screen : {"menu.png", "level-map.png", "cultivation-middle.png"}) {
        EXPECT_NE(std::find(compared.begin(), compared.end(), screen), compared.end()) << screen;
    }
}

}  // namespace
}  // namespace furrow::testing
