#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsProbe.h"
#include "../CaseName.h"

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
void PrintTo(const CastCase& c, std::ostream* out) { *out << c.name; }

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
    CaseName());

// A ball meets an edge where it first touches it, not where its centre
// passes over the collider: beside the lid (its edge at x 5.5, y 1.2) and
// on the flat lid.
TEST(CastHits, ABallTouchesAnEdgeWithinItsRadius) {
    struct Case {
        float x;
        float distance, normalY;
    };
    for (const Case& c : std::vector<Case>{{5.2f, 1.5f, 1}, {5.7f, 3 - 1.2f - std::sqrt(0.05f), std::sqrt(0.05f) / 0.3f}}) {
        CastScene s;
        std::optional<RaycastHit> hit = s.physics().SphereCast({c.x, 3, 0}, 0.3f, {0, -1, 0}, 5);
        ASSERT_TRUE(hit) << c.x;
        EXPECT_EQ(&hit->collider->Object(), s.lid) << c.x;
        EXPECT_NEAR(hit->distance, c.distance, 0.03f) << c.x;
        EXPECT_NEAR(hit->point.y, 1.2f, 0.03f) << c.x;
        EXPECT_NEAR(hit->normal.y, c.normalY, 0.05f) << c.x;
    }
}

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

// A 4 km ground box, a sphere and a capsule: rays meet each exactly, far
// out on the field as near its middle.
TEST(CastHits, MeetAFieldSizedGroundAndEveryShapeExactly) {
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(ObjectAt("Ground", {0, -0.5f, 0}));
    AddBox(*roots.back(), {4000, 1, 4000});
    roots.push_back(ObjectAt("Ball", {0, 2, 50}));
    roots.back()->AddComponent<SphereCollider>().SetRadius(0.5f);
    roots.push_back(ObjectAt("Post", {0, 2, 60}));
    auto& post = roots.back()->AddComponent<CapsuleCollider>();
    post.SetRadius(0.25f);
    post.SetHeight(2);
    post.SetDirection(0);  // lying along x
    ActivatePhysicsScene(engine, std::move(roots));
    Physics& physics = engine.Module<Physics>();
    for (float x : {0.0f, 12.0f, 100.0f, 300.0f, 1000.0f, 1999.0f}) {
        std::optional<RaycastHit> hit = physics.Raycast({x, 0.75f, 1.3f}, {0, -1, 0}, 1);
        ASSERT_TRUE(hit) << "x " << x;
        EXPECT_NEAR(hit->distance, 0.75f, 1e-5) << "x " << x;
    }
    std::optional<RaycastHit> ball = physics.Raycast({0, 5, 50}, {0, -1, 0});
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->collider->Object().Name(), "Ball");
    EXPECT_NEAR(ball->distance, 2.5f, 1e-5);
    // Down onto the capsule's round end and onto its side.
    std::optional<RaycastHit> end = physics.Raycast({0.75f + 0.25f * 0.6f, 5, 60}, {0, -1, 0});
    ASSERT_TRUE(end);
    EXPECT_EQ(end->collider->Object().Name(), "Post");
    EXPECT_NEAR(end->point.y, 2 + 0.25f * 0.8f, 1e-4);
    EXPECT_NEAR(end->normal.x, 0.6f, 1e-4);
    std::optional<RaycastHit> side = physics.Raycast({0.2f, 2, 58}, {0, 0, 1});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 1.75f, 1e-5);
    EXPECT_NEAR(side->normal.z, -1, 1e-5);
    // From inside the ball and the capsule the ray passes them.
    std::optional<RaycastHit> fromBall = physics.Raycast({0, 2, 50}, {0, -1, 0});
    ASSERT_TRUE(fromBall);
    EXPECT_EQ(fromBall->collider->Object().Name(), "Ground");
    std::optional<RaycastHit> fromPost = physics.Raycast({0.5f, 2, 60}, {0, 0, 1}, 5);
    EXPECT_FALSE(fromPost);
}

}  // namespace
}  // namespace furrow::testing
