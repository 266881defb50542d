#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Picture.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"

namespace furrow::testing {

// A window drawn without a display, on desktop GL 3.3 or, asked for, on
// GL ES 3.0 (the choice lasts for this window only). Null where this
// machine has no such offscreen context; then `whyNot` holds the line a
// test skips with.
inline std::unique_ptr<WindowContext> OpenOffscreenWindow(int width, int height, std::string& whyNot,
                                                          GlChoice gl = GlChoice::Default) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    ChooseGl(gl);
    std::unique_ptr<WindowContext> window = WindowContext::Open("Furrow test", width, height, reason);
    ChooseGl(GlChoice::Default);
    if (!window) {
        whyNot = std::string("no offscreen ") + (gl == GlChoice::Es ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                 " window on this machine: " + reason;
    }
    return window;
}

// The set-up the window tests share: a window of the test's size drawn
// without a display, or a skip saying why this machine has none (no
// offscreen OpenGL 3.3), and the game drawing into it. A test's own SetUp
// runs this one first and stops if it skipped.
class OffscreenWindowTest : public ::testing::Test {
protected:
    OffscreenWindowTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        std::string whyNot;
        window_ = OpenOffscreenWindow(width_, height_, whyNot);
        if (!window_) GTEST_SKIP() << whyNot;
    }
    // The game goes before the test's engine, which it draws.
    void TearDown() override { game_.reset(); }

    // Once the test's scene is in place.
    void StartGame(Engine& engine) { game_ = std::make_unique<WindowGame>(engine, *window_); }

    Picture Drawn() {
        game_->Draw();
        return Picture(*window_);
    }

    std::unique_ptr<WindowContext> window_;
    std::unique_ptr<WindowGame> game_;

private:
    int width_, height_;
};

}  // namespace furrow::testing
