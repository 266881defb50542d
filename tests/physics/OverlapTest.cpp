#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <random>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/StaticTriggerIndex.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// Takes half sizes, so 0.5 on each axis makes a 1 m cube.
ColliderGeometry Box(Vector3 half) {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    g.halfExtents = half;
    return g;
}

ColliderGeometry Sphere(float radius) {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    g.radius = radius;
    return g;
}

// The half height runs to the centre of a round end and leaves the radius out. In the case along
// x, the capsule at 1.7 reaches down to 1.7 - 1 - 0.25 = 0.45, just inside the sphere's 0.5.
ColliderGeometry Capsule(float radius, float halfHeight, int axis) {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    g.radius = radius;
    g.halfHeight = halfHeight;
    g.axis = axis;
    return g;
}

struct OverlapCase {
    const char* name;
    ColliderGeometry a;
    Vector3 aAt;
    ColliderGeometry b;
    Vector3 bAt;
    Vector3 bTurn;  // Euler degrees
    bool overlap;
};
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class VolumeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(VolumeOverlap, CountsOnlyOverlapsDeeperThanTheTolerance) {
    const OverlapCase& c = GetParam();
    OverlapVolume a = PlaceVolume(c.a, c.aAt, {});
    // Only the second volume is ever turned; the first stays square to the axes.
    OverlapVolume b = PlaceVolume(c.b, c.bAt, Quaternion::Euler(c.bTurn));
    EXPECT_EQ(VolumesOverlap(a, b, 0.01f), c.overlap);
    // Swapping the two must not change the answer, also when their shapes differ.
    EXPECT_EQ(VolumesOverlap(b, a, 0.01f), c.overlap) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, VolumeOverlap,
    ::testing::Values(
        OverlapCase{"BoxesFaceToFace", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {1, 0, 0}, {}, false},
        OverlapCase{"BoxesFiveMillimetresIn", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {0.995f, 0, 0}, {}, false},
        OverlapCase{"BoxesTwoCentimetresIn", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {0.98f, 0, 0}, {}, true},
        OverlapCase{"TurnedBoxCornerIn", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {1.1f, 0, 0}, {0, 45, 0}, true},
        OverlapCase{"TurnedBoxCornerClear", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {1.25f, 0, 0}, {0, 45, 0}, false},
        // Separated only along an edge-by-edge axis, not along any face.
        OverlapCase{"EdgesCrossedClear", Box({0.5f, 0.5f, 0.5f}), {}, Box({0.5f, 0.5f, 0.5f}), {1.05f, 1.05f, 0}, {45, 0, 45}, false},
        OverlapCase{"ThinPatchUnderAVolume", Box({2, 0.5f, 1}), {0, 0.5f, 0}, Box({0.5f, 0.05f, 0.5f}), {1.2f, 0.05f, 0}, {}, true},
        OverlapCase{"SpheresApart", Sphere(0.5f), {}, Sphere(0.5f), {1.0f, 0, 0}, {}, false},
        OverlapCase{"SpheresIn", Sphere(0.5f), {}, Sphere(0.5f), {0.97f, 0, 0}, {}, true},
        OverlapCase{"SphereOnABoxFace", Box({0.5f, 0.5f, 0.5f}), {}, Sphere(0.5f), {0, 1.0f, 0}, {}, false},
        OverlapCase{"SphereIntoABox", Box({0.5f, 0.5f, 0.5f}), {}, Sphere(0.5f), {0, 0.95f, 0}, {}, true},
        OverlapCase{"SphereInsideABox", Box({5, 5, 5}), {}, Sphere(0.5f), {1, 1, 1}, {}, true},
        OverlapCase{"CapsuleAlongXReachingIn", Sphere(0.5f), {}, Capsule(0.25f, 1, 0), {1.7f, 0, 0}, {}, true},
        OverlapCase{"CapsuleAlongYPassingBy", Sphere(0.5f), {}, Capsule(0.25f, 1, 1), {0.8f, 0, 0}, {}, false}),
    CaseName());

// Collects what Bullet's detector reports for one pair. It stays at 0 if no contact point comes,
// which reads as no overlap.
struct DepthResult : btDiscreteCollisionDetectorInterface::Result {
    float deepest = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        // Bullet hands over a signed distance that is negative when the shapes are inside each
        // other, so it is negated to get a depth. The detector may report several points, and the
        // deepest one decides.
        deepest = std::max(deepest, static_cast<float>(-depth));
    }
};

