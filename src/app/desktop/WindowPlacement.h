#pragma once

#include <optional>

namespace furrow {

// A window's sides in pixels, from these to kMaxWindowSide.
constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240, kMaxWindowSide = 16384;

// Where and how the game's window opens.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    std::optional<int> x, y;  // the top left corner on the desktop; none: centred
    bool fullscreen = false;
};

}  // namespace furrow
