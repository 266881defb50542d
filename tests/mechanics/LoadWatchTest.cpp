/*
 * Checks when a watched load counts as lost, on a small physics scene with a crate resting on a
 * flat bed. A parameterised case lets the crate settle, starts the watch, disturbs the bed or the
 * crate, and then compares the LoadLost signals heard with the number expected. Separate tests
 * take the bed away to time the search for a trolley, or leave the watch off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../CaseName.h"
#include "../physics/PhysicsProbe.h"
#include "mechanics/FieldWorkSignals.h"
#include "mechanics/LoadWatch.h"

namespace furrow::testing {
namespace {

// A crate on a flat bed (a kinematic body, moved as a trolley would be),
// over the ground.
struct BedAndCrate {
    Engine engine;
    SceneObject* bed = nullptr;
    SceneObject* crate = nullptr;
    LoadWatch* watch = nullptr;
    int lost = 0;
    Connection counting;

    explicit BedAndCrate(bool withBed = true) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        auto ground = ObjectAt("Ground", {0, -0.5f, 0});
        AddBox(*ground, {200, 1, 200});
        roots.push_back(std::move(ground));
        if (withBed) {
            auto bedObject = ObjectAt("Bed", {0, 1, 0});
            AddBody(*bedObject, true);
            AddBox(*bedObject, {2.4f, 0.3f, 3.4f});
            bed = bedObject.get();
            roots.push_back(std::move(bedObject));
        }
        // The bed's top is at 1 + 0.15 = 1.15 and the crate's underside at 1.66 - 0.5 = 1.16, so
        // the crate starts just clear and settles in the ten steps run below.
        auto crateObject = ObjectAt("Crate", {0, 1.66f, 0});
        AddBody(*crateObject, false, true, 300);
        AddBox(*crateObject, {2, 1, 3});
        watch = &crateObject->AddComponent<LoadWatch>();
        crate = crateObject.get();
        roots.push_back(std::move(crateObject));
        // Connected before the scene is activated, so a loss in the first steps would count too.
        // The callback captures this, so the fixture must not be copied or moved.
        counting = engine.Module<FieldWorkSignals>().LoadLost.Connect([this] { ++lost; });
        ActivatePhysicsScene(engine, std::move(roots));
        RunSteps(engine, 10);
    }
};

struct LoadCase {
    std::string name;
    std::function<void(BedAndCrate&)> meanwhile;  // after watching started
    int lost;                                     // losses told
};
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class LoadWatchCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadWatchCases, TellsALossOnceAndOnlyForALoadOffItsTrolley) {
    const LoadCase& c = GetParam();
    BedAndCrate w;
    w.watch->StartWatching();
    RunSteps(w.engine, 10);
    c.meanwhile(w);
    RunSteps(w.engine, 100);
    EXPECT_EQ(w.lost, c.lost);
    EXPECT_EQ(w.watch->lost(), c.lost > 0);
}

// The bed moved gently, as a trolley behind a tractor setting off.
void Carry(BedAndCrate& w, float metres) {
    Rigidbody& bed = *w.bed->GetComponent<Rigidbody>();
    // Counting from 1 makes the last target the full distance: for 2 metres the bed moves 0.02 a
    // step and ends at z = 2.
    for (int step = 1; step <= 100; ++step) {
        bed.MovePosition(Vector3{0, 1, metres * static_cast<float>(step) / 100});
        RunSteps(w.engine, 1);
    }
}

void Tip(BedAndCrate& w, float degrees) {
    TeleportBody(*w.bed, w.bed->GetTransform().Position(), Quaternion::Euler({0, 0, degrees}));
}

// The bed ends at x = 1.2 and the crate, 2 wide, now begins at x = 3, so nothing is left under it
// but the ground, 0.1 below.
void PushOff(BedAndCrate& w) { TeleportBody(*w.crate, {4, 0.6f, 0}, Quaternion{}); }

INSTANTIATE_TEST_SUITE_P(
    Mechanics, LoadWatchCases,
    ::testing::Values(LoadCase{"RestingOnTheBed", [](BedAndCrate&) {}, 0},
                      LoadCase{"CarriedAlong", [](BedAndCrate& w) { Carry(w, 2); }, 0},
                      LoadCase{"FallenOff", PushOff, 1},
                      LoadCase{"NudgedWithinTheSlip", [](BedAndCrate& w) {
                                   // One metre along the bed: the crate overhangs the end at z =
                                   // 1.7, but its centre is still over the bed.
                                   TeleportBody(*w.crate, {0, 1.66f, 1}, Quaternion{});
                               }, 0},
                      LoadCase{"TrolleyTurnedOver", [](BedAndCrate& w) { Tip(w, 120); }, 1},
                      LoadCase{"TrolleyLeaningWithinTheLimit", [](BedAndCrate& w) { Tip(w, 15); }, 0},
                      LoadCase{"FallenOffAfterArriving",
                               [](BedAndCrate& w) {
                                   w.watch->StopWatching();
                                   PushOff(w);
                               },
                               0},
                      LoadCase{"FallenOffThenTurnedOver",
                               [](BedAndCrate& w) {
                                   // Two causes of loss in one run, five steps apart; the expected
                                   // count of 1 shows that the second is not told again.
                                   PushOff(w);
                                   RunSteps(w.engine, 5);
                                   Tip(w, 120);
                               },
                               1}),
    CaseName());

TEST(LoadWatch, ALoadLetGoOverNothingThatMovesIsLost) {
    BedAndCrate w(false);
    w.watch->StartWatching();
    RunSteps(w.engine, 10);
    EXPECT_EQ(w.lost, 0) << "it is given time for the trolley to settle under it";
    RunSteps(w.engine, 30);
    EXPECT_EQ(w.lost, 1);
}

// The search for a trolley lasts half a second of physics steps, to the step.
TEST(LoadWatch, ALoadOverNothingIsLostOnTheStepAfterHalfASecond) {
    BedAndCrate w(false);
    w.watch->StartWatching();
    // 25 steps make half a second at 0.02 s a step, so these counts depend on the physics step.
    RunSteps(w.engine, 25);
    EXPECT_EQ(w.lost, 0);
    RunSteps(w.engine, 1);
    EXPECT_EQ(w.lost, 1);
}

TEST(LoadWatch, UnwatchedItIsHeldByNothingAndLosesNothing) {
    BedAndCrate w;
    PushOff(w);
    RunSteps(w.engine, 100);
    EXPECT_EQ(w.lost, 0);
    EXPECT_FALSE(w.watch->watching());
}

}  // namespace
}  // namespace furrow::testing
