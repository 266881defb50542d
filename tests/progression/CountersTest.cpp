/*
 * Checks that SaturatingAdd gives the plain sum where it fits and the nearest limit where it does
 * not.
 */
#include <gtest/gtest.h>

#include <limits>

#include "progression/Counters.h"

namespace furrow::testing {
namespace {

TEST(SaturatingAdd, StopsAtTheEndsOfAnInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t value, amount, sum;
    };
    // kMax - 1000 plus 1000 lands on the limit exactly, while kMax - 999 plus 1000 would pass it
    // by one and is held there.
    const Case cases[] = {
        {0, 1000, 1000},
        {-5, 3, -2},
        {kMax - 1000, 1000, kMax},
        {kMax - 999, 1000, kMax},
        {kMax, 1, kMax},
        {kMax, kMax, kMax},
        {kMin, -1, kMin},
        {kMin + 10, -1000, kMin},
        {kMin, kMax, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

}  // namespace
}  // namespace furrow::testing
