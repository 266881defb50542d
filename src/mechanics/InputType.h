#pragma once

#include <cstdint>

namespace furrow {

// How the orbit camera is steered; on the phone AUTOMATIC means touch.
enum class InputType : int32_t { AUTOMATIC = 0, MOUSE = 1, TOUCH = 2 };

}  // namespace furrow
