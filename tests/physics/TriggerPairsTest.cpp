/*
 * Checks which pairs of colliders give trigger callbacks, and when. Small scenes of box colliders
 * are built in code, run for a set number of physics steps and judged by the text log their probes
 * write, with lines such as "Cart.Enter(Gate)". The tests share one order: build the roots, keep
 * references to the objects needed later, hand the roots to ActivatePhysicsScene, then step and
 * read the log. Where a trigger is moved between steps, the log is cleared first or known to be
 * empty, so the lines found belong to the latest move.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsProbe.h"
#include "../CaseName.h"
#include "platform/core/Reflection.h"

namespace furrow::testing {
namespace {

// The first word tells which body the object gets: none for Static, a free one for Dynamic, a
// kinematic one for Kinematic. The second tells whether its box is a trigger.
enum class Kind { StaticSolid, StaticTrigger, DynamicSolid, DynamicTrigger, KinematicSolid, KinematicTrigger };

bool IsTrigger(Kind k) { return k == Kind::StaticTrigger || k == Kind::DynamicTrigger || k == Kind::KinematicTrigger; }

// The box and the probe are added whatever the kind, the body only for the dynamic and kinematic
// ones, so a static kind is a collider alone. The probe goes on writing to `log` after the return,
// so the log must live as long as steps are run.
std::unique_ptr<SceneObject> Make(const std::string& name, Kind kind, Vector3 position, Log& log) {
    auto object = ObjectAt(name, position);
    AddBox(*object, {1, 1, 1}, IsTrigger(kind));
    if (kind == Kind::DynamicSolid || kind == Kind::DynamicTrigger) AddBody(*object, false, false);
    if (kind == Kind::KinematicSolid || kind == Kind::KinematicTrigger) AddBody(*object, true);
    AddProbe(*object, log);
    return object;
}

struct PairCase {
    const char* name;
    Kind a, b;
    // True: both sides must log their enter. False: neither an enter nor a stay may appear.
    bool callbacks;
};
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class TriggerPairs : public ::testing::TestWithParam<PairCase> {};

// With 1 m boxes and centres 0.5 m apart, A spans x from -0.5 to 0.5 and B from 0 to 1. They
// overlap by half a metre in each case, so the kinds alone decide the outcome.
TEST_P(TriggerPairs, MakeCallbacksOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(Make("A", c.a, {0, 0, 0}, log));
    roots.push_back(Make("B", c.b, {0.5f, 0, 0}, log));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 2);

    // Counted over two steps, so exactly one also rules out an enter repeated in the second step.
    bool aEntered = std::count(log.begin(), log.end(), "A.Enter(B)") == 1;
    bool bEntered = std::count(log.begin(), log.end(), "B.Enter(A)") == 1;
    bool anyTrigger = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find(".Enter(") != std::string::npos || line.find(".Stay(") != std::string::npos;
    });
    if (c.callbacks) {
        EXPECT_TRUE(aEntered && bEntered) << ::testing::PrintToString(log);
    } else {
        EXPECT_FALSE(anyTrigger) << ::testing::PrintToString(log);
    }
}

// A pair needs a trigger and a body, on either side; one object may supply both, as the kinematic
// trigger on a static solid does. The last three cases lack one of the two: the static pairs have
// no body, the two solids no trigger.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPairs,
    ::testing::Values(PairCase{"StaticTriggerWithDynamicBody", Kind::StaticTrigger, Kind::DynamicSolid, true},
                      PairCase{"StaticTriggerWithKinematicBody", Kind::StaticTrigger, Kind::KinematicSolid, true},
                      PairCase{"StaticTriggerWithBodyTrigger", Kind::StaticTrigger, Kind::DynamicTrigger, true},
                      PairCase{"BodyTriggerWithStaticSolid", Kind::KinematicTrigger, Kind::StaticSolid, true},
                      PairCase{"BodyTriggerWithKinematicBody", Kind::KinematicTrigger, Kind::KinematicSolid, true},
                      PairCase{"TwoBodyTriggers", Kind::DynamicTrigger, Kind::KinematicTrigger, true},
                      PairCase{"TwoStaticTriggers", Kind::StaticTrigger, Kind::StaticTrigger, false},
                      PairCase{"StaticTriggerWithStaticSolid", Kind::StaticTrigger, Kind::StaticSolid, false},
                      PairCase{"KinematicSolidOnStaticSolid", Kind::KinematicSolid, Kind::StaticSolid, false}),
    CaseName());

// The root's solid box and the child's trigger lie in the same place, and the pair has both a
// trigger and a body. What keeps the log empty is that both colliders belong to the one body.
TEST(TriggerPairs, ColliderOfTheSameBodyMakesNoPair) {
    Engine engine;
    Log log;
    auto body = ObjectAt("Body", {});
    AddBody(*body, true);
    AddBox(*body, {1, 1, 1});
    auto& part = body->CreateChild("Part");
    AddBox(part, {1, 1, 1}, true);
    AddProbe(part, log);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(body));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 2);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

// Faces that only touch do not enter: a 1 m box beside a 1 m patch, and
// one that reaches 5 mm into it (less than the touch tolerance).
TEST(TriggerPairs, TouchingFacesDoNotEnter) {
    for (float gap : {0.0f, -0.005f}) {
        Engine engine;
        Log log;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(Make("Patch", Kind::StaticTrigger, {0, 0, 0}, log));
        // The patch ends at x = 0.5. With gap 0 the cart starts there too; with -0.005 its centre
        // is at 0.995 and it starts at 0.495, 5 mm inside.
        roots.push_back(Make("Cart", Kind::KinematicSolid, {1 + gap, 0, 0}, log));
        ActivatePhysicsScene(engine, std::move(roots));
        RunSteps(engine, 2);
        EXPECT_TRUE(log.empty()) << "gap " << gap << ": " << ::testing::PrintToString(log);
    }
}

// A probe that takes its stay step from the class it derives from.
class InheritedProbe : public PhysicsProbe {};
// Built during static initialisation, so the class is registered before a test body asks for its
// ClassInfo or adds it to an object.
const ClassRegistration<InheritedProbe> inheritedProbeClass("TestInheritedProbe", [](auto&) {});

TEST(TriggerPairs, StayGoesToEveryClassThatOverridesItOrInheritsAnOverride) {
    struct ClassCase {
        const ClassInfo* info;
        bool receives;
    };
    // The flag must be true for an inherited override as well as for the class that declares it,
    // and false for components without a stay callback.
    for (auto [info, receives] : {ClassCase{&ClassOf<PhysicsProbe>(), true}, ClassCase{&ClassOf<InheritedProbe>(), true},
                                  ClassCase{&ClassOf<Rigidbody>(), false}, ClassCase{&ClassOf<BoxCollider>(), false}}) {
        EXPECT_EQ(info->receivesTriggerStay, receives) << info->name;
    }
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(Make("Patch", Kind::StaticTrigger, {0, 0, 0}, log));
    auto cart = ObjectAt("Cart", {0.5f, 0, 0});
    AddBox(*cart, {1, 1, 1});
    AddBody(*cart, true);
    cart->AddComponent<InheritedProbe>().log = &log;
    roots.push_back(std::move(cart));
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 2);
    // The first step gives a stay along with the enter, so two steps make two stays on either
    // side.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cart.Stay(Patch)"), 2) << ::testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Patch.Stay(Cart)"), 2) << ::testing::PrintToString(log);
}

// The stay goes to every receiver on the object, wherever it sits among the
// others, and to one an enter callback added (stays follow the enters).
TEST(TriggerPairs, StayReachesEveryReceiverOnTheObjectAndOneAddedByAnEnter) {
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(Make("Patch", Kind::StaticTrigger, {0, 0, 0}, log));
    auto cart = ObjectAt("Cart", {0.5f, 0, 0});
    cart->AddComponent<PhysicsProbe>().log = &log;
    AddBox(*cart, {1, 1, 1});
    auto& last = cart->AddComponent<InheritedProbe>();
    last.log = &log;
    // The callback adds a plain probe with no onEnter of its own, so the receivers grow from two
    // to three and no further.
    last.onEnter = [&log](PhysicsProbe& probe, Collider&) { probe.Object().AddComponent<PhysicsProbe>().log = &log; };
    AddBody(*cart, true);
    roots.push_back(std::move(cart));
    ActivatePhysicsScene(engine, std::move(roots));
    for (int step = 0; step < 2; ++step) {
        log.clear();
        RunSteps(engine, 1);
        // Three in the first step means the probe added by the enter already hears that step's
        // stay. Three again in the second means the enter did not come back to add a fourth.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Cart.Stay(Patch)"), 3) << ::testing::PrintToString(log);
    }
}

// A body standing still keeps what it found near it; static triggers moving
// elsewhere on the field (one, or more in a step than the index remembers)
// must not hide one that moves onto the body, nor one that moves off it.
TEST(TriggerPairs, AStaticTriggerMovingOntoAStillBodyEntersWhateverMovesElsewhere) {
    for (int walkers : {0, 1, 40}) {
        Engine engine;
        Log log;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(Make("Cart", Kind::KinematicSolid, {0, 0, 0}, log));
        roots.push_back(Make("Gate", Kind::StaticTrigger, {10, 0, 0}, log));
        // The reference is to the object, not to the vector's slot, so it stays good when later
        // push_backs move the pointers.
        SceneObject& gate = *roots.back();
        std::vector<SceneObject*> far;
        for (int i = 0; i < walkers; ++i) {
            roots.push_back(Make("Walker", Kind::StaticTrigger, {100, 0, 3.0f * static_cast<float>(i)}, log));
            far.push_back(roots.back().get());
        }
        ActivatePhysicsScene(engine, std::move(roots));
        auto walk = [&](int step) {
            for (SceneObject* walker : far) {
                Vector3 at = walker->GetTransform().Position();
                // Each walk shifts a walker 2.5 m along x, more than its 1 m width, so it clears
                // the place it had. Near x = 100 the walkers never come close to the cart.
                walker->GetTransform().SetPosition({100 + 2.5f * static_cast<float>(step), 0, at.z});
            }
        };
        // Gives the cart three steps at rest while the walkers move, so that the gate later
        // arrives at a body that has already settled on its neighbours.
        for (int step = 1; step <= 3; ++step) {
            walk(step);
            RunSteps(engine, 1);
        }
        EXPECT_TRUE(log.empty()) << walkers << " walkers: " << ::testing::PrintToString(log);
        // The gate now spans x from 0 to 1 and overlaps the cart by half a metre. The walkers move
        // before the same step, so the gate's move is one among up to 41.
        gate.GetTransform().SetPosition({0.5f, 0, 0});
        walk(4);
        RunSteps(engine, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Cart.Enter(Gate)"), 1)
            << walkers << " walkers: " << ::testing::PrintToString(log);
        log.clear();
        gate.GetTransform().SetPosition({10, 0, 0});
        walk(5);
        RunSteps(engine, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Cart.Leave(Gate)"), 1)
            << walkers << " walkers: " << ::testing::PrintToString(log);
    }
}

TEST(TriggerPairs, AStaticTriggerMovedAndTurnedMeetsWhatItCoversNow) {
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(ObjectAt("Gate", {0, 0, 0}));
    SceneObject& gate = *roots.back();
    AddBox(gate, {6, 1, 1}, true);
    roots.push_back(Make("Visitor", Kind::KinematicSolid, {3, 0, 2.5f}, log));
    ActivatePhysicsScene(engine, std::move(roots));
    // Slid along, turned a quarter about the vertical, slid again: a moved
    // volume that did not turn keeps the extents it had, turned or not.
    struct Pose {
        Vector3 at;
        float yaw;
        const char* expected;  // the visitor's callback, or "" for none
    };
    // The visitor covers x 2.5 to 3.5 and z 2 to 3. Unturned, the 6 m gate reaches only 0.5 m
    // either way in z; turned by 90 degrees it reaches 3 m. At z = 0.5 and turned it covers z -2.5
    // to 3.5 and meets the visitor; with unturned extents it would end at z = 1 and miss.
    const Pose poses[] = {{{0, 0, 0}, 0, ""},         {{3, 0, 0}, 0, ""},
                          {{3, 0, 0}, 90, "Enter"},   {{3, 0, -3.5f}, 90, "Leave"},
                          {{3, 0, 0.5f}, 90, "Enter"}, {{3, 0, 0.5f}, 0, "Leave"}};
    for (const Pose& pose : poses) {
        log.clear();
        gate.GetTransform().SetPose(pose.at, Quaternion::Euler({0, pose.yaw, 0}));
        RunSteps(engine, 1);
        std::string expected = *pose.expected ? std::string("Visitor.") + pose.expected + "(Gate)" : "";
        // Stays come for as long as the two overlap, so they are dropped to leave just the change
        // this pose caused. The gate has no probe, hence the visitor's lines alone.
        std::erase_if(log, [](const std::string& line) { return line.find(".Stay(") != std::string::npos; });
        EXPECT_EQ(log, expected.empty() ? Log{} : Log{expected})
            << "gate at " << pose.at.x << ", " << pose.at.z << " turned " << pose.yaw;
    }
}

}  // namespace
}  // namespace furrow::testing
