#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

// The gallery's scripts walk the menus and missions by their objects' paths,
// so a change of scene content that breaks one shows here.
TEST(WindowGallery, WritesAPictureOfEachScreen) {
    TempProject out;
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "
                                      "ASAN_OPTIONS=detect_leaks=0 ") +
                          FURROW_TEST_DIR "/../tools/gallery '" + out.Dir().string() + "' '" FURROW_BINARY "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << "no offscreen OpenGL: " << output;
    ASSERT_EQ(status, 0) << output;
    for (const char* screen : {"splash", "profile", "menu", "settings", "level-map", "garage", "cultivation-start",
                               "cultivation-middle", "cultivation-end", "cargo-start", "cargo-driving"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(out.Dir() / (std::string(screen) + ".png"))) << screen;
    }
}

}  // namespace
}  // namespace furrow::testing
