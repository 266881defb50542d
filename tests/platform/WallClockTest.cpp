#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Time.h"

namespace furrow {
namespace {

using namespace std::chrono_literals;

// Each frame lasts the real time since the one before, and a stall (a
// debugger, a dragged window) a tenth of a second, so that after one the
// game takes one short step and not a leap.
TEST(WallClock, CountsTheRealTimeBetweenFramesAndAStallAsATenthOfASecond) {
    std::chrono::steady_clock::time_point now{};
    WallClock clock([&now] { return now; });
    EXPECT_EQ(clock.NextFrameSeconds(), 0) << "the first frame has none before it";
    struct Frame {
        std::chrono::milliseconds after;
        double counted;
    };
    for (Frame f : {Frame{16ms, 0.016}, Frame{100ms, 0.1}, Frame{150ms, 0.1}, Frame{5s, 0.1}, Frame{33ms, 0.033},
                    Frame{0ms, 0}}) {
        now += f.after;
        EXPECT_NEAR(clock.NextFrameSeconds(), f.counted, 1e-9) << f.after.count() << " ms";
    }
}

}  // namespace
}  // namespace furrow
