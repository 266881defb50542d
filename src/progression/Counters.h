#pragma once

// Counters the game adds to (unlock progress, level indices) are saved
// 32-bit integers: past the ends they stay at the end rather than wrap to
// the other sign. Coins go through Coins.h, which also stops at nothing.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace furrow {

constexpr int32_t SaturatingAdd(int32_t value, int32_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    const int64_t sum = int64_t{value} + int64_t{amount};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, Limits::min(), Limits::max()));
}

}  // namespace furrow