// Random pairs of turned boxes, against Bullet's own box-box test: the two
// agree wherever Bullet's depth is clear of the tolerance.
TEST(VolumeOverlap, AgreesWithBulletsBoxTest) {
    // The fixed seed gives the same sequence on each run, so a failing case number can be found
    // again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.1f, 2), place(-2, 2), angle(0, 360);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        Vector3 ha{size(random), size(random), size(random)}, hb{size(random), size(random), size(random)};
        Quaternion ra = Quaternion::Euler({angle(random), angle(random), angle(random)});
        Quaternion rb = Quaternion::Euler({angle(random), angle(random), angle(random)});
        Vector3 pb{place(random), place(random), place(random)};
        // Bullet's box shape takes half sizes too, so both tests are given the same boxes.
        btBoxShape boxA(ToBullet(ha)), boxB(ToBullet(hb));
        btBoxBoxDetector detector(&boxA, &boxB);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = ToBullet(Vector3{}, ra);
        input.m_transformB = ToBullet(pb, rb);
        DepthResult result;
        detector.getClosestPoints(input, result, nullptr);
        // Pairs whose depth lies between 0.005 and 0.015 are passed over, as small differences in
        // reckoning could tip them to either side of the tolerance.
        if (std::abs(result.deepest - 0.01f) < 0.005f) continue;
        bool ours = VolumesOverlap(PlaceVolume(Box(ha), {}, ra), PlaceVolume(Box(hb), pb, rb), 0.01f);
        EXPECT_EQ(ours, result.deepest > 0.01f) << "case " << i << ", Bullet's depth " << result.deepest;
        ++compared;
    }
    // Keeps the skipping above from hollowing out the test: no more than 99 of the 2000 pairs may
    // be passed over.
    EXPECT_GT(compared, 1900);
}

// The probe works out the volume's part of the box test once; it must give
// the general test's answer against square patches (the fast path), turned
// boxes and other shapes, including at the tolerance's edge.
TEST(VolumeOverlap, AProbeAnswersAsTheGeneralTest) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> size(0.05f, 2.5f), place(-3, 3), angle(0, 360), unit(0, 1);
    int squareCases = 0;
    for (int i = 0; i < 4000; ++i) {
        Quaternion turn = i % 4 == 0 ? Quaternion{} : Quaternion::Euler({angle(random), angle(random), angle(random)});
        ColliderGeometry shape = i % 7 == 0 ? Sphere(size(random)) : Box({size(random), size(random), size(random)});
        OverlapVolume a = PlaceVolume(shape, {place(random), place(random), place(random)}, turn);
        const OverlapProbe probe(a, 0.01f);
        for (int k = 0; k < 8; ++k) {
            Vector3 half{size(random), size(random), size(random)};
            Vector3 at{place(random), place(random), place(random)};
            if (k % 2 == 0) {
                // Faces a hair either side of touching along one axis of the world.
                float gap = (unit(random) - 0.5f) * 0.04f;
                at = a.center + Vector3{a.extents.x + half.x + gap, 0, 0};
            }
            Quaternion bTurn = k < 6 ? Quaternion{} : Quaternion::Euler({0, angle(random), 0});
            ColliderGeometry other = k == 7 ? Capsule(half.x, half.y, 1) : Box(half);
            OverlapVolume b = PlaceVolume(other, at, bTurn);
            squareCases += b.square && shape.shape == ColliderShape::Box;
            ASSERT_EQ(probe.Overlaps(b), VolumesOverlap(a, b, 0.01f)) << "case " << i << "." << k;
        }
    }
    EXPECT_GT(squareCases, 10000) << "most cases take the fast path";
}

// A volume turned only about the vertical meets square boxes through the
// faces of the box test alone, unless a face is at its very limit: the
// answers must be the general test's wherever the faces stand, right at
// each limit too, for boxes of very unlike sizes.
TEST(VolumeOverlap, AnUprightProbeAnswersAsTheGeneralTestAtEveryLimit) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> size(0.0001f, 3), angle(0, 360), unit(0, 1);
    std::uniform_int_distribution<int> axis(0, 5);
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        // Now and then a patch-thin box, or one much larger than the other.
        Vector3 ha{size(random), size(random), size(random)};
        if (i % 5 == 0) ha.y = 0.0052f;
        if (i % 11 == 0) ha = ha * 40;
        const float yaw = i % 9 == 0 ? 90.0f * static_cast<float>(i % 4) : angle(random);
        OverlapVolume a = PlaceVolume(Box(ha), {unit(random), 0.5f, unit(random)}, Quaternion::Euler({0, yaw, 0}));
        const OverlapProbe probe(a, 0.01f);
        for (int k = 0; k < 12; ++k) {
            Vector3 hb{size(random), size(random), size(random)};
            if (k % 3 == 0) hb = {0.5f, 0.05f, 0.5f};
            // The other box placed along one axis of either box, at the
            // limit of the tolerance give or take a few units in the last
            // place, a micrometre or a millimetre.
            const int along = axis(random);
            Vector3 direction = along < 3 ? a.axes[along] : (along == 3 ? Vector3::Right() : along == 4 ? Vector3::Up() : Vector3::Forward());
            float reachA = along < 3 ? (along == 0 ? ha.x : along == 1 ? ha.y : ha.z)
                                     : (along == 3 ? a.extents.x : along == 4 ? a.extents.y : a.extents.z);
            float reachB = std::abs(direction.x) * hb.x + std::abs(direction.y) * hb.y + std::abs(direction.z) * hb.z;
            const float nudges[] = {0, 1e-7f, -1e-7f, 1e-6f, -1e-6f, 1e-3f, -1e-3f};
            float limit = reachA + reachB - 0.01f + nudges[static_cast<size_t>(k) % 7];
            Vector3 side = Vector3{unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f} * 0.2f;
            OverlapVolume b = PlaceVolume(Box(hb), a.center + direction * limit + side * static_cast<float>(k % 2), Quaternion{});
            ASSERT_EQ(probe.Overlaps(b), VolumesOverlap(a, b, 0.01f)) << "case " << i << "." << k;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 36000);
}

