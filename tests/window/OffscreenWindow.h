#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/Context.h"

namespace furrow::testing {

// A window the window tests draw into without a display. Null where this
// machine has no offscreen OpenGL 3.3; then `whyNot` holds the line the
// test skips with.
inline std::unique_ptr<WindowContext> OpenOffscreenWindow(int width, int height, std::string& whyNot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    std::unique_ptr<WindowContext> window = WindowContext::Open("Furrow test", width, height, reason);
    if (!window) whyNot = "no offscreen OpenGL 3.3 window on this machine: " + reason;
    return window;
}

}  // namespace furrow::testing
