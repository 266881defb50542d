// Pose comparisons decide whether a follower moved or a collider turned, so
// they must answer exactly as comparing each part in turn would.

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Math.h"

namespace furrow::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Math, VectorsAndRotationsAreEqualExactlyWhenEveryPartIs) {
    struct Case {
        const char* what;
        Quaternion a, b;
        bool equal;
    };
    const Case cases[] = {
        {"the same", {0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.2f, 0.3f, 0.9f}, true},
        {"x differs", {0.1f, 0.2f, 0.3f, 0.9f}, {0.11f, 0.2f, 0.3f, 0.9f}, false},
        {"y differs", {0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.21f, 0.3f, 0.9f}, false},
        {"z differs", {0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.2f, 0.31f, 0.9f}, false},
        {"w differs", {0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.2f, 0.3f, 0.91f}, false},
        {"zero and minus zero", {0, -0.0f, 0, 1}, {-0.0f, 0, 0, 1}, true},
        {"a NaN equals nothing, not even itself", {kNaN, 0, 0, 1}, {kNaN, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
        // The vector of the first three parts: w plays no part.
        Vector3 u{c.a.x, c.a.y, c.a.z}, v{c.b.x, c.b.y, c.b.z};
        bool vectorsEqual = c.a.x == c.b.x && c.a.y == c.b.y && c.a.z == c.b.z;
        EXPECT_EQ(u == v, vectorsEqual) << c.what;
    }
}

}  // namespace
}  // namespace furrow::testing
