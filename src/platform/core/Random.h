#pragma once

#include <cstdint>
#include <random>

namespace furrow {

// Seedable uniform random integers; the same seed gives the same sequence on
// every machine (the mapping to the range is our own, not the library's).
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform in [min, max); returns min when the range is empty.
    int32_t Range(int32_t min, int32_t max) {
        if (max <= min) return min;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        // Rejection sampling keeps every value equally likely.
        uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t draw;
        do {
            draw = engine_();
        } while (draw >= limit);
        return static_cast<int32_t>(min + static_cast<int64_t>(draw % span));
    }

    // Uniform in [min, max].
    float Range(float min, float max) {
        return min + (max - min) * static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
    }

private:
    std::mt19937 engine_;
};

}  // namespace furrow
