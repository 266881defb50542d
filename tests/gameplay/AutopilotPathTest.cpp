/*
 * Checks the autopilot's geometry as plain numbers, with no engine or scene. The row tests pick
 * the lanes out of the points that FieldRows plans and measure their cover, overrun and spacing.
 * The other tests follow a bent line with PathPursuit and turn an aim point into a share of full
 * lock with PursuitSteer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../CaseName.h"
#include "gameplay/AutopilotPath.h"

namespace furrow {
namespace {

struct RowsCase {
    const char* name;
    FieldArea area;
    float width;
    Vector3 from;
};
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class FieldRowsTest : public ::testing::TestWithParam<RowsCase> {};

// Every strip of the field lies under some lane with a quarter metre to
// spare for steering error, the lanes run
// past both ends of the field, and no headland turn is tighter than the
// tractor's circle.
TEST_P(FieldRowsTest, CoversEveryPatchWithWideTurns) {
    const RowsCase& c = GetParam();
    std::vector<Vector3> points = FieldRows(c.area, c.width, c.from);
    ASSERT_GE(points.size(), 2u);
    std::vector<float> lanes;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A lane is a stretch of constant x longer than the field is deep; the shorter or slanting
        // stretches between lanes are passed over.
        if (std::abs(points[i].x - points[i + 1].x) < 1e-4f && std::abs(points[i].z - points[i + 1].z) > c.area.maxZ - c.area.minZ) {
            lanes.push_back(points[i].x);
            EXPECT_LT(std::min(points[i].z, points[i + 1].z), c.area.minZ - 4);
            EXPECT_GT(std::max(points[i].z, points[i + 1].z), c.area.maxZ + 4);
        }
    }
    for (float x = c.area.minX; x <= c.area.maxX; x += 0.1f) {
        bool covered = false;
        // A 4 metre tool covers 1.75 metres either side of its lane, so neighbouring lanes more
        // than 3.5 metres apart leave a strip that fails.
        for (float lane : lanes) covered = covered || std::abs(x - lane) <= c.width / 2 - 0.25f;
        EXPECT_TRUE(covered) << "x " << x;
    }
    // Lanes are compared in driving order, so a 4 metre tool cannot go straight to the
    // neighbouring lane. With two lanes or fewer there is no order to choose.
    for (size_t i = 0; lanes.size() > 2 && i + 1 < lanes.size(); ++i) EXPECT_GE(std::abs(lanes[i + 1] - lanes[i]), 6.5f);
    // The first lane starts at the corner nearest the vehicle.
    float nearX = std::abs(c.from.x - c.area.minX) < std::abs(c.from.x - c.area.maxX) ? c.area.minX : c.area.maxX;
    float nearZ = std::abs(c.from.z - c.area.minZ) <= std::abs(c.from.z - c.area.maxZ) ? c.area.minZ : c.area.maxZ;
    EXPECT_LT(std::abs(points[0].x - nearX), c.width);
    EXPECT_LT(std::abs(points[0].z - nearZ), 7);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldRowsTest,
                         ::testing::Values(RowsCase{"Ploughing", {19.5f, 49.5f, 19.5f, 59.5f}, 4, {21, 0, 67}},
                                           RowsCase{"Seeding", {19.5f, 40.5f, 19.5f, 39.5f}, 4, {21, 0, 47}},
                                           RowsCase{"FromTheFarCorner", {0, 21, 0, 20}, 4, {25, 0, -5}},
                                           RowsCase{"NarrowStrip", {0, 3, 0, 20}, 4, {0, 0, -5}},
                                           RowsCase{"WideCutter", {0, 40, 0, 10}, 6, {-3, 0, 12}}),
                         testing::CaseName());

TEST(PathPursuit, AimsAheadAlongTheLineAndCountsTheEnd) {
    PathPursuit pursuit({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 4);
    // The vehicle is level with z 2 on the line, and 4 metres further is z 6. From z 8 the corner
    // uses up 2 metres and the other 2 run along x.
    Vector3 aim = pursuit.Aim({1, 0, 2});
    EXPECT_NEAR(aim.x, 0, 1e-4);
    EXPECT_NEAR(aim.z, 6, 1e-4);
    // Near the corner the aim runs on into the next segment.
    aim = pursuit.Aim({0, 0, 8});
    EXPECT_NEAR(aim.x, 2, 1e-4);
    EXPECT_NEAR(aim.z, 10, 1e-4);
    EXPECT_FALSE(pursuit.Done({5, 0, 10}));
    // Five metres short of the end is not done; half a metre short is.
    pursuit.Aim({9.5f, 0, 10});
    EXPECT_TRUE(pursuit.Done({9.5f, 0, 10}));
}

TEST(PursuitSteer, TurnsTowardsTheAimWithinFullLock) {
    Vector3 forward{0, 0, 1};
    EXPECT_NEAR(PursuitSteer({0, 0, 0}, forward, {0, 0, 5}, 2.4f, 35), 0, 1e-5);
    EXPECT_GT(PursuitSteer({0, 0, 0}, forward, {2, 0, 5}, 2.4f, 35), 0);
    EXPECT_LT(PursuitSteer({0, 0, 0}, forward, {-2, 0, 5}, 2.4f, 35), 0);
    // An aim behind the vehicle is held to exactly 1, full lock.
    EXPECT_FLOAT_EQ(PursuitSteer({0, 0, 0}, forward, {1, 0, -0.5f}, 2.4f, 35), 1);
}

}  // namespace
}  // namespace furrow
