/*
 * Checks which children an implement shows and which animator state it plays while the tractor is
 * in a field and after it leaves. Most tests call the trigger callbacks directly with one of the
 * stage's colliders, so the tractor needn't be near the field; one drives through two areas and
 * lets the engine make the calls. Direct tests start the stage, attach an implement and run a few
 * frames before setting the speed, because a later frame could change it. The last test loads
 * scene text instead and expects a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../platform/TempProject.h"
#include "DrivingStage.h"
#include "gameplay/Equipments.h"
#include "platform/core/Assets.h"
#include "platform/input/HeldControls.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"

namespace furrow::testing {
namespace {

// A tractor with every implement detached, and a field area far away (so
// that it meets the tractor only when a test drives there).
class ImplementStage : public DrivingStage {
public:
    ImplementStage() {
        SceneObject& area = Add("Field");
        area.SetTag("Field");
        // The box is 20 deep, so it covers z 490 to 510, far from a tractor that starts at 0.
        area.GetTransform().SetPosition({0, 1, 500});
        field = &AddBox(area, {20, 4, 20}, true);
        SceneObject& road = Add("Road");
        road.GetTransform().SetPosition({0, 1, -500});
        // The same kind of box as the field but without the tag, so a difference in behaviour
        // comes from the tag.
        notAField = &AddBox(road, {20, 4, 20}, true);
    }

    // The tractor moving so that its controller reads exactly `kmh`.
    void SetSpeed(float kmh) {
        Rigidbody& body = *tractor->GetComponent<Rigidbody>();
        VehicleController& vehicle = *tractor->GetComponent<VehicleController>();
        // The division and the controller's own conversion both round, so 2 km/h may read back as
        // a neighbour of 2. That would matter to the tests that sit exactly on the threshold, so
        // the loop below nudges the velocity one representable float at a time towards the wanted
        // reading.
        float metres = kmh / 3.6f;
        for (int tries = 0; tries < 64; ++tries) {
            body.SetVelocity({0, 0, metres});
            float read = vehicle.Speed();
            if (read == kmh) return;
            metres = std::nextafter(metres, read < kmh ? 1e9f : -1e9f);
        }
        // FAIL() returns from this helper alone; the calling test is marked failed but carries on.
        FAIL() << "cannot make the tractor read exactly " << kmh << " km/h";
    }
    // Started, with the plough attached and the tractor reading `kmh`.
    void PloughAt(float kmh) {
        // The speed is set after the frames, since simulating them could alter the velocity and
        // lose the exact reading.
        Start();
        Implement("Ploughing").SetActive(true);
        Frames(3);
        SetSpeed(kmh);
    }
    // Which children of an implement are active, as "1011".
    std::string Children(const std::string& name) {
        // Child 0 is the leftmost digit. Each child's own flag is read, so a detached implement
        // still reports its children as '1' although nothing of it is visible.
        SceneObject& implement = Implement(name);
        std::string shown;
        for (size_t i = 0; i < implement.ChildCount(); ++i) shown += implement.Child(i).ActiveSelf() ? '1' : '0';
        return shown;
    }
    // Empty when there is no Animator, and also when there is one that has never started.
    std::string State(const std::string& name) {
        auto* animator = Implement(name).GetComponent<Animator>();
        return animator ? animator->CurrentState() : "";
    }

    BoxCollider* field = nullptr;
    BoxCollider* notAField = nullptr;
};

struct PoseCase {
    std::string implement;
    // For the plough, "1111101" working has children 4 and 6 on and 5 off, and "1111010" crawling
    // is the reverse; children 0 to 3 stay on. The crawling and raised columns agree in every row,
    // so the animator state is what tells those two poses apart.
    std::string working, crawling, raised;  // children after each, as "1011"
    std::string down, up;                   // animator states
};

// Found by googletest through the argument's namespace, so it must stay beside PoseCase; a failure
// then prints the implement's name rather than the raw bytes.
void PrintTo(const PoseCase& c, std::ostream* out) { *out << c.implement; }

class ImplementPoses : public ::testing::TestWithParam<PoseCase> {};

// Each implement attached alone, starting with every child shown: in the
// field at 10 km/h, then crawling at exactly 2, then leaving.
TEST_P(ImplementPoses, LowerWorkCrawlAndRaise) {
    const PoseCase& c = GetParam();
    ImplementStage stage;
    stage.Start();
    SceneObject& implement = stage.Implement(c.implement);
    implement.SetActive(true);
    stage.Frames(3);

    stage.SetSpeed(10);
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(stage.Children(c.implement), c.working);
    EXPECT_EQ(stage.State(c.implement), c.down);

    // Slowing down changes the children but not the state: the implement stays lowered while its
    // working parts go off.
    stage.SetSpeed(2);
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(stage.Children(c.implement), c.crawling);
    EXPECT_EQ(stage.State(c.implement), c.down);

    // Leaving is tried at working speed, where staying in the field would call for the working
    // children, and the raised ones are expected all the same.
    stage.SetSpeed(10);
    stage.set->OnTriggerLeave(*stage.field);
    EXPECT_EQ(stage.Children(c.implement), c.raised);
    EXPECT_EQ(stage.State(c.implement), c.up);
}

// The last argument names each test after its implement, so names must be unique and alphanumeric.
// They must also be rows of Implements(), or the lookup throws.
INSTANTIATE_TEST_SUITE_P(
    EveryImplement, ImplementPoses,
    ::testing::Values(PoseCase{"Ploughing", "1111101", "1111010", "1111010", "DiggerDown", "DiggerUp"},
                      PoseCase{"Cutter", "1111111", "1111110", "1111110", "", ""},
                      PoseCase{"Seeder", "01", "10", "10", "SeederDown", "SeederUp"},
                      PoseCase{"WaterTank", "1", "0", "0", "SprayOpen", "SprayClose"},
                      PoseCase{"SprayTank", "1", "0", "0", "MachineDown", "MachineUp"},
                      PoseCase{"WaterTanker", "1", "0", "0", "", ""},
                      PoseCase{"Planner", "110111", "101010", "101010", "PlannerDown", "PlannerUp"}),
    [](const auto& test) { return test.param.implement; });

TEST(ImplementLowering, TheWorkingSpeedIsAboveTwo) {
    struct Case {
        float kmh;
        std::string ploughChildren;
    };
    // The limit is strict: exactly 2 still crawls and 2.01 works. The state is DiggerDown even at
    // 0, so lowering depends on being in the field and not on speed. A fresh stage per case keeps
    // one pose from leaking into the next.
    for (const Case& c : std::vector<Case>{{0, "1111010"}, {2, "1111010"}, {2.01f, "1111101"}, {10, "1111101"}}) {
        ImplementStage stage;
        stage.PloughAt(c.kmh);
        stage.set->OnTriggerStay(*stage.field);
        EXPECT_EQ(stage.Children("Ploughing"), c.ploughChildren) << c.kmh << " km/h";
        EXPECT_EQ(stage.State("Ploughing"), "DiggerDown") << c.kmh << " km/h";
    }
}

// The speed read is the present player's, whoever the controller names now.
TEST(ImplementLowering, TheSpeedFollowsThePlayerTheControllerNames) {
    ImplementStage stage;
    stage.PloughAt(10);
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(stage.Children("Ploughing"), "1111101") << "the tractor working";

    // Kept so it can be put back. No frame runs in this test after the speed is set, so the
    // tractor still reads 10 km/h throughout and the changes come from the player alone.
    SceneObject* tractor = stage.manager->Rig().player.object;
    stage.manager->Rig().player.object = stage.harvester;  // standing still
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(stage.Children("Ploughing"), "1111010") << "the standing harvester crawls";

    stage.manager->Rig().player.object = tractor;
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(stage.Children("Ploughing"), "1111101") << "the tractor again";
}

TEST(ImplementLowering, DetachedImplementsAndOtherAreasAreLeftAlone) {
    ImplementStage stage;
    stage.PloughAt(10);

    stage.set->OnTriggerStay(*stage.notAField);
    stage.set->OnTriggerLeave(*stage.notAField);
    // All children on is the untouched starting pose; at 10 km/h a field would have given
    // "1111101".
    EXPECT_EQ(stage.Children("Ploughing"), "1111111");
    EXPECT_EQ(stage.State("Ploughing"), "DiggerUp");

    stage.set->OnTriggerStay(*stage.field);
    stage.set->OnTriggerLeave(*stage.field);
    for (const ImplementLayout& layout : Implements()) {
        if (layout.name == "Ploughing") continue;
        // These implements were never activated, so a full pass through the field must leave every
        // child on. Their state is empty with or without an Animator.
        EXPECT_EQ(stage.Children(layout.name), std::string(layout.children, '1')) << layout.name;
        EXPECT_EQ(stage.State(layout.name), "") << layout.name << " never started";
    }
}

TEST(ImplementLowering, StayingDownKeepsTheLoweredStateRunning) {
    ImplementStage stage;
    stage.PloughAt(10);
    stage.set->OnTriggerStay(*stage.field);
    stage.Frames(30);
    auto& animator = *stage.Implement("Ploughing").GetComponent<Animator>();
    double played = animator.StateTime();
    // Makes sure time has really passed in the state; otherwise the equality below could hold at
    // zero even if the second call restarted it.
    EXPECT_GT(played, 0.4);
    stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(animator.StateTime(), played);
}

// Counts how often its object is switched on or off.
class SwitchCounter : public Component {
public:
    // Counts both directions, so a child switched on and off again within one step adds two, which
    // Children() can't show because it sees just the end result.
    int switches = 0;
    void OnEnabled() override { ++switches; }
    void OnDisabled() override { ++switches; }
};

const ClassRegistration<SwitchCounter> switchCounterClass("TestSwitchCounter", [](auto&) {});

TEST(ImplementLowering, CrawlingStepsLeaveTheWorkingEffectsOffWithoutFlipping) {
    ImplementStage stage;
    stage.Start();
    SceneObject& plough = stage.Implement("Ploughing");
    plough.SetActive(true);
    // Child 4 is on when the plough works and off when it crawls, so it would flicker if a step
    // applied the working pose before the crawling one.
    auto& effect = plough.Child(4).AddComponent<SwitchCounter>();
    stage.Frames(3);
    stage.SetSpeed(2);
    stage.set->OnTriggerStay(*stage.field);
    // The first step may rightly switch the child off, so counting starts after it; the ten
    // further steps must add nothing.
    const int afterFirstStep = effect.switches;
    for (int step = 0; step < 10; ++step) stage.set->OnTriggerStay(*stage.field);
    EXPECT_EQ(effect.switches, afterFirstStep);
    EXPECT_EQ(stage.Children("Ploughing"), "1111010");
    EXPECT_EQ(stage.State("Ploughing"), "DiggerDown");
}

// Records the plough's state whenever the tractor leaves an area.
class LeaveProbe : public Component {
public:
    // Must be set before the tractor first leaves an area, because the callback dereferences it
    // unchecked.
    Animator* plough = nullptr;
    std::vector<std::string> seen;
    void OnTriggerLeave(Collider& other) override { seen.push_back(other.Object().Name() + ":" + plough->CurrentState()); }
};

const ClassRegistration<LeaveProbe> leaveProbeClass("TestLeaveProbe", [](auto&) {});

TEST(ImplementLowering, LeavingOneOfTwoOverlappingAreasRaisesAndTheOtherLowersAgain) {
    ImplementStage stage;
    SceneObject& a = stage.Add("Area A");
    a.SetTag("Field");
    a.GetTransform().SetPosition({0, 1, 25});
    AddBox(a, {20, 4, 30}, true);  // z 10 to 40
    SceneObject& b = stage.Add("Area B");
    b.SetTag("Field");
    b.GetTransform().SetPosition({0, 1, 50});
    AddBox(b, {20, 4, 30}, true);  // z 35 to 65
    // Sits on the same object as Equipments and is added after it. The entries expected below hold
    // the raised state, so Equipments has to handle the leave before the probe records it.
    auto& probe = stage.tractor->AddComponent<LeaveProbe>();
    stage.Start();
    stage.Implement("Ploughing").SetActive(true);
    probe.plough = stage.Implement("Ploughing").GetComponent<Animator>();
    stage.engine.Module<HeldControls>().script = {1, 0, 0};

    // The cap of 3600 frames turns a stuck tractor into a failure instead of an endless loop. The
    // assertion leaves just the lambda, so the test goes on to its next checks.
    auto driveTo = [&](float z) {
        for (int frame = 0; frame < 60 * 60 && stage.tractor->GetTransform().Position().z < z; ++frame) stage.Frames(1);
        ASSERT_GE(stage.tractor->GetTransform().Position().z, z) << "the tractor did not get there";
    };
    // At z 30 the tractor is in area A alone, as B begins at 35.
    driveTo(30);
    EXPECT_EQ(probe.plough->CurrentState(), "DiggerDown");
    EXPECT_EQ(stage.Children("Ploughing"), "1111101");
    // At z 50 it has left A, which ends at 40, but is still in B. The probe proves the plough was
    // raised on leaving A, and the checks on the present state prove that B lowered it again.
    driveTo(50);
    ASSERT_FALSE(probe.seen.empty());
    EXPECT_EQ(probe.seen.front(), "Area A:DiggerUp");
    EXPECT_EQ(probe.plough->CurrentState(), "DiggerDown");
    EXPECT_EQ(stage.Children("Ploughing"), "1111101");
    // Past B's end at 65 there is no area left to lower the plough, so it stays raised.
    driveTo(75);
    EXPECT_EQ(probe.seen.back(), "Area B:DiggerUp");
    EXPECT_EQ(probe.plough->CurrentState(), "DiggerUp");
    EXPECT_EQ(stage.Children("Ploughing"), "1111010");
}

TEST(ImplementLowering, AnImplementWithoutItsChildrenOrStatesIsASceneFault) {
    // Plough has children at indexes 0 to 5 but its poses need index 6, and its Animator lacks
    // DiggerUp. Tanker has the one child it needs and no Animator, which is allowed for that
    // implement.
    TempProject project;
    auto file = project.Write("scenes/Tractor.json", R"({"objects": [
      {"name": "Tractor", "components": [{"class": "Equipments", "Ploughing": "Tractor/Plough",
                                          "WaterTanker": "Tractor/Tanker"}],
       "children": [{"name": "Plough", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"},
                                                   {"name": "4"}, {"name": "5"}],
                     "components": [{"class": "Animator", "states": ["DiggerDown"]}]},
                    {"name": "Tanker", "children": [{"name": "Water"}]}]}]})");
    SceneLoadResult result = ReadSceneFile(file, project.Dir(), AssetCatalog{});
    EXPECT_EQ(result.scene, nullptr);
    std::string faults;
    // Joined into one text so that the checks don't depend on the order of the faults, and a
    // failure prints them all.
    for (const auto& fault : result.faults) faults += fault + "\n";
    EXPECT_NE(faults.find("/objects/0/components/0: implement \"Plough\" needs a child 6 (it has 6)"),
              std::string::npos)
        << faults;
    EXPECT_NE(faults.find("implement \"Plough\" needs an Animator with the state \"DiggerUp\""), std::string::npos)
        << faults;
    // A complete implement must not be reported merely because another in the same set is faulty.
    EXPECT_EQ(faults.find("Tanker"), std::string::npos) << faults;
}

}  // namespace
}  // namespace furrow::testing