// A volume tilted a little within a field's area, and a patch in the
// volume's corner: right at the edge of lying inside, and just past it,
// the probe answers as the general test.
TEST(VolumeOverlap, ABoxInsideTheOtherMeetsItAsTheGeneralTestSays) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> size(0.01f, 2), angle(0, 360), unit(0, 1);
    const float nudges[] = {0, 1e-6f, -1e-6f, 1e-3f, -1e-3f, 0.02f, -0.02f};
    for (int i = 0; i < 2000; ++i) {
        Quaternion turn = Quaternion::Euler({angle(random) * 0.05f, angle(random), angle(random) * 0.05f});
        Vector3 ha{size(random), size(random), size(random)};
        OverlapVolume a = PlaceVolume(Box(ha), {unit(random), unit(random), unit(random)}, turn);
        const OverlapProbe probe(a, 0.01f);
        for (float nudge : nudges) {
            // A field's area about the volume, its faces the volume's bounds and the tolerance away.
            Vector3 margin = Vector3{0.005f, 0.005f, 0.005f} + Vector3{1, 1, 1} * nudge;
            Vector3 lowSide{unit(random), unit(random), unit(random)};
            Vector3 min = a.boundsMin - margin - lowSide * 0.5f, max = a.boundsMax + margin;
            OverlapVolume area = PlaceVolume(Box((max - min) * 0.5f), (min + max) * 0.5f, Quaternion{});
            ASSERT_EQ(probe.Overlaps(area), VolumesOverlap(a, area, 0.01f)) << "area, case " << i << ", nudge " << nudge;
            // A patch in the volume's corner, square to the world.
            Vector3 hb = Vector3{ha.x, ha.y, ha.z} * 0.3f;
            Vector3 corner = a.center + a.axes[0] * (ha.x * 0.6f) - a.axes[1] * (ha.y * 0.6f) + a.axes[2] * (ha.z * 0.6f);
            OverlapVolume patch = PlaceVolume(Box(hb + Vector3{1, 1, 1} * nudge), corner, Quaternion{});
            ASSERT_EQ(probe.Overlaps(patch), VolumesOverlap(a, patch, 0.01f)) << "patch, case " << i << ", nudge " << nudge;
        }
    }
}

