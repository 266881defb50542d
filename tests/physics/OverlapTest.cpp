#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <random>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/StaticTriggerIndex.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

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

class VolumeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(VolumeOverlap, CountsOnlyOverlapsDeeperThanTheTolerance) {
    const OverlapCase& c = GetParam();
    OverlapVolume a = PlaceVolume(c.a, c.aAt, {});
    OverlapVolume b = PlaceVolume(c.b, c.bAt, Quaternion::Euler(c.bTurn));
    EXPECT_EQ(VolumesOverlap(a, b, 0.01f), c.overlap);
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

struct DepthResult : btDiscreteCollisionDetectorInterface::Result {
    float deepest = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        deepest = std::max(deepest, static_cast<float>(-depth));
    }
};

// Random pairs of turned boxes, against Bullet's own box-box test: the two
// agree wherever Bullet's depth is clear of the tolerance.
TEST(VolumeOverlap, AgreesWithBulletsBoxTest) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.1f, 2), place(-2, 2), angle(0, 360);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        Vector3 ha{size(random), size(random), size(random)}, hb{size(random), size(random), size(random)};
        Quaternion ra = Quaternion::Euler({angle(random), angle(random), angle(random)});
        Quaternion rb = Quaternion::Euler({angle(random), angle(random), angle(random)});
        Vector3 pb{place(random), place(random), place(random)};
        btBoxShape boxA(ToBullet(ha)), boxB(ToBullet(hb));
        btBoxBoxDetector detector(&boxA, &boxB);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = ToBullet(Vector3{}, ra);
        input.m_transformB = ToBullet(pb, rb);
        DepthResult result;
        detector.getClosestPoints(input, result, nullptr);
        if (std::abs(result.deepest - 0.01f) < 0.005f) continue;
        bool ours = VolumesOverlap(PlaceVolume(Box(ha), {}, ra), PlaceVolume(Box(hb), pb, rb), 0.01f);
        EXPECT_EQ(ours, result.deepest > 0.01f) << "case " << i << ", Bullet's depth " << result.deepest;
        ++compared;
    }
    EXPECT_GT(compared, 1900);
}

TEST(StaticTriggerIndex, FindsEachOverlappingEntryOnceAsTheyMove) {
    StaticTriggerIndex index(2);
    // A volume that keeps its neighbourhood between queries must find what
    // a fresh query finds, whatever moved in between.
    StaticTriggerIndex::Neighbourhood kept;
    auto query = [&](Vector3 min, Vector3 max) {
        std::vector<ColliderSlot*> fresh, throughKept;
        index.Query(min, max, [&](ColliderSlot* slot) { fresh.push_back(slot); });
        index.Query(min, max, kept, [&](ColliderSlot* slot) { throughKept.push_back(slot); });
        std::sort(fresh.begin(), fresh.end());
        std::sort(throughKept.begin(), throughKept.end());
        EXPECT_EQ(fresh, throughKept);
        return fresh;
    };
    auto* a = reinterpret_cast<ColliderSlot*>(0x10);
    auto* b = reinterpret_cast<ColliderSlot*>(0x20);
    auto* field = reinterpret_cast<ColliderSlot*>(0x30);
    int32_t ea = index.Insert(a, {0, 0, 0}, {3.5f, 1, 3.5f});  // four cells
    int32_t eb = index.Insert(b, {10, 0, 10}, {11, 1, 11});
    index.Insert(field, {-50, 0, -50}, {50, 1, 50});  // far larger than a cell
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, field}));
    EXPECT_EQ(query({1, 5, 1}, {3, 6, 3}), std::vector<ColliderSlot*>{}) << "above them all";
    index.Move(eb, {1, 0, 1}, {2, 1, 2});
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, b, field}));
    index.Move(eb, {1, 3, 1}, {2, 4, 2});  // the same cells, above the query
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, field}));
    index.Move(eb, {1, 0, 1}, {2, 1, 2});
    EXPECT_EQ(query({1.5f, 0, 1.5f}, {3, 1, 3}), (std::vector<ColliderSlot*>{a, b, field})) << "the same cells";
    index.Remove(ea);
    EXPECT_EQ(query({1, 0, 1}, {3, 1, 3}), (std::vector<ColliderSlot*>{b, field}));
    EXPECT_EQ(index.Size(), 2u);
    EXPECT_EQ(query({-1000, 0, -1000}, {1000, 1, 1000}), (std::vector<ColliderSlot*>{b, field})) << "a wide query";
}

}  // namespace
}  // namespace furrow::testing
