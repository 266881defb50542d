#pragma once

#include "platform/core/Math.h"

namespace furrow::testing {

// The screens the driving scene's layout is checked on.
struct ScreenCase {
    const char* what;
    Vector2 size;
};

inline constexpr ScreenCase kScreens[] = {
    {"the window's 1280x720", {1280, 720}},
    {"a 4:3 tablet", {1024, 768}},
    {"a phone on its side", {2340, 1080}},
    {"a phone held upright", {1080, 2340}},
};

}  // namespace furrow::testing
