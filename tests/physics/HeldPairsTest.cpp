// A body's volume over a static trigger keeps their pair from step to step
// without finding it again: whatever could end or change the pair between
// two steps must be told as it was when every pair was found each step.

#include <gtest/gtest.h>

#include <functional>

#include "PhysicsProbe.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A kinematic body's trigger volume (a child of the body's object) standing
// over a static patch, a second kinematic body beside them and, far off, a
// patch nothing meets.
struct Yard {
    Engine engine;
    Log log;
    SceneObject* plough = nullptr;
    SceneObject* volume = nullptr;
    SceneObject* patch = nullptr;
    SceneObject* cart = nullptr;
    SceneObject* farPatch = nullptr;

    Yard() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        auto add = [&](const char* name, Vector3 at, Vector3 size, bool trigger) -> SceneObject& {
            roots.push_back(ObjectAt(name, at));
            AddBox(*roots.back(), size, trigger);
            AddProbe(*roots.back(), log).recordStays = false;
            return *roots.back();
        };
        roots.push_back(ObjectAt("Plough", {0, 0.5f, 0}));
        plough = roots.back().get();
        AddBody(*plough, true);
        volume = &plough->CreateChild("Volume");
        AddBox(*volume, {4, 1, 2}, true);
        AddProbe(*volume, log).recordStays = false;
        patch = &add("Patch", {0, 0.05f, 0}, {1, 0.1f, 1}, true);
        cart = &add("Cart", {20, 0.5f, 0}, {2, 1, 2}, false);
        AddBody(*cart, true);
        farPatch = &add("FarPatch", {60, 0.05f, 0}, {1, 0.1f, 1}, true);
        ActivatePhysicsScene(engine, std::move(roots));
        RunSteps(engine, 2);
    }
};

struct HeldCase {
    const char* name;
    std::function<void(Yard&)> change;  // between two steps
    Log firstStep, secondStep;          // the callbacks of the two steps after it
    bool cartStays = false;             // the cart takes the pair's stays after the change
};
void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldPair : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldPair, EndsOrChangesAsWhenFoundEveryStep) {
    const HeldCase& c = GetParam();
    Yard yard;
    ASSERT_EQ(yard.log, (Log{"Volume.Enter(Patch)", "Patch.Enter(Volume)"}));
    yard.log.clear();
    RunSteps(yard.engine, 3);
    ASSERT_TRUE(yard.log.empty()) << ::testing::PrintToString(yard.log);
    auto& cartProbe = *yard.cart->GetComponent<PhysicsProbe>();
    cartProbe.recordStays = true;
    c.change(yard);
    RunSteps(yard.engine, 1);
    Log first = yard.log;
    yard.log.clear();
    RunSteps(yard.engine, 1);
    bool cartStayed = std::erase(first, "Cart.Stay(Patch)") + std::erase(yard.log, "Cart.Stay(Patch)") > 0;
    EXPECT_EQ(first, c.firstStep);
    EXPECT_EQ(yard.log, c.secondStep);
    EXPECT_EQ(cartStayed, c.cartStays);
}

