/*
 * Drives the vehicle operations of a staged driving scene and checks what they switch, move and
 * time. Each test builds a fresh stage, sets saved values or objects that must differ beforehand,
 * calls Start, runs an operation through the manager and reads the result from the stage's
 * objects, the advert service or the store. Delays are pinned by looking just before and just
 * after the moment they end. Operations with a common shape are run from tables of cases, each on
 * its own stage, so that nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrivingStage.h"
#include "ads/AdService.h"
#include "mechanics/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Renderers.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

// Adds to the driving stage a marker for the operations that take a place to put the tractor. Its
// x, z and yaw are all different and none is zero, so a swapped or forgotten value shows up in the
// checks.
class VehicleStage : public DrivingStage {
public:
    VehicleStage() {
        marker = &Add("Marker");
        marker->GetTransform().SetPose({12, 0.05f, 34}, Quaternion::Euler({0, 90, 0}));
    }
    AdService& Ads() { return engine.Module<AdService>(); }
    SceneObject* marker = nullptr;
};

// Mode 0 opens the second panel, mode 1 the first and mode 2 neither, while the banner comes in
// all three. The looks at 0.78 s and 0.82 s enclose the delay of 0.8 s.
TEST(Boarding, ThePanelFollowsTheModeAndTheBannerComesAfterEightTenths) {
    struct Case {
        int32_t mode;
        bool pnl, pnl1;
    };
    for (const Case& c : std::vector<Case>{{0, false, true}, {1, true, false}, {2, false, false}}) {
        VehicleStage stage;
        // Written before Start, so that the mode is already in the store when the scene starts up.
        Write(stage.engine.Store(), keys::LevelMode, c.mode);
        stage.Start();
        stage.manager->Rig().EnableTractorControl();
        EXPECT_EQ(stage.tractorPnl->ActiveSelf(), c.pnl) << "mode " << c.mode;
        EXPECT_EQ(stage.tractorPnl1->ActiveSelf(), c.pnl1) << "mode " << c.mode;
        stage.Seconds(0.78);
        EXPECT_FALSE(stage.Ads().BannerShown(1)) << "mode " << c.mode;
        stage.Seconds(0.04);
        EXPECT_TRUE(stage.Ads().BannerShown(1)) << "mode " << c.mode;
    }
}

TEST(Boarding, TheOkButtonHandsOverToTheDrivingView) {
    VehicleStage stage;
    Write(stage.engine.Store(), keys::LevelMode, 1);
    stage.Start();
    // Held still first, so that finding the body free after the button shows that the button
    // released it.
    stage.TractorBody().SetKinematic(true);
    stage.manager->Rig().EnableTractorControl();
    // Lets the delayed banner come up, since it is due after 0.8 s; otherwise its absence after
    // the button would prove nothing.
    stage.Seconds(1);
    // Only the difference counts, because boarding may have asked for interstitials of its own.
    int interstitials = stage.Ads().Requests("interstitial");

    stage.manager->Rig().OkBtnTrctrPnl();
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    EXPECT_FALSE(stage.tractorPnl->ActiveSelf());
    EXPECT_FALSE(stage.playerCharacter->ActiveSelf());
    EXPECT_FALSE(stage.playerCam->ActiveSelf());
    EXPECT_FALSE(stage.playerCanvas->ActiveSelf());
    EXPECT_TRUE(stage.vehicleCanvas->ActiveSelf());
    // The camera and the listener sit two levels below the vehicle camera's root, so this path
    // depends on the order of the children.
    SceneObject& view = stage.vehicleCam->Child(0).Child(0);
    EXPECT_TRUE(view.GetComponent<Camera>()->IsEnabled());
    EXPECT_TRUE(view.GetComponent<AudioListener>()->IsEnabled());
    EXPECT_EQ(stage.followCamera->target, stage.tractor->GetComponent<VehicleController>());
    EXPECT_TRUE(stage.set->Chracter->ActiveSelf());
    EXPECT_FALSE(stage.Ads().BannerShown(1));
    EXPECT_EQ(stage.Ads().Requests("interstitial"), interstitials + 1);
}

TEST(Harvester, TheCameraIsAwayForASecondThenFollowsTheHarvester) {
    VehicleStage stage;
    stage.Start();
    stage.manager->Rig().ChangeVehicleAtCamera();
    EXPECT_FALSE(stage.vehicleCam->ActiveSelf());
    // The follow target changes at once, while the camera object is still off; only the switch
    // back on is delayed.
    EXPECT_EQ(stage.followCamera->target, stage.manager->Rig().harvester);
    stage.Seconds(0.98);
    EXPECT_FALSE(stage.vehicleCam->ActiveSelf());
    // The tractor stays until the camera returns: both change between 0.98 s and 1.02 s.
    EXPECT_TRUE(stage.tractor->ActiveSelf());
    stage.Seconds(0.04);
    EXPECT_TRUE(stage.vehicleCam->ActiveSelf());
    EXPECT_FALSE(stage.tractor->ActiveSelf());
    EXPECT_EQ(stage.followCamera->target, stage.manager->Rig().harvester);
    EXPECT_EQ(stage.followCamera->TPSHeight, 3);
    EXPECT_EQ(stage.followCamera->TPSDistance, 10.4f);
    EXPECT_EQ(stage.followCamera->TPSPitch, 10);
    EXPECT_EQ(stage.followCamera->TPSOffset, (Vector3{0.8f, 0, 0.35f}));
}

// Every follow-camera value the operations set; the others keep the
// values the camera had (here 1, 2, 3 and an offset of 7, 7, 7).
TEST(FollowCamera, EachOperationSetsItsValuesAndLeavesTheRest) {
    // Holds only the three values that vary by operation; the offset and the target must come out
    // unchanged in every row, so they are checked against fixed values.
    struct Case {
        std::string operation;
        std::function<void(ActivityManager&, SceneObject*)> run;
        float height, distance, pitch;
    };
    // A number equal to the camera's starting value means that the operation leaves it standing.
    // EnableSeeder ends at 1, 2, 3 and so changes none of them, while FinishAnim2ndmode moves
    // height and distance to 4 and 10 and keeps pitch 3.
    const std::vector<Case> cases = {
        {"EnableTractorTrolly", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableTractorTrolly(pos); }, 4, 14,
         16},
        {"EnableVarloTrolly", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableVarloTrolly(pos); }, 4, 16, 16},
        {"EnableTractorPloghing", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableTractorPloghing(pos); }, 1,
         10, 3},
        {"EnableSeedingScene", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableSeedingScene(pos); }, 1, 10, 3},
        {"EnableWaterFillerScene", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableWaterFillerScene(pos); }, 1,
         12.5f, 3},
        {"EnableWaterTanker", [](ActivityManager& m, SceneObject*) { m.Rig().EnableWaterTanker(); }, 1, 13, 3},
        {"EnableWatertank", [](ActivityManager& m, SceneObject*) { m.Rig().EnableWatertank(); }, 1, 13, 3},
        {"FinishAnim2ndmode", [](ActivityManager& m, SceneObject*) { m.Rig().FinishAnim2ndmode(); }, 4, 10, 3},
        {"EnableSeeder", [](ActivityManager& m, SceneObject*) { m.Rig().EnableSeeder(); }, 1, 2, 3},
    };
    for (const Case& c : cases) {
        VehicleStage stage;
        stage.Start();
        VehicleCamera& camera = *stage.followCamera;
        // Set after Start, so that nothing done while the scene starts can overwrite the known
        // values before the operation runs.
        camera.TPSHeight = 1;
        camera.TPSDistance = 2;
        camera.TPSPitch = 3;
        camera.TPSOffset = {7, 7, 7};
        camera.target = stage.tractor->GetComponent<VehicleController>();
        c.run(*stage.manager, stage.marker);
        EXPECT_EQ(camera.TPSHeight, c.height) << c.operation;
        EXPECT_EQ(camera.TPSDistance, c.distance) << c.operation;
        EXPECT_EQ(camera.TPSPitch, c.pitch) << c.operation;
        EXPECT_EQ(camera.TPSOffset, (Vector3{7, 7, 7})) << c.operation;
        EXPECT_EQ(camera.target, stage.tractor->GetComponent<VehicleController>()) << c.operation;
        // An operation that stumbles over a missing object could still leave the right camera
        // values, so the engine's fault list must be empty too.
        EXPECT_TRUE(stage.engine.Faults().empty()) << c.operation;
    }
}

TEST(Trolleys, AttachingTakesTheMarkersPose) {
    VehicleStage stage;
    stage.Start();
    stage.Frames(3);
    stage.manager->Rig().EnableTractorTrolly(stage.marker);
    EXPECT_TRUE(stage.set->Trolly->ActiveSelf());
    EXPECT_FALSE(stage.set->VarloTrolly->ActiveSelf());
    // Frames run between attaching and measuring, so the tractor's body may settle a little; hence
    // the tolerances of 0.05 m and half a degree instead of equality.
    stage.Frames(2);
    Vector3 at = stage.tractor->GetTransform().Position();
    EXPECT_NEAR(at.x, 12, 0.05);
    EXPECT_NEAR(at.z, 34, 0.05);
    EXPECT_NEAR(stage.tractor->GetTransform().Rotation().EulerAngles().y, 90, 0.5);
    stage.manager->Rig().EnableVarloTrolly(stage.marker);
    EXPECT_TRUE(stage.set->VarloTrolly->ActiveSelf());
}

TEST(Plough, AttachingShowsThePanelAndTheOkButtonReleasesTheTractor) {
    VehicleStage stage;
    stage.Start();
    // Switched on beforehand so that its absence after attaching the plough is a change the
    // operation made.
    stage.Implement("Seeder").SetActive(true);
    stage.TractorBody().SetKinematic(true);
    stage.manager->Rig().EnableTractorPloghing(stage.marker);
    EXPECT_TRUE(stage.attachPnl->ActiveSelf());
    EXPECT_TRUE(stage.Implement("Ploughing").ActiveSelf());
    EXPECT_FALSE(stage.Implement("Seeder").ActiveSelf());
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    // No frame has run since attaching, so the pose is compared exactly, height included.
    EXPECT_EQ(stage.tractor->GetTransform().Position(), stage.marker->GetTransform().Position());
    // The same 0.8 s banner delay as on boarding, looked at from both sides at 0.78 s and 0.82 s.
    stage.Seconds(0.78);
    EXPECT_FALSE(stage.Ads().BannerShown(1));
    stage.Seconds(0.04);
    EXPECT_TRUE(stage.Ads().BannerShown(1));

    int interstitials = stage.Ads().Requests("interstitial");
    // Attaching has already freed the body, so it is held again to show that the button frees it
    // by itself.
    stage.TractorBody().SetKinematic(true);
    stage.manager->Rig().OkAttachPanel();
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    EXPECT_FALSE(stage.attachPnl->ActiveSelf());
    EXPECT_FALSE(stage.Ads().BannerShown(1));
    EXPECT_EQ(stage.Ads().Requests("interstitial"), interstitials + 1);

    stage.attachPnl->SetActive(false);
    // The panel can also be opened on its own, without attaching anything; it is closed on the
    // line above so that the call has something to do.
    stage.manager->Rig().AttachPanel();
    EXPECT_TRUE(stage.attachPnl->ActiveSelf());
}

TEST(TimedStops, TheSeedingStopHoldsTheTractorEightSeconds) {
    VehicleStage stage;
    stage.Start();
    stage.manager->Rig().EnableSeedingScene(stage.marker);
    EXPECT_TRUE(stage.TractorBody().IsKinematic());
    // The two looks, at 7.98 s and 8.02 s, enclose the eight seconds.
    stage.Seconds(7.98);
    EXPECT_TRUE(stage.TractorBody().IsKinematic());
    stage.Seconds(0.04);
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
}

TEST(TimedStops, TheWaterStopCanBeReleasedEarlyAndStillSwitchesBackAfterFiveSeconds) {
    VehicleStage stage;
    stage.Start();
    // The tanker has to be on at first for the stop to have something to take away and later give
    // back.
    stage.Implement("WaterTanker").SetActive(true);
    stage.manager->Rig().EnableWaterFillerScene(stage.marker);
    EXPECT_TRUE(stage.TractorBody().IsKinematic());
    EXPECT_FALSE(stage.Implement("WaterTanker").ActiveSelf());
    EXPECT_TRUE(stage.waterFilling->ActiveSelf());
    EXPECT_FALSE(stage.fillerOff->ActiveSelf());

    stage.Seconds(2);
    // Releasing the body early does not end the stop: the filling scene stays on and its timer
    // keeps running.
    stage.manager->Rig().PlayerKinematic(false);
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    EXPECT_TRUE(stage.waterFilling->ActiveSelf());

    // Together with the 2 s above this makes 5.02 s since the stop began, so the five seconds
    // count from the start of the stop and not from the early release.
    stage.Seconds(3.02);
    EXPECT_FALSE(stage.TractorBody().IsKinematic());
    EXPECT_TRUE(stage.Implement("WaterTanker").ActiveSelf());
    EXPECT_FALSE(stage.waterFilling->ActiveSelf());
    EXPECT_TRUE(stage.fillerOff->ActiveSelf());
}

// The implement selection table; '+' on, '-' off, '.' as it was. Each row
// runs from every implement detached and from every implement attached.
TEST(ImplementSelection, EachOperationSwitchesItsColumns) {
    // The position in this list is the position in each row's switch string, so a new column needs
    // a character in every row.
    const std::vector<std::string> columns = {"Seeder", "Ploughing", "SprayTank", "WaterTank",
                                              "Cutter", "WaterTanker", "Planner"};
    struct Case {
        std::string operation;
        std::function<void(ActivityManager&, SceneObject*)> run;
        std::string switches;  // in the order of `columns`
    };
    const std::vector<Case> cases = {
        {"EnableSeeder", [](ActivityManager& m, SceneObject*) { m.Rig().EnableSeeder(); }, "+----.."},
        {"EnableSpraytank", [](ActivityManager& m, SceneObject*) { m.Rig().EnableSpraytank(); }, "--+--.."},
        {"EnableGrassCutter", [](ActivityManager& m, SceneObject*) { m.Rig().EnableGrassCutter(); }, "----+.."},
        {"EnableWaterTanker", [](ActivityManager& m, SceneObject*) { m.Rig().EnableWaterTanker(); }, "-----+."},
        {"EnableWatertank", [](ActivityManager& m, SceneObject*) { m.Rig().EnableWatertank(); }, "---+-.."},
        {"EnablePlanner", [](ActivityManager& m, SceneObject*) { m.Rig().EnablePlanner(); }, "-----.+"},
        {"EnableTractorPloghing", [](ActivityManager& m, SceneObject* pos) { m.Rig().EnableTractorPloghing(pos); },
         "-+....."},
    };
    for (const Case& c : cases) {
        // From one starting state alone a '+' or '-' could match by chance, and a '.' could not be
        // told from a switch to that same state.
        for (bool before : {false, true}) {
            VehicleStage stage;
            stage.Start();
            for (const std::string& name : columns) stage.Implement(name).SetActive(before);
            c.run(*stage.manager, stage.marker);
            std::string expected, found;
            for (size_t i = 0; i < columns.size(); ++i) {
                // A '.' stands for the starting state. EnableSeeder's "+----.." therefore expects
                // "+------" from all detached and "+----++" from all attached.
                char want = c.switches[i] == '.' ? (before ? '+' : '-') : c.switches[i];
                expected += want;
                found += stage.Implement(columns[i]).ActiveSelf() ? '+' : '-';
            }
            EXPECT_EQ(found, expected) << c.operation << (before ? " from all attached" : " from all detached");
        }
    }
}

TEST(FieldWorkStart, PloughingSwitchesOnEveryWorkingVolumeAndItsChildren) {
    VehicleStage stage;
    stage.Start();
    for (const ImplementLayout& layout : Implements()) {
        SceneObject& implement = stage.Implement(layout.name);
        // Odd children start on and even ones off, so each implement begins as 0101 and so on; a
        // child that is switched and one that is left alone can then be told apart.
        for (size_t i = 0; i < implement.ChildCount(); ++i) implement.Child(i).SetActive(i % 2 == 1);
    }
    stage.manager->Rig().Ploughing();
    struct Case {
        std::string implement;
        std::string children;  // "1" on, "0" off, as the children are now
    };
    // Read against that start: the Cutter's seven children go from 0101010 to 0101011, so only the
    // last is switched on, while the Planner's 010101 is the start unchanged. The Ploughing row
    // goes to 0101101, with children 4 and 6 on and 5 off.
    for (const Case& c : std::vector<Case>{{"Planner", "010101"},
                                           {"Ploughing", "0101101"},
                                           {"Seeder", "11"},
                                           {"SprayTank", "1"},
                                           {"WaterTank", "0"},
                                           {"Cutter", "0101011"},
                                           {"WaterTanker", "1"}}) {
        SceneObject& implement = stage.Implement(c.implement);
        EXPECT_TRUE(implement.GetComponent<BoxCollider>()->IsEnabled()) << c.implement;
        std::string children;
        for (size_t i = 0; i < implement.ChildCount(); ++i) children += implement.Child(i).ActiveSelf() ? '1' : '0';
        EXPECT_EQ(children, c.children) << c.implement;
    }
}

TEST(FieldWorkStart, EmittingIsForwardedToTheLatestWorkingVolume) {
    VehicleStage stage;
    SceneObject& volume = stage.Add("Volume");
    // Made a trigger, like the working volumes that implements carry in the driving scenes.
    AddBox(volume, {4, 1, 2}, true);
    auto& fields = volume.AddComponent<Fields>();
    auto& trail = volume.CreateChild("Trail").AddComponent<TrailRenderer>();
    trail.emitting = false;
    // Filled in by hand and before Start, so the forwarding has this one trail to switch.
    fields.trailLine = {&trail};
    stage.Start();
    stage.manager->Rig().OnEmitting();
    EXPECT_TRUE(trail.emitting);
    stage.manager->Rig().OffEmitting();
    EXPECT_FALSE(trail.emitting);
}

TEST(Stunt, TheCentreOfMassMovesToTheStuntMarkerAndBack) {
    VehicleStage stage;
    stage.Start();
    // Tilts the marker by 10 degrees so that copying its rotation can be seen; without a tilt the
    // check on the angle could pass even if only the position moved.
    stage.set->StuntPos->GetTransform().SetLocalRotation(Quaternion::Euler({10, 0, 0}));
    stage.manager->Rig().TractorStunt();
    EXPECT_EQ(stage.set->Com->GetTransform().Position(), stage.set->StuntPos->GetTransform().Position());
    EXPECT_NEAR(stage.set->Com->GetTransform().LocalRotation().EulerAngles().x, 10, 1e-3);
    stage.manager->Rig().TractorNormal();
    // Coming back restores both parts of the pose: the position of ComPos exactly, and the tilt
    // from 10 degrees to 0.
    EXPECT_EQ(stage.set->Com->GetTransform().Position(), stage.set->ComPos->GetTransform().Position());
    EXPECT_NEAR(stage.set->Com->GetTransform().LocalRotation().EulerAngles().x, 0, 1e-3);
}

TEST(TochanCamera, PressesAlternateStartingWithTheSecondCameraAndEachAsksForAnAdvert) {
    VehicleStage stage;
    stage.Start();
    // The adverts fail at once, yet the cameras still have to alternate, so the switch does not
    // wait for a reward.
    stage.Ads().SetOutcome(RewardedOutcome::FailAtOnce);
    struct Press {
        bool cam1, cam2;
        int32_t index;
    };
    int presses = 0;
    // The index names the camera that is on, counted from 0: 1 goes with cam2 and 0 with cam1. The
    // third press repeats the first, which closes the cycle.
    for (const Press& expected : std::vector<Press>{{false, true, 1}, {true, false, 0}, {false, true, 1}}) {
        stage.manager->Rig().CambtnTochan();
        ++presses;
        EXPECT_EQ(stage.set->cam1->ActiveSelf(), expected.cam1) << "press " << presses;
        EXPECT_EQ(stage.set->cam2->ActiveSelf(), expected.cam2) << "press " << presses;
        EXPECT_EQ(stage.manager->Rig().contestCamera, expected.index) << "press " << presses;
        EXPECT_EQ(stage.Ads().Requests("rewarded"), presses);
    }
    // The failure panel is looked for only after a further frame, since the press itself need not
    // show it yet.
    stage.Frames(1);
    EXPECT_TRUE(stage.rewardfail->ActiveSelf());
}

TEST(EndOfWork, TheDrivingButtonsAreAwaySixSecondsAndTheCameraAnimates) {
    VehicleStage stage;
    stage.Start();
    stage.manager->Rig().FinishAnim2ndmode();
    EXPECT_FALSE(stage.drivingButtons->ActiveSelf());
    EXPECT_FALSE(stage.vehicleUI->ActiveSelf());
    EXPECT_TRUE(stage.vehicleCam->GetComponent<Animator>()->IsEnabled());
    // Looked at after 5.98 s and 6.02 s, on either side of the six seconds.
    stage.Seconds(5.98);
    EXPECT_FALSE(stage.drivingButtons->ActiveSelf());
    stage.Seconds(0.04);
    EXPECT_TRUE(stage.drivingButtons->ActiveSelf());
}

TEST(DrivingControls, TheirAdvertPaysNothingAndAFailureShowsThePanel) {
    struct Case {
        RewardedOutcome outcome;
        bool failPanel;
    };
    // NoAnswer is neither a reward nor a failure, so it must leave the panel closed; only a
    // reported failure opens it.
    for (const Case& c : std::vector<Case>{{RewardedOutcome::Reward, false},
                                           {RewardedOutcome::FailAtOnce, true},
                                           {RewardedOutcome::NoAnswer, false}}) {
        VehicleStage stage;
        stage.Start();
        stage.Ads().SetOutcome(c.outcome);
        stage.manager->Adverts().RewardedAdvert();
        stage.Frames(2);
        EXPECT_EQ(stage.Ads().Requests("rewarded"), 1);
        EXPECT_EQ(stage.rewardfail->ActiveSelf(), c.failPanel);
        // Holds for the Reward outcome as well: the advert is watched to its end and the coins
        // still stay at 0.
        EXPECT_EQ(Read(stage.engine.Store(), keys::Coins), 0);
    }
}

}  // namespace
}  // namespace furrow::testing
