#include "progression/LoadingPercent.h"

#include <algorithm>
#include <cmath>

namespace furrow {

std::string LoadingPercentText(float progress) {
    // Single precision, so 0.1125 reads 12.5 and rounds to the even 12;
    // nearbyint rounds halves to even in the default rounding mode.
    float fraction = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f))) + "%";
}

}  // namespace furrow
