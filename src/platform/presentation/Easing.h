#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace furrow {

// The usual easing curves, by the names scene files use ("Linear",
// "InQuad", "OutBack", ...). Each maps 0 to 0 and 1 to 1.
enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, OutBounce };

std::optional<Easing> EasingNamed(std::string_view name);
std::string EasingNames();  // "Linear, InQuad, ..." for messages
float Ease(Easing easing, float t);

}  // namespace furrow
