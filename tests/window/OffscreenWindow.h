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

// The set-up the window tests share: a window of the test's size drawn
// without a display, or a skip saying why this machine has none (no
// offscreen OpenGL 3.3), and the game drawing into it. A test's own SetUp
// runs this one first and stops if it skipped.
class OffscreenWindowTest : public ::testing::Test {
protected:
    OffscreenWindowTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string reason;
        window_ = WindowContext::Open("Furrow test", width_, height_, reason);
        if (!window_) GTEST_SKIP() << "no offscreen OpenGL 3.3 window on this machine: " << reason;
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
