#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/Context.h"

namespace furrow::testing {

// A window the window tests draw into without a display, on desktop GL 3.3
// or, asked for, on GL ES 3.0. Null where this machine has no such offscreen
// context; then `whyNot` holds the line the test skips with. The choice
// lasts for this window only.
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

}  // namespace furrow::testing
