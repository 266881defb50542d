/*
 * Checks how rigid bodies and colliders behave over physics steps: falling, kinematic moves,
 * friction, drag, sleeping, triggers and faults in their settings. A test fills a World with
 * objects, starts it once and then alternates changes with RunSteps, because poses, velocities and
 * trigger events are read after a step has taken the change in. A step lasts 0.02 s, so 50 steps
 * make one second, and the distances and speeds expected below follow from that. Trigger tests
 * compare the whole log, so an extra event fails them as surely as a lacking one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsProbe.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The box is 1 m high and centred at -0.5, which puts its top at y = 0: a crate of 1 m placed at y
// = 0.5 starts just touching it. It has no body, so it stays put as a static solid.
std::unique_ptr<SceneObject> Ground() {
    auto ground = ObjectAt("Ground", {0, -0.5f, 0});
    AddBox(*ground, {200, 1, 200});
    return ground;
}

// Start hands the roots over and can be called once, after the last Add. References returned by
// Add stay good across it, because moving a unique_ptr does not move the object it owns.
struct World {
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    SceneObject& Add(std::unique_ptr<SceneObject> object) {
        roots.push_back(std::move(object));
        return *roots.back();
    }
    void Start() { ActivatePhysicsScene(engine, std::move(roots)); }
};

TEST(Bodies, AKinematicBodyHoldsItsPoseUnderGravity) {
    World w;
    SceneObject& crate = w.Add(ObjectAt("Crate", {0, 3, 0}));
    AddBody(crate, true);
    AddBox(crate, {1, 1, 1});
    w.Start();
    RunSteps(w.engine, 100);
    // Position and velocity are compared exactly: a kinematic body must not drift by even a
    // rounding error.
    EXPECT_EQ(crate.GetTransform().Position(), (Vector3{0, 3, 0}));
    EXPECT_EQ(crate.GetComponent<Rigidbody>()->Velocity(), Vector3{});
}

TEST(Bodies, FallOnlyWithGravity) {
    for (bool gravity : {true, false}) {
        World w;
        SceneObject& crate = w.Add(ObjectAt("Crate", {0, 10, 0}));
        AddBody(crate, false, gravity);
        AddBox(crate, {1, 1, 1});
        w.Start();
        RunSteps(w.engine, 50);
        // One second of free fall from rest covers g/2 metres.
        float fallen = 10 - crate.GetTransform().Position().y;
        // The exact fall is 4.905 m. Summing it in steps can differ a little, for instance 9.81 x
        // 0.02² x 1275 = 5.0 m when the velocity is raised before each move, and the tolerance
        // leaves room for that.
        EXPECT_NEAR(fallen, gravity ? 9.81f / 2 : 0, 0.15f) << "gravity " << gravity;
    }
}

TEST(Bodies, SwitchingKinematicOnStopsTheBodyWhereItIs) {
    World w;
    SceneObject& crate = w.Add(ObjectAt("Crate", {0, 10, 0}));
    Rigidbody& body = AddBody(crate, false);
    AddBox(crate, {1, 1, 1});
    w.Start();
    // Half a second of falling gives the body a speed of about 4.9 m/s, so there is a real motion
    // for the switch to stop.
    RunSteps(w.engine, 25);
    body.SetKinematic(true);
    Vector3 held = crate.GetTransform().Position();
    RunSteps(w.engine, 25);
    EXPECT_EQ(crate.GetTransform().Position(), held);
    EXPECT_EQ(body.Velocity(), Vector3{});
}

// Moved by MovePosition a kinematic body carries the velocity of the move
// (and pushes what it meets); placed by its transform it has none.
TEST(Bodies, AKinematicMoveHasTheVelocityOfTheMove) {
    World w;
    SceneObject& cart = w.Add(ObjectAt("Cart", {}));
    Rigidbody& body = AddBody(cart, true);
    AddBox(cart, {1, 1, 1});
    w.Start();
    RunSteps(w.engine, 1);
    body.MovePosition({0.1f, 0, 0});
    RunSteps(w.engine, 1);
    // 0.1 m in one step of 0.02 s is 5 m/s.
    EXPECT_NEAR(body.Velocity().x, 5, 1e-3);
    EXPECT_NEAR(cart.GetTransform().Position().x, 0.1f, 1e-6);
    // Were this jump of 4.9 m taken for a move, the body would report 245 m/s for the step.
    cart.GetTransform().SetPosition({5, 0, 0});
    RunSteps(w.engine, 1);
    EXPECT_EQ(body.Velocity(), Vector3{});
}

// With no dynamic body about, the world skips the parts of its step that
// only move dynamic bodies: kinematic moves still carry the same velocities,
// to the bit, as in a world where a dynamic body makes it step in full.
TEST(Bodies, KinematicMovesAreTheSameWithOrWithoutADynamicBodyAbout) {
    // One step's outcome, kept for each run so that the two can be compared step by step.
    struct Seen {
        Vector3 position, velocity, angularVelocity;
        Quaternion rotation;
    };
    auto run = [](bool dynamicAbout) {
        World w;
        SceneObject& cart = w.Add(ObjectAt("Cart", {}));
        Rigidbody& body = AddBody(cart, true);
        AddBox(cart, {1, 1, 1}, true);
        if (dynamicAbout) {
            // At 500 m from the cart the crate can't touch it; its presence alone makes the world
            // step in full.
            SceneObject& crate = w.Add(ObjectAt("Crate", {500, 10, 0}));
            AddBody(crate, false);
            AddBox(crate, {1, 1, 1});
        }
        w.Start();
        std::vector<Seen> seen;
        for (int i = 1; i <= 20; ++i) {
            // The x target advances evenly, for 5 m/s, while the z target grows with the square:
            // step i covers 0.02 (2i - 1) m, so the z speed is 2i - 1 m/s and differs at each
            // step.
            body.MovePosition({0.1f * static_cast<float>(i), 0, 0.02f * static_cast<float>(i * i)});
            // Turning on every third step only mixes steps with a rotation target and steps
            // without one, so the angular velocity is compared both while turning and after it.
            if (i % 3 == 0) body.MoveRotation(Quaternion::Euler({0, 7.0f * static_cast<float>(i), 0}));
            RunSteps(w.engine, 1);
            seen.push_back({cart.GetTransform().Position(), body.Velocity(), body.AngularVelocity(),
                            cart.GetTransform().Rotation()});
        }
        return seen;
    };
    std::vector<Seen> alone = run(false), withDynamic = run(true);
    // The loop below indexes both lists by the length of the first, so a difference in length has
    // to end the test here.
    ASSERT_EQ(alone.size(), withDynamic.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].position, withDynamic[i].position) << "step " << i;
        EXPECT_EQ(alone[i].velocity, withDynamic[i].velocity) << "step " << i;
        EXPECT_EQ(alone[i].angularVelocity, withDynamic[i].angularVelocity) << "step " << i;
        EXPECT_EQ(alone[i].rotation, withDynamic[i].rotation) << "step " << i;
    }
    // Two runs in which nothing moved would also agree, so this checks that the cart really
    // travelled at 5 m/s.
    EXPECT_NEAR(alone.back().velocity.x, 5, 1e-3);
}

// A transform moved from outside takes the body along with zero velocity.
TEST(Bodies, AMovedTransformTeleportsTheBody) {
    World w;
    SceneObject& crate = w.Add(ObjectAt("Crate", {0, 10, 0}));
    // Without gravity the set velocity is the body's sole motion, so five steps at 5 m/s take it
    // 0.5 m along x, past the 0.4 checked below.
    Rigidbody& body = AddBody(crate, false, false);
    AddBox(crate, {1, 1, 1});
    body.SetVelocity({5, 0, 0});
    w.Start();
    RunSteps(w.engine, 5);
    EXPECT_GT(crate.GetTransform().Position().x, 0.4f);
    crate.GetTransform().SetPose({-20, 4, 3}, Quaternion::Euler({0, 90, 0}));
    // Had the velocity survived the jump, these five steps would carry the body another 0.5 m, far
    // beyond the tolerance of 1e-4.
    RunSteps(w.engine, 5);
    EXPECT_EQ(body.Velocity(), Vector3{});
    Vector3 at = crate.GetTransform().Position();
    EXPECT_NEAR(at.x, -20, 1e-4);
    EXPECT_NEAR(at.y, 4, 1e-4);
    EXPECT_NEAR(at.z, 3, 1e-4);
}

TEST(Bodies, FrozenRotationStaysUprightOnAnEdge) {
    for (bool frozen : {true, false}) {
        World w;
        w.Add(Ground());
        SceneObject& plank = w.Add(ObjectAt("Plank", {0, 2, 0}));
        // Tilted by 30 degrees, the plank meets the ground with its lower edge first, and that
        // contact tries to turn it flat.
        plank.GetTransform().SetRotation(Quaternion::Euler({0, 0, 30}));
        AddBody(plank, false).SetFreezeRotation(frozen);
        AddBox(plank, {2, 0.2f, 0.5f});
        w.Start();
        // Three seconds leave time for the drop, which takes a little over half a second, and for
        // the free plank to tip over.
        RunSteps(w.engine, 150);
        float roll = plank.GetTransform().Rotation().EulerAngles().z;
        // One check serves both cases: the roll must still be 30 degrees when rotation is frozen,
        // and must have changed when it is not.
        EXPECT_EQ(std::abs(roll - 30) < 0.01f, frozen) << "frozen " << frozen << ", roll " << roll;
    }
}

// A crate pushed along the ground at 5 m/s stops after v² / (2 μ g), μ being
// the mean of its material's friction and the ground's (0.6).
TEST(Bodies, FrictionOfTheMaterialSlowsASlidingBody) {
    for (float friction : {0.0f, 1.0f}) {
        World w;
        w.Add(Ground());
        SceneObject& crate = w.Add(ObjectAt("Crate", {0, 0.5f, 0}));
        AddBody(crate, false).SetVelocity({5, 0, 0});
        auto& box = AddBox(crate, {1, 1, 1});
        // Both coefficients get the same value, so the result does not depend on which of them
        // applies while the crate slides.
        box.SetDynamicFriction(friction);
        box.SetStaticFriction(friction);
        w.Start();
        RunSteps(w.engine, 150);
        // Friction 0 gives a mean of 0.3 and a slide of 25 / (0.6 x 9.81) = 4.25 m; friction 1
        // gives 0.8 and 1.59 m. The longer slide ends after about 1.7 s, well within the 3 s that
        // were run.
        float mu = (friction + 0.6f) / 2;
        EXPECT_NEAR(crate.GetTransform().Position().x, 25 / (2 * mu * 9.81f), 0.15f) << "friction " << friction;
    }
}

// Drag slows what moves as any force would, but unlike a push it does not
// wake a body at rest, so resistances applied every step let it sleep.
TEST(Bodies, DragSlowsAMovingBodyAndLeavesASleepingOneAsleep) {
    {
        World w;
        SceneObject& crate = w.Add(ObjectAt("Crate", {0, 0, 0}));
        // Gravity is off and there is no ground, so the drag alone changes the speed.
        Rigidbody& body = AddBody(crate, false, false, 2);
        AddBox(crate, {1, 1, 1});
        body.SetVelocity({5, 0, 0});
        w.Start();
        for (int i = 0; i < 50; ++i) {
            // The drag is given again before each step, so that it acts over the whole second: 4 N
            // on 2 kg take off 2 m/s and leave 3.
            body.AddDrag({-4, 0, 0});
            RunSteps(w.engine, 1);
        }
        EXPECT_NEAR(body.Velocity().x, 5 - 4.0f / 2 * 1, 1e-3f) << "a second of 4 N on 2 kg";
    }
    {
        World w;
        w.Add(Ground());
        SceneObject& crate = w.Add(ObjectAt("Crate", {0, 0.5f, 0}));
        Rigidbody& body = AddBody(crate, false);
        AddBox(crate, {1, 1, 1});
        w.Start();
        RunSteps(w.engine, 200);
        // The rest of this block means nothing unless the crate has fallen asleep, hence an
        // assertion that ends the test.
        ASSERT_TRUE(body.IsSleeping());
        for (int i = 0; i < 50; ++i) {
            body.AddDrag({-1, 0, 0});
            RunSteps(w.engine, 1);
        }
        EXPECT_TRUE(body.IsSleeping()) << "drag alone";
        // The push has the same size and direction as the drag, so the difference in waking comes
        // from the call and not from the strength.
        body.AddForce({-1, 0, 0});
        RunSteps(w.engine, 1);
        EXPECT_FALSE(body.IsSleeping()) << "a push";
    }
}

// A body asleep on the ground wakes when the solid world around it changes:
// the ground taken away, or a wall moved into it.
TEST(Bodies, ASleepingBodyWakesWhenTheSolidsItRestsOnOrMeetsChange) {
    // Each case changes the scene around a sleeping crate and then checks both that it woke and
    // that it moved as the change demands.
    struct Case {
        const char* what;
        std::function<void(SceneObject& ground, SceneObject& wall)> change;
        std::function<void(SceneObject& crate)> expect;
    };
    // The wall moved to x = 0.9 reaches from 0.4 to 1.4 and so cuts 0.1 m into the crate, which
    // ends at 0.5. The crate must give way towards negative x by more than half of that.
    const Case cases[] = {
        {"the ground switched off", [](SceneObject& ground, SceneObject&) { ground.SetActive(false); },
         [](SceneObject& crate) { EXPECT_LT(crate.GetTransform().Position().y, 0) << "fell"; }},
        {"the ground's collider switched off",
         [](SceneObject& ground, SceneObject&) { ground.GetComponent<Collider>()->SetEnabled(false); },
         [](SceneObject& crate) { EXPECT_LT(crate.GetTransform().Position().y, 0) << "fell"; }},
        {"a wall moved into it", [](SceneObject&, SceneObject& wall) { wall.GetTransform().SetPosition({0.9f, 0.5f, 0}); },
         [](SceneObject& crate) { EXPECT_LT(crate.GetTransform().Position().x, -0.05f) << "pushed aside"; }},
    };
    for (const Case& c : cases) {
        World w;
        SceneObject& ground = w.Add(Ground());
        // At x = 5 the wall begins 4 m from the crate's side, so it can't disturb the crate while
        // that settles.
        SceneObject& wall = w.Add(ObjectAt("Wall", {5, 0.5f, 0}));
        AddBox(wall, {1, 1, 1});
        SceneObject& crate = w.Add(ObjectAt("Crate", {0, 0.5f, 0}));
        Rigidbody& body = AddBody(crate, false);
        AddBox(crate, {1, 1, 1});
        w.Start();
        RunSteps(w.engine, 200);
        ASSERT_TRUE(body.IsSleeping()) << c.what;
        c.change(ground, wall);
        // Half a second is enough to fall more than the 0.5 m needed to bring the centre below the
        // ground's top, and the crate must still be awake at its end.
        RunSteps(w.engine, 25);
        EXPECT_FALSE(body.IsSleeping()) << c.what;
        c.expect(crate);
    }
}

// Each move must bring the patch's volume, though not always its origin, to the cart at x = 10.
struct StaticMoveCase {
    const char* name;
    std::function<void(SceneObject& patch, SceneObject& field, SceneObject& other)> move;
};
// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const StaticMoveCase& c, std::ostream* out) { *out << c.name; }

class MovedStaticTrigger : public ::testing::TestWithParam<StaticMoveCase> {};

// A patch of a field (a static trigger) moved by its own pose, by its
// parent's or by a new parent meets a cart standing at (10, 0, 0).
TEST_P(MovedStaticTrigger, IsMetWhereItIsNow) {
    World w;
    Log log;
    SceneObject& field = w.Add(ObjectAt("Field", {}));
    SceneObject& patch = field.CreateChild("Patch");
    AddBox(patch, {1, 0.2f, 1}, true);
    AddProbe(patch, log).recordStays = false;
    SceneObject& other = w.Add(ObjectAt("Other", {}));
    // With a child already there, the patch does not become the first child of its new parent.
    other.CreateChild("Placeholder");
    SceneObject& cart = w.Add(ObjectAt("Cart", {10, 0, 0}));
    AddBody(cart, true);
    AddBox(cart, {1, 1, 1});
    w.Start();
    RunSteps(w.engine, 2);
    EXPECT_TRUE(log.empty());
    GetParam().move(patch, field, other);
    RunSteps(w.engine, 1);
    EXPECT_EQ(log, Log{"Patch.Enter(Cart)"});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, MovedStaticTrigger,
    ::testing::Values(
        StaticMoveCase{"ByItsOwnPose", [](SceneObject& p, SceneObject&, SceneObject&) { p.GetTransform().SetPosition({10, 0, 0}); }},
        StaticMoveCase{"ByItsParent", [](SceneObject&, SceneObject& f, SceneObject&) { f.GetTransform().SetPosition({10, 0, 0}); }},
        StaticMoveCase{"AfterANewParentMoves",
                       [](SceneObject& p, SceneObject&, SceneObject& o) {
                           // Patch and new parent both stand at the origin here, so the change of
                           // parent moves nothing by itself; the parent's own move then has to
                           // reach the patch.
                           p.SetParent(o);
                           o.GetTransform().SetPosition({10, 0, 0});
                       }},
        StaticMoveCase{"WithItsVolumeSetOffItsOrigin",
                       [](SceneObject& p, SceneObject&, SceneObject&) {
                           // An offset of 5 and a position of 5 put the volume at x = 10, while
                           // the origin stays 5 m short of the cart.
                           p.GetComponent<Collider>()->SetCenter({5, 0, 0});
                           p.GetTransform().SetPosition({5, 0, 0});
                       }},
        StaticMoveCase{"TurnedWithItsVolumeOffItsOrigin",
                       [](SceneObject& p, SceneObject&, SceneObject&) {
                           // A quarter turn about y swings the offset from z onto x, so the volume
                           // lands at 5 + 5 = 10. Ignoring the turn would leave it at (5, 0, 5),
                           // away from the cart.
                           p.GetComponent<Collider>()->SetCenter({0, 0, 5});
                           p.GetTransform().SetPose({5, 0, 0}, Quaternion::Euler({0, 90, 0}));
                       }}),
    CaseName());

// Colliders on a child move with it inside the body.
TEST(Bodies, AChildColliderMovedWithinTheBodyMovesItsPart) {
    World w;
    Log log;
    SceneObject& tractor = w.Add(ObjectAt("Tractor", {}));
    AddBody(tractor, true);
    SceneObject& plough = tractor.CreateChild("Plough");
    AddBox(plough, {1, 1, 1}, true);
    AddProbe(plough, log).recordStays = false;
    SceneObject& patch = w.Add(ObjectAt("Patch", {0, 0, -3}));
    AddBox(patch, {1, 0.2f, 1}, true);
    w.Start();
    RunSteps(w.engine, 2);
    EXPECT_TRUE(log.empty());
    // The tractor itself stays where it is, so the body's pose does not change and the plough's
    // new local place has to be noticed by itself. The patch, 3 m behind, was out of reach until
    // then.
    plough.GetTransform().SetLocalPosition({0, 0, -3});
    RunSteps(w.engine, 1);
    EXPECT_EQ(log, Log{"Plough.Enter(Patch)"});
}

// An implement moved to another parent leaves the tractor's body, and one
// moved onto the tractor joins it.
TEST(Bodies, AColliderMovedToAnotherParentChangesItsBody) {
    World w;
    SceneObject& tractor = w.Add(ObjectAt("Tractor", {}));
    Rigidbody& body = AddBody(tractor, true);
    SceneObject& plough = tractor.CreateChild("Plough");
    auto& ploughBox = AddBox(plough, {1, 1, 1});
    SceneObject& shed = w.Add(ObjectAt("Shed", {10, 0, 0}));
    SceneObject& trolley = shed.CreateChild("Trolley");
    auto& trolleyBox = AddBox(trolley, {1, 1, 1});
    w.Start();
    RunSteps(w.engine, 1);
    // These two checks fix the starting point: the plough belongs to the tractor's body and the
    // trolley, under a shed without a body, to none.
    ASSERT_EQ(ploughBox.AttachedRigidbody(), &body);
    ASSERT_EQ(trolleyBox.AttachedRigidbody(), nullptr);
    plough.SetParent(shed);
    trolley.SetParent(tractor);
    // The attachments are read after a step, which gives the world the chance to take in both
    // changes of parent.
    RunSteps(w.engine, 1);
    EXPECT_EQ(ploughBox.AttachedRigidbody(), nullptr);
    EXPECT_EQ(trolleyBox.AttachedRigidbody(), &body);
}

struct FaultCase {
    const char* name;
    std::function<void(SceneObject&)> build;
    const char* message;
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class PhysicsFaults : public ::testing::TestWithParam<FaultCase> {};

// The bad value is set before the start, and the engine must then hold exactly one fault whose
// text matches in full, including the object's name and the value found.
TEST_P(PhysicsFaults, NameTheObjectAndTheValue) {
    World w;
    GetParam().build(w.Add(ObjectAt("Cart", {})));
    w.Start();
    ASSERT_EQ(w.engine.Faults().size(), 1u);
    EXPECT_EQ(w.engine.Faults()[0], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsFaults,
    ::testing::Values(
        FaultCase{"NegativeBoxSize", [](SceneObject& o) { AddBox(o, {1, -2, 1}); },
                  "BoxCollider on \"Cart\": size must not be negative, found (1, -2, 1)"},
        FaultCase{"NegativeRadius", [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(-0.5f); },
                  "SphereCollider on \"Cart\": radius must not be negative, found -0.5"},
        FaultCase{"CapsuleDirection", [](SceneObject& o) { o.AddComponent<CapsuleCollider>().SetDirection(3); },
                  "CapsuleCollider on \"Cart\": direction must be 0 (x), 1 (y) or 2 (z), found 3"},
        FaultCase{"ZeroMass", [](SceneObject& o) { AddBody(o, false, true, 0); },
                  "Rigidbody on \"Cart\": mass must be above 0, found 0 (1 is used)"}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
