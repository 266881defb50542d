/*
 * Progress from 0 to 1 is bent into an eased value by Ease, and curves are looked up by name
 * through EasingNamed. The names come from one table, which EasingNames also lists, while the
 * formulas sit in the switch, so a new curve needs an entry in both.
 */
#include "platform/presentation/Easing.h"

#include <algorithm>
#include <array>
#include <utility>

namespace furrow {

namespace {

constexpr std::array<std::pair<std::string_view, Easing>, 10> kEasings{{
    {"Linear", Easing::Linear},
    {"InQuad", Easing::InQuad},
    {"OutQuad", Easing::OutQuad},
    {"InOutQuad", Easing::InOutQuad},
    {"InCubic", Easing::InCubic},
    {"OutCubic", Easing::OutCubic},
    {"InOutCubic", Easing::InOutCubic},
    {"InBack", Easing::InBack},
    {"OutBack", Easing::OutBack},
    {"OutBounce", Easing::OutBounce},
}};

constexpr float kBack = 1.70158f;  // the customary overshoot of the back curves

// Four arcs of one parabola, each shifted sideways and raised. As n equals d * d, the first
// reaches 1 at t = 1 / d, where the next begins. At t = 0.5 the second arc gives about 0.0156 +
// 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

std::optional<Easing> EasingNamed(std::string_view name) {
    for (const auto& [easingName, easing] : kEasings) {
        if (easingName == name) return easing;
    }
    return std::nullopt;
}

std::string EasingNames() {
    std::string names;
    for (const auto& [name, easing] : kEasings) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

float Ease(Easing easing, float t) {
    // Only the input is limited: InBack at 0.5 gives about -0.088, so callers must accept results
    // outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    switch (easing) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return 1 - u * u;
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Easing::InCubic: return t * t * t;
        case Easing::OutCubic: return 1 - u * u * u;
        case Easing::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Easing::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Easing::OutBack: return 1 - u * u * ((kBack + 1) * u - kBack);
        case Easing::OutBounce: return OutBounce(t);
    }
    return t;
}

}  // namespace furrow