TEST(StaticTriggerIndex, FindsEachOverlappingEntryOnceAsTheyMove) {
    // The index is given cells of 2 m. They divide the ground along x and z, and height is
    // compared separately.
    StaticTriggerIndex index(2);
    // A volume that keeps its neighbourhood between queries must find what
    // a fresh query finds, whatever moved in between.
    StaticTriggerIndex::Neighbourhood kept;
    auto query = [&](Vector3 min, Vector3 max) {
        std::vector<ColliderSlot*> fresh, throughKept;
        index.Query(min, max, [&](ColliderSlot* slot) { fresh.push_back(slot); });
        index.Query(min, max, kept, [&](ColliderSlot* slot) { throughKept.push_back(slot); });
        // Sorted because the order of finding does not matter here. An entry found twice, say
        // through two of its cells, would still show up as a double.
        std::sort(fresh.begin(), fresh.end());
        std::sort(throughKept.begin(), throughKept.end());
        EXPECT_EQ(fresh, throughKept);
        return fresh;
    };
    // Made-up addresses that serve only as names to compare. Nothing may follow them, and their
    // rising values give the order of the expected lists.
    auto* a = reinterpret_cast<ColliderSlot*>(0x10);
    auto* b = reinterpret_cast<ColliderSlot*>(0x20);
    auto* field = reinterpret_cast<ColliderSlot*>(0x30);
    int32_t ea = index.Insert(a, {0, 0, 0}, {3.5f, 1, 3.5f});  // four cells
    int32_t eb = index.Insert(b, {10, 0, 10}, {11, 1, 11});
    index.Insert(field, {-50, 0, -50}, {50, 1, 50});  // far larger than a cell
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, field}));
    EXPECT_EQ(query({1, 5, 1}, {3, 6, 3}), std::vector<ColliderSlot*>{}) << "above them all";
    // The number handed out by Insert goes on naming the entry through each move.
    index.Move(eb, {1, 0, 1}, {2, 1, 2});
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, b, field}));
    // Only the height changes, so a search that went by cells alone, or a kept neighbourhood that
    // remembered old heights, would wrongly go on finding b.
    index.Move(eb, {1, 3, 1}, {2, 4, 2});  // the same cells, above the query
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, field}));
    index.Move(eb, {1, 0, 1}, {2, 1, 2});
    EXPECT_EQ(query({1.5f, 0, 1.5f}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, b, field})) << "the same cells";
    index.Remove(ea);
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{b, field}));
    EXPECT_EQ(index.Size(), 2u);
    // The area spans 1000 cells each way, and each entry must still come up just once.
    EXPECT_EQ(query({-1000, 0, -1000}, {1000, 1, 1000}), (std::vector<ColliderSlot*>{b, field})) << "a wide query";
}

TEST(StaticTriggerIndex, AVolumeWalkingOverTheGridIsFoundWhereverItIs) {
    StaticTriggerIndex index(2);
    auto* walker = reinterpret_cast<ColliderSlot*>(0x10);
    auto* post = reinterpret_cast<ColliderSlot*>(0x20);
    Vector3 half{1, 1, 1};
    Vector3 at{-3, 0, -3};
    // The walker is moved throughout under this one entry number; the post stands still, so that
    // the grid holds a neighbour to walk past.
    int32_t entry = index.Insert(walker, at - half, at + half);
    index.Insert(post, {0.5f, 0, 0.5f}, {1, 1, 1});
    // The expected answer, from the boxes alone and without a grid. Boxes that only touch count as
    // meeting.
    auto overlaps = [](Vector3 aMin, Vector3 aMax, Vector3 bMin, Vector3 bMax) {
        return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
               bMin.z <= aMax.z;
    };
    // Straight legs, a diagonal and a spell grown far beyond a cell (kept
    // in the short list) and back: after every step, small probes all round
    // must meet the walker exactly where its box is.
    struct Leg {
        Vector3 step;
        int steps;
        Vector3 half;
    };
    const Leg legs[] = {{{0.3f, 0, 0}, 20, {1, 1, 1}},  {{0, 0, 0.45f}, 15, {1, 1, 1}},
                        {{-0.35f, 0, -0.35f}, 12, {1.5f, 1, 0.5f}}, {{0.5f, 0, 0}, 4, {6, 1, 6}},
                        {{-0.25f, 0, 0.25f}, 8, {0.5f, 1, 0.5f}}};
    for (const Leg& leg : legs) {
        for (int i = 0; i < leg.steps; ++i) {
            at = at + leg.step;
            // The new size comes in with the first step of a leg, so place and size change in a
            // single move.
            half = leg.half;
            index.Move(entry, at - half, at + half);
            // The probes are 0.5 wide and 0.75 apart, 27 each way, and cover cells the walker has
            // left as well as those it is in.
            for (float x = -10; x <= 10; x += 0.75f) {
                for (float z = -10; z <= 10; z += 0.75f) {
                    Vector3 min{x, 0, z}, max{x + 0.5f, 1, z + 0.5f};
                    bool found = false;
                    // The post may turn up too and is passed over; only the walker matters here.
                    index.Query(min, max, [&](ColliderSlot* slot) { found = found || slot == walker; });
                    // Both sides use the very same corner values, so even a box that just touches
                    // can be compared exactly.
                    ASSERT_EQ(found, overlaps(min, max, at - half, at + half))
                        << "probe at " << x << ", " << z << " with the walker at " << at.x << ", " << at.z;
                }
            }
        }
    }
    index.Remove(entry);
    std::vector<ColliderSlot*> left;
    // After the walk nothing of the walker may be left in any cell, so the wide query finds only
    // the post.
    index.Query({-1000, 0, -1000}, {1000, 1, 1000}, [&](ColliderSlot* slot) { left.push_back(slot); });
    EXPECT_EQ(left, std::vector<ColliderSlot*>{post});
}

}  // namespace
}  // namespace furrow::testing