const Log kLeave{"Volume.Leave(Patch)", "Patch.Leave(Volume)"};

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldPair,
    ::testing::Values(
        HeldCase{"NothingChanges", [](Yard&) {}, {}, {}},
        HeldCase{"TheBodyMovesWithinThePatch",
                 [](Yard& y) { y.plough->GetTransform().SetPosition({0.3f, 0.5f, 0.2f}); }, {}, {}},
        HeldCase{"ThePatchMovesAway", [](Yard& y) { y.patch->GetTransform().SetPosition({10, 0.05f, 0}); }, kLeave, {}},
        HeldCase{"TheBodyMovesAway", [](Yard& y) { y.plough->GetTransform().SetPosition({-10, 0.5f, 0}); }, kLeave, {}},
        HeldCase{"TheVolumeMovesAwayOnItsBody", [](Yard& y) { y.volume->GetTransform().SetLocalPosition({0, 0, 8}); },
                 kLeave, {}},
        HeldCase{"ThePatchSwitchedOffAndOnAgain",
                 [](Yard& y) {
                     y.patch->GetComponent<BoxCollider>()->SetEnabled(false);
                     y.patch->GetComponent<BoxCollider>()->SetEnabled(true);
                 },
                 {"Volume.Leave(Patch)", "Patch.Leave(Volume)", "Volume.Enter(Patch)", "Patch.Enter(Volume)"}, {}},
        HeldCase{"ThePatchSwitchedOff", [](Yard& y) { y.patch->GetComponent<BoxCollider>()->SetEnabled(false); }, kLeave,
                 {}},
        HeldCase{"TheVolumeSwitchedOff", [](Yard& y) { y.volume->GetComponent<BoxCollider>()->SetEnabled(false); },
                 kLeave, {}},
        HeldCase{"ThePatchDestroyed", [](Yard& y) { y.engine.Destroy(*y.patch); }, {"Volume.Leave(Patch)"}, {}},
        HeldCase{"TheBodySwitchedOff", [](Yard& y) { y.plough->GetComponent<Rigidbody>()->SetEnabled(false); }, kLeave,
                 {}},
        HeldCase{"TheVolumeCarriedOffByAnotherBody",
                 [](Yard& y) {
                     y.volume->SetParent(*y.cart);
                     y.cart->GetTransform().SetPosition({20, 0.5f, 9});
                 },
                 kLeave, {}},
        HeldCase{"TheVolumeJoinsAnotherBodyWhereItIs", [](Yard& y) { y.volume->SetParent(*y.cart); }, {}, {}, true},
        HeldCase{"TouchedWhileItOverlaps",
                 [](Yard& y) {
                     y.engine.Module<Physics>().TouchTrigger(*y.volume->GetComponent<BoxCollider>(),
                                                             *y.patch->GetComponent<BoxCollider>());
                 },
                 {}, {}},
        HeldCase{"AColliderAddedElsewhere", [](Yard& y) { AddBox(*y.farPatch, {1, 1, 1}, true); }, {}, {}},
        HeldCase{"AFarPatchSwitchedOffAndOn",
                 [](Yard& y) {
                     y.farPatch->GetComponent<BoxCollider>()->SetEnabled(false);
                     y.farPatch->GetComponent<BoxCollider>()->SetEnabled(true);
                 },
                 {}, {}}),
    CaseName());

// A sweep over a row of patches: each is met once and left once, the
// leaves of a step before its enters, whatever was held the step before.
TEST(HeldPair, ASweepEntersAndLeavesEachPatchOnce) {
    Engine engine;
    Log log;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(ObjectAt("Plough", {-3, 0.5f, 0.5f}));
    SceneObject& plough = *roots.back();
    AddBox(plough, {2, 1, 1}, true);
    AddBody(plough, true);
    AddProbe(plough, log).recordStays = false;
    for (int x = 0; x < 12; ++x) {
        roots.push_back(ObjectAt("P" + std::to_string(x), {static_cast<float>(x) + 0.5f, 0.05f, 0.5f}));
        AddBox(*roots.back(), {1, 0.1f, 1}, true);
    }
    ActivatePhysicsScene(engine, std::move(roots));
    Log expected;
    for (int step = 0; step < 40; ++step) {
        // 0.4 m a step: the 2 m volume covers two or three patches at a time.
        float centre = -3 + 0.4f * static_cast<float>(step);
        plough.GetTransform().SetPosition({centre, 0.5f, 0.5f});
        RunSteps(engine, 1);
        auto covers = [](float at, int patch) {
            float x = static_cast<float>(patch);
            return at - 1 + 0.005f < x + 1 - 0.005f && at + 1 - 0.005f > x + 0.005f;
        };
        float before = step == 0 ? -100.0f : centre - 0.4f;
        for (int x = 0; x < 12; ++x) {
            if (covers(before, x) && !covers(centre, x)) expected.push_back("Plough.Leave(P" + std::to_string(x) + ")");
        }
        for (int x = 0; x < 12; ++x) {
            if (!covers(before, x) && covers(centre, x)) expected.push_back("Plough.Enter(P" + std::to_string(x) + ")");
        }
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("Enter") != std::string::npos; }), 12);
}

}  // namespace
}  // namespace furrow::testing
