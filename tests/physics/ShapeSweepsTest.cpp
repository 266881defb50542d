#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/physics/ShapeSweeps.h"

namespace furrow::testing {
namespace {

std::string Describe(const btVector3& p, const btVector3& d, const btVector3& half, btScalar radius) {
    auto v = [](const btVector3& x) {
        return "(" + std::to_string(x.x()) + ", " + std::to_string(x.y()) + ", " + std::to_string(x.z()) + ")";
    };
    return "from " + v(p) + " by " + v(d) + " against " + v(half) + " radius " + std::to_string(radius);
}

// The quick sweep gives what the pieces give: the same hit or miss, the
// same entry and normal (where a face meets an edge's rounding the edge's
// normal, taken a rounding error from the seam, leans by about the square
// root of that error; a wrong face or edge would be off by far more).
void ExpectSameAsByParts(const btVector3& p, const btVector3& d, const btVector3& half, btScalar radius) {
    std::optional<LocalHit> quick = SweepBox(p, d, half, radius);
    std::optional<LocalHit> parts = SweepBoxByParts(p, d, half, radius);
    ASSERT_EQ(quick.has_value(), parts.has_value()) << Describe(p, d, half, radius);
    if (!quick) return;
    EXPECT_NEAR(quick->t, parts->t, 1e-5f) << Describe(p, d, half, radius);
    EXPECT_NEAR(quick->normal.distance(parts->normal), 0, 0.02f) << Describe(p, d, half, radius);
}

// A 2 × 1 × 4 box and a ball of 0.35: onto a face, along a face just
// clear of it and just touching it, in at an edge, at a corner, from
// beside an edge within the square box but clear of the rounded one, from
// inside, stopping short and parallel to a face.
TEST(ShapeSweeps, TheQuickSweepMeetsABoxWhereItsPiecesDo) {
    const btVector3 half(1, 0.5f, 2);
    const btScalar r = 0.35f;
    struct Case {
        const char* name;
        btVector3 from, by;
    };
    for (const Case& c : std::vector<Case>{
             {"straight down onto the top", {0.2f, 3, -1}, {0, -4, 0}},
             {"slanting onto the top", {-2, 3, 1}, {2.5f, -4, -0.5f}},
             {"onto a side", {5, 0, 0.3f}, {-6, 0.1f, 0}},
             {"along the top, just clear", {-3, 0.5f + r + 0.001f, 0}, {6, 0, 0}},
             {"along the top, just touching", {-3, 0.5f + r - 0.001f, 0}, {6, 0, 0}},
             {"down past the side, just clear", {1 + r + 0.001f, 3, 0}, {0, -6, 0}},
             {"down onto the top edge", {1 + 0.2f, 3, 0}, {0, -6, 0}},
             {"down onto a corner", {1.2f, 3, 2.2f}, {0, -6, 0}},
             {"diagonally into a corner", {3, 3, 4}, {-3, -3, -3}},
             {"diagonally past a corner", {3, 3, 4.5f}, {-3, -3, 0.2f}},
             {"from beside an edge, clear of it", {1.3f, 0.8f, 0}, {0, -2, 0}},
             {"from beside an edge, away from it", {1.3f, 0.8f, 0}, {1, 1, 0}},
             {"from inside", {0, 0, 0}, {0, -3, 0}},
             {"from within the radius of the top", {0, 0.6f, 0}, {0, 3, 0}},
             {"stopping short of the top", {0, 3, 0}, {0, -2, 0}},
             {"parallel to a side, beside it", {1 + r + 0.2f, 0, -5}, {0, 0, 10}},
             {"parallel to a side, within reach", {1 + r - 0.2f, 0, -5}, {0, 0, 10}},
             {"away from the box", {0, 3, 0}, {0, 4, 0}},
         }) {
        SCOPED_TRACE(c.name);
        ExpectSameAsByParts(c.from, c.by, half, r);
    }
}

// Sweeps from all round, many grazing an edge or a corner, against boxes
// from a flat slab to a field-sized one.
TEST(ShapeSweeps, TheQuickSweepMeetsABoxWhereItsPiecesDoFromAllRound) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto vector = [&](float scale) { return btVector3(unit(random), unit(random), unit(random)) * scale; };
    for (const btVector3& half : {btVector3(1, 0.5f, 2), btVector3(0.2f, 0.05f, 0.2f), btVector3(2000, 0.5f, 2000)}) {
        for (btScalar radius : {btScalar(0.05f), btScalar(0.35f), btScalar(1.5f)}) {
            const btVector3 reach = half + btVector3(radius, radius, radius);
            for (int i = 0; i < 4000; ++i) {
                // Aim at a point near the rounded box's surface, often an edge or corner.
                btVector3 target = vector(1) * reach * 1.1f;
                btVector3 from = target + vector(3 * (radius + 1));
                btVector3 by = (target - from) * (1 + unit(random));
                ExpectSameAsByParts(from, by, half, radius);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

}  // namespace
}  // namespace furrow::testing
