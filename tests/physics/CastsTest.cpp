#include <gtest/gtest.h>

#include "PhysicsProbe.h"

namespace furrow::testing {
namespace {

// Ground with its top at y 0, a trigger volume at z 5 and a kinematic crate
// at x 5 standing on the ground, with a lid as a child collider on top.
struct CastScene {
    Engine engine;
    SceneObject* ground;
    SceneObject* crate;
    SceneObject* lid;

    CastScene() {
        auto groundObject = ObjectAt("Ground", {0, -0.5f, 0});
        AddBox(*groundObject, {40, 1, 40});
        auto trigger = ObjectAt("Trigger", {0, 1, 5});
        AddBox(*trigger, {2, 2, 2}, true);
        auto crateObject = ObjectAt("Crate", {5, 0.5f, 0});
        AddBody(*crateObject, true);
        AddBox(*crateObject, {1, 1, 1});
        SceneObject& lidObject = crateObject->CreateChild("Lid");
        lidObject.GetTransform().SetLocalPosition({0, 0.6f, 0});
        AddBox(lidObject, {1, 0.2f, 1});
        ground = groundObject.get();
        crate = crateObject.get();
        lid = &lidObject;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(groundObject));
        roots.push_back(std::move(trigger));
        roots.push_back(std::move(crateObject));
        ActivatePhysicsScene(engine, std::move(roots));
        engine.RunFrame();
    }
    Physics& physics() { return engine.Module<Physics>(); }
};

struct CastCase {
    const char* name;
    std::function<std::optional<RaycastHit>(Physics&)> cast;
    const char* hitObject;  // nullptr: a miss
    float distance;
    float pointY;
};

class Casts : public ::testing::TestWithParam<CastCase> {};

TEST_P(Casts, HitTheFirstSolidColliderOrMiss) {
    CastScene s;
    const CastCase& c = GetParam();
    std::optional<RaycastHit> hit = c.cast(s.physics());
    if (!c.hitObject) {
        EXPECT_FALSE(hit) << "hit " << hit->collider->Object().Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), c.hitObject);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    EXPECT_NEAR(hit->point.y, c.pointY, 1e-3);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Casts,
    ::testing::Values(
        CastCase{"RayDownOntoTheGround", [](Physics& p) { return p.Raycast({0, 5, 0}, {0, -1, 0}); }, "Ground", 5, 0},
        CastCase{"RayUpMisses", [](Physics& p) { return p.Raycast({0, 5, 0}, {0, 1, 0}); }, nullptr, 0, 0},
        CastCase{"RayShorterThanTheWayMisses", [](Physics& p) { return p.Raycast({0, 5, 0}, {0, -1, 0}, 4.9f); },
                 nullptr, 0, 0},
        CastCase{"RayThroughATriggerMisses", [](Physics& p) { return p.Raycast({0, 1, -2}, {0, 0, 1}, 10); },
                 nullptr, 0, 0},
        CastCase{"RayDownOntoABodysChildCollider", [](Physics& p) { return p.Raycast({5, 5, 0}, {0, -1, 0}); },
                 "Lid", 3.8f, 1.2f},
        CastCase{"RayFromInsideAColliderPassesIt", [](Physics& p) { return p.Raycast({0, -0.25f, 0}, {0, -1, 0}); },
                 nullptr, 0, 0},
        CastCase{"LineAcrossTheGround", [](Physics& p) { return p.Linecast({0, 5, 0}, {0, -1, 0}); }, "Ground", 5, 0},
        CastCase{"LineEndingAboveTheGroundMisses", [](Physics& p) { return p.Linecast({0, 5, 0}, {0, 1, 0}); },
                 nullptr, 0, 0},
        CastCase{"SphereDownOntoTheGround",
                 [](Physics& p) { return p.SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 5); }, "Ground", 2.5f, 0},
        CastCase{"SphereFallingShortMisses",
                 [](Physics& p) { return p.SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 2.4f); }, nullptr, 0, 0},
        // Started inside the crate, the sphere passes it and meets the ground.
        CastCase{"SphereFromInsideABodyPassesIt",
                 [](Physics& p) { return p.SphereCast({5, 0.5f, 0}, 0.3f, {0, -1, 0}, 2); }, "Ground", 0.2f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CastHits, NameTheBodyOfTheColliderHit) {
    CastScene s;
    std::optional<RaycastHit> onLid = s.physics().Raycast({5, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(onLid);
    EXPECT_EQ(onLid->rigidbody, s.crate->GetComponent<Rigidbody>());
    std::optional<RaycastHit> onGround = s.physics().Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(onGround);
    EXPECT_EQ(onGround->rigidbody, nullptr);
}

// With automatic synchronisation casts see a collider moved a moment ago;
// without it they see the world of the last step until the next one.
TEST(CastHits, SeeMovedCollidersAtOnceOnlyWithAutomaticSynchronisation) {
    for (bool autoSync : {true, false}) {
        CastScene s;
        RunSteps(s.engine, 1);
        s.engine.Settings().autoSyncTransforms = autoSync;
        s.lid->GetTransform().SetLocalPosition({0, 2.6f, 0});
        std::optional<RaycastHit> hit = s.physics().Raycast({5, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, autoSync ? 3.2f : 1.2f, 1e-3) << "autoSync " << autoSync;
        RunSteps(s.engine, 1);
        hit = s.physics().Raycast({5, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, 3.2f, 1e-3) << "after a step, autoSync " << autoSync;
    }
}

TEST(CastHits, SeeATeleportedBodyAtOnceWhateverTheSwitch) {
    CastScene s;
    s.engine.Settings().autoSyncTransforms = false;
    TeleportBody(*s.crate, {-5, 0.5f, 0}, {});
    std::optional<RaycastHit> hit = s.physics().Raycast({-5, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "Lid");
}

}  // namespace
}  // namespace furrow::testing
