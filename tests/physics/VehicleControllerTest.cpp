/*
 * Drives a tractor on a flat field through its controls and checks its speed, steering, sleep,
 * wheels, sound and reported faults. Most tests build a TractorWorld, let it settle, set the held
 * controls, run simulated time at 50 steps a second and then read the controller and the body.
 * Held controls stay in force until the next Hold replaces them. Tests that must alter the tractor
 * before it is activated, by changing its wheel lists or spoiling a part, build the scene by hand
 * instead. Speeds are in km/h, while body velocities are in m/s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "TractorFixture.h"
#include "platform/audio/AudioSource.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The parameter is the top speed in km/h.
class TopSpeed : public ::testing::TestWithParam<float> {};

// Full throttle on flat ground: the tractor gets to its top speed, never
// goes past it and holds it.
TEST_P(TopSpeed, IsReachedAndHeldOnFlatGround) {
    const float maxspeed = GetParam();
    TractorWorld w;
    w.Vehicle().maxspeed = maxspeed;
    // Lets the tractor settle on its springs before the throttle opens.
    w.Seconds(1);
    w.Hold(1, 0, 0);
    float fastest = 0;
    // 750 steps at 50 a second make 15 seconds. The speed is sampled after each one, since a brief
    // overshoot would not show in the final value.
    for (int step = 0; step < 15 * 50; ++step) {
        RunSteps(w.engine, 1);
        fastest = std::max(fastest, w.Vehicle().Speed());
    }
    EXPECT_NEAR(w.Vehicle().Speed(), maxspeed, 0.02f);
    EXPECT_LT(fastest, maxspeed + 0.05f);
}

// Test names may hold only letters, digits and underscores, so the float is cut to a whole number:
// Kmh5 and Kmh40.
INSTANTIATE_TEST_SUITE_P(Vehicle, TopSpeed, ::testing::Values(5.0f, 40.0f),
                         [](const auto& test) { return "Kmh" + std::to_string(static_cast<int>(test.param)); });

TEST(VehicleController, StandsStillWithoutThrottle) {
    TractorWorld w;
    w.Seconds(1);
    // Taken after the first second, so the settling on the springs does not count as movement.
    Vector3 before = w.tractor->GetTransform().Position();
    w.Seconds(5);
    EXPECT_LT(Vector3::Distance(before, w.tractor->GetTransform().Position()), 0.01f);
    EXPECT_LT(w.Vehicle().Speed(), 0.01f);
    EXPECT_EQ(w.Vehicle().WheelsOnGround(), 4);
}

// The speed reads the ground under the wheels as they last touched it: along
// the ground on it, all of it once a step has lifted them off.
TEST(VehicleController, TheSpeedFollowsTheGroundTheWheelsLastMet) {
    TractorWorld w;
    w.Seconds(1);
    ASSERT_EQ(w.Vehicle().WheelsOnGround(), 4);
    // On flat ground the upward 3 m/s is left out, which leaves 4 m/s, or 14.4 km/h. No step runs
    // before the reading, so the wheels' last contact still decides.
    w.Body().SetVelocity({0, 3, 4});
    EXPECT_NEAR(w.Vehicle().Speed(), 4 * 3.6f, 1e-3f) << "on the ground";
    EXPECT_NEAR(w.Vehicle().ForwardSpeed(), 4, 1e-4f) << "on the ground";

    w.tractor->GetTransform().SetPosition({0, 20, 0});
    // The move alone does not refresh the wheel contacts; this step finds the ground out of reach.
    RunSteps(w.engine, 1);
    ASSERT_EQ(w.Vehicle().WheelsOnGround(), 0);
    w.Body().SetVelocity({0, 3, 4});
    // With no ground to measure along, the whole velocity counts: the length of (0, 3, 4) is 5
    // m/s, or 18 km/h.
    EXPECT_NEAR(w.Vehicle().Speed(), 5 * 3.6f, 1e-3f) << "in the air";

    w.Vehicle().SetEnabled(false);
    // Switching the controller off clears the count at once, with no step in between.
    EXPECT_EQ(w.Vehicle().WheelsOnGround(), 0);
    w.tractor->GetTransform().SetPosition({0, 0.05f, 0});
    w.Vehicle().SetEnabled(true);
    w.Seconds(1);
    ASSERT_EQ(w.Vehicle().WheelsOnGround(), 4);
    w.Body().SetVelocity({0, 3, 4});
    EXPECT_NEAR(w.Vehicle().Speed(), 4 * 3.6f, 1e-3f) << "back on the ground, rebuilt";
}

// Parked, the tractor falls asleep on its wheels, and whatever might move it
// wakes it: the controls, a push, a move, something striking it.
TEST(VehicleController, AParkedTractorSleepsUntilSomethingWouldMoveIt) {
    struct Case {
        const char* name;
        // Called once the tractor is asleep; `expect` follows one second later.
        std::function<void(TractorWorld&, Rigidbody& crate)> wake;
        std::function<void(TractorWorld&)> expect;
    };
    auto drivesOff = [](TractorWorld& w) { EXPECT_GT(w.Vehicle().Speed(), 1); };
    // The tractor starts at the origin, so the length of its position is the distance it has
    // moved.
    auto moved = [](TractorWorld& w) { EXPECT_GT(w.tractor->GetTransform().Position().Length(), 0.05f); };
    for (const Case& c : std::vector<Case>{
             {"throttle", [](TractorWorld& w, Rigidbody&) { w.Hold(1, 0, 0); }, drivesOff},
             {"steering alone", [](TractorWorld& w, Rigidbody&) { w.Hold(0, 1, 0); },
              [](TractorWorld& w) { EXPECT_GT(w.Vehicle().SteerAngle(), 10); }},
             {"a push", [](TractorWorld& w, Rigidbody&) { w.Body().SetVelocity({0, 0, 3}); }, moved},
             {"a force", [](TractorWorld& w, Rigidbody&) { w.Body().AddForce({0, 0, 400000}); }, moved},
             {"a teleport into the air",
              [](TractorWorld& w, Rigidbody&) { TeleportBody(*w.tractor, {5, 1, 0}, Quaternion{}); },
              [](TractorWorld& w) {
                  EXPECT_LT(w.tractor->GetTransform().Position().y, 0.5f) << "landed";
                  EXPECT_EQ(w.Vehicle().WheelsOnGround(), 4);
              }},
             {"a crate thrown at it",
              [](TractorWorld&, Rigidbody& crate) { crate.SetVelocity({0, 0, -8}); },
              moved},
         }) {
        std::vector<std::unique_ptr<SceneObject>> others;
        // The crate waits at the height of the chassis centre with its near face at z = 5.5, and
        // the chassis ends at z = 1.8. At 8 m/s it crosses those 3.7 m in about 0.46 s, inside the
        // second that follows the wake.
        others.push_back(ObjectAt("Crate", {0, 1.4f, 6}));
        Rigidbody& crate = AddBody(*others.back(), false, false, 2000);
        AddBox(*others.back(), {1, 1, 1});
        TractorWorld w({}, std::move(others));
        w.Seconds(4);
        // An ASSERT, because waking proves nothing if the tractor never slept. The wheels must
        // still count as grounded in its sleep, and the speed must be exactly 0.
        ASSERT_TRUE(w.Body().IsSleeping()) << c.name;
        EXPECT_EQ(w.Vehicle().WheelsOnGround(), 4) << c.name;
        EXPECT_EQ(w.Vehicle().Speed(), 0) << c.name;
        c.wake(w, crate);
        w.Seconds(1);
        EXPECT_FALSE(w.Body().IsSleeping()) << c.name;
        c.expect(w);
    }
}

// Starting 1 m up shows that it does not fall either. The throttle reads 0 although full throttle
// is held, and the position is compared exactly because a kinematic body must not drift.
TEST(VehicleController, AKinematicTractorHoldsItsPoseWhateverTheThrottle) {
    TractorWorld w({0, 1, 0});
    w.Body().SetKinematic(true);
    w.Hold(1, 1, 0);
    w.Seconds(3);
    EXPECT_EQ(w.tractor->GetTransform().Position(), (Vector3{0, 1, 0}));
    EXPECT_EQ(w.Vehicle().Speed(), 0);
    EXPECT_EQ(w.Vehicle().Throttle(), 0);
}

TEST(VehicleController, FreezingTheBodyStopsItAtOnce) {
    TractorWorld w;
    w.Hold(1, 0, 0);
    w.Seconds(5);
    ASSERT_GT(w.Vehicle().Speed(), 5);
    w.Body().SetKinematic(true);
    // One step is enough to bring the speed to 0. The position is noted only after it, then has to
    // stay the same to the last bit for a second.
    RunSteps(w.engine, 1);
    Vector3 held = w.tractor->GetTransform().Position();
    EXPECT_EQ(w.Vehicle().Speed(), 0);
    w.Seconds(1);
    EXPECT_EQ(w.tractor->GetTransform().Position(), held);
}

TEST(VehicleController, SteersToTheRightAndBacksUp) {
    TractorWorld w;
    w.Hold(0.5f, 1, 0);
    w.Seconds(4);
    Vector3 at = w.tractor->GetTransform().Position();
    // Positive steering turns right: from facing +z the tractor swings towards +x, and its yaw
    // grows.
    EXPECT_GT(at.x, 1) << "turned towards +x";
    EXPECT_GT(w.tractor->GetTransform().Rotation().EulerAngles().y, 20);

    // A fresh world, so the reverse run starts from rest and facing +z. The position shows the
    // direction, the speed the reverse limit.
    TractorWorld back;
    back.Hold(-1, 0, 0);
    back.Seconds(8);
    EXPECT_LT(back.tractor->GetTransform().Position().z, -5);
    EXPECT_NEAR(back.Vehicle().Speed(), back.Vehicle().maxReverseSpeed, 0.1f);
}

TEST(VehicleController, BrakesToAStop) {
    TractorWorld w;
    w.Hold(1, 0, 0);
    w.Seconds(8);
    // Hold replaces the three controls together, so this also lets go of the throttle.
    w.Hold(0, 0, 1);
    w.Seconds(3);
    EXPECT_LT(w.Vehicle().Speed(), 0.05f);
}

TEST(VehicleController, IgnoresTheControlsWhenItCannotBeControlled) {
    TractorWorld w;
    // Set before the first step, so the held throttle never has a moment to act.
    w.Vehicle().canControl = false;
    w.Hold(1, 0, 0);
    w.Seconds(3);
    EXPECT_LT(w.Vehicle().Speed(), 0.05f);
}

struct DriveCase {
    const char* name;
    bool onFrontWheels;  // else on its rear wheels
    bool fourWheelDrive;
    bool moves;
};
void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.name; }

class DrivenWheels : public ::testing::TestWithParam<DriveCase> {};

// The tractor stood on four wheels of one kind, the pair of the other kind
// lifted clear of the ground: full throttle moves it only when the wheels on
// the ground are driven.
TEST_P(DrivenWheels, AreTheRearOnesOrWithFourWheelDriveAll) {
    // The lifted wheels stay in their own list, and two stands at the same corners join the other
    // one. The vehicle then has six wheels, four of one kind on the ground and two in the air. The
    // lists are changed before the scene is activated.
    const DriveCase& c = GetParam();
    std::unique_ptr<SceneObject> tractor = MakeTractor("Tractor", {});
    SceneObject& moved = *tractor;
    VehicleController& vehicle = *tractor->GetComponent<VehicleController>();
    vehicle.fourWheelDrive = c.fourWheelDrive;
    std::vector<SceneObject*>& standing = c.onFrontWheels ? vehicle.frontWheels : vehicle.rearWheels;
    std::vector<SceneObject*>& lifted = c.onFrontWheels ? vehicle.rearWheels : vehicle.frontWheels;
    const float radius = c.onFrontWheels ? vehicle.frontWheelRadius : vehicle.rearWheelRadius;
    for (SceneObject* wheel : lifted) {
        Vector3 hub = wheel->GetTransform().LocalPosition();
        SceneObject& stand = tractor->CreateChild(wheel->Name() + "Stand");
        // A hub one wheel radius above the ground puts the bottom of the wheel just on it. The
        // stand's radius is that of the list it joins, not of the wheel it replaces.
        stand.GetTransform().SetLocalPosition({hub.x, radius, hub.z});
        // The loop runs over `lifted` and adds to `standing`, which is always the other list, so
        // the iteration stays valid.
        standing.push_back(&stand);
        wheel->GetTransform().SetLocalPosition({hub.x, 3, hub.z});
    }
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(FlatField());
    roots.push_back(std::move(tractor));
    ActivatePhysicsScene(engine, std::move(roots));
    engine.Module<HeldControls>().script = {1, 0, 0};
    RunSteps(engine, 150);
    // Four, not six: the stands carry the tractor and the lifted pair touches nothing. Without
    // this, standing still might only mean that no wheel had grip.
    ASSERT_EQ(vehicle.WheelsOnGround(), 4);
    // It starts at z = 0 facing +z, so z is the distance driven in these three seconds.
    float travelled = moved.GetTransform().Position().z;
    if (c.moves) {
        EXPECT_GT(travelled, 2);
    } else {
        EXPECT_LT(std::abs(travelled), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, DrivenWheels,
                         ::testing::Values(DriveCase{"OnItsRearWheels", false, false, true},
                                           DriveCase{"OnItsFrontWheels", true, false, false},
                                           DriveCase{"OnItsFrontWheelsWithFourWheelDrive", true, true, true}),
                         CaseName());

// The engine's sound follows its revolutions between the limits the game sets.
TEST(VehicleController, DrivesThePitchAndVolumeOfItsEngineSound) {
    TractorWorld w;
    // Added to a tractor that is already active, so the controller has to pick up a sound that
    // arrives late.
    AudioSource& sound = w.tractor->AddComponent<AudioSource>();
    VehicleController& v = w.Vehicle();
    w.Seconds(2);
    EXPECT_NEAR(sound.Volume(), v.idleEngineVolume, 1e-4);
    EXPECT_NEAR(sound.Pitch(), v.minEnginePitch, 0.01f);
    w.Hold(1, 0, 0);
    w.Seconds(10);
    EXPECT_NEAR(sound.Pitch(), v.maxEnginePitch, 0.02f);
    EXPECT_NEAR(sound.Volume(), v.maxEngineVolume, 0.01f);
    // Silenced, as the game does when it pauses.
    v.minEnginePitch = v.maxEnginePitch = v.minEngineVolume = v.maxEngineVolume = v.idleEngineVolume = 0;
    // Exact zeros after one frame show that the limits are read afresh rather than kept from the
    // start.
    w.engine.RunFrame();
    EXPECT_EQ(sound.Volume(), 0);
    EXPECT_EQ(sound.Pitch(), 0);
}

// The wheels are posed at the end of every frame from the chassis, the
// steering, the springs and the spin. A wheel knocked out of place between
// frames is put back at once, whether or not a physics step runs in the
// frame, and ends where it would have been left alone.
TEST(VehicleController, PosesItsWheelsEveryFrameWhateverMovedThem) {
    // One front and one rear wheel cover both steered and driven wheels. Positions and rotations
    // are later compared exactly, with no tolerance.
    auto wheelPoses = [](TractorWorld& w) {
        std::vector<std::pair<Vector3, Quaternion>> poses;
        for (SceneObject* wheel : {w.tractor->FindChild("FrontLeft"), w.tractor->FindChild("RearRight")}) {
            poses.emplace_back(wheel->GetTransform().Position(), wheel->GetTransform().Rotation());
        }
        return poses;
    };
    // Two worlds with the same start and the same controls; only `knocked` has its wheels
    // disturbed, so a difference can come from nothing else.
    TractorWorld calm, knocked;
    for (TractorWorld* w : {&calm, &knocked}) {
        w->Seconds(1);
        w->Hold(1, 0.6f, 0);
    }
    Physics& physics = knocked.engine.Module<Physics>();
    int framesWithoutAStep = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Knocking on even frames only leaves the odd ones to show that no trace of the knock
        // remains.
        if (frame % 2 == 0) {
            knocked.tractor->FindChild("FrontLeft")->GetTransform().SetPose({0, 9, 0}, Quaternion::Euler({0, 30, 0}));
            knocked.tractor->FindChild("RearRight")->GetTransform().SetPosition({3, 3, 3});
        }
        uint64_t steps = physics.StepCount();
        calm.engine.RunFrame();
        knocked.engine.RunFrame();
        // Adds 1 when the frame ran no physics step. The total must end above zero, or the case of
        // a frame without a step was never tried.
        framesWithoutAStep += physics.StepCount() == steps;
        ASSERT_EQ(wheelPoses(knocked), wheelPoses(calm)) << "frame " << frame;
    }
    EXPECT_GT(framesWithoutAStep, 0);
    EXPECT_GT(calm.Vehicle().Speed(), 5);
}

TEST(VehicleController, TheCentreOfMassFollowsItsMarker) {
    TractorWorld w;
    SceneObject& marker = w.tractor->CreateChild("Com");
    marker.GetTransform().SetLocalPosition({0, 0.2f, -0.5f});
    w.Vehicle().COM = &marker;
    w.Seconds(1);
    // The marker is a direct child of the tractor, so its local position is the expected centre in
    // the body's own space. It differs from the (0, 0.7, 0) the fixture sets, so the value must
    // have come from the marker.
    EXPECT_EQ(w.Body().CenterOfMass(), (Vector3{0, 0.2f, -0.5f}));
    EXPECT_EQ(w.Vehicle().WheelsOnGround(), 4);
}

// `spoil` is applied before activation, and `message` is the full text of the fault expected.
struct VehicleFault {
    const char* name;
    std::function<void(SceneObject&)> spoil;
    const char* message;
};
void PrintTo(const VehicleFault& c, std::ostream* out) { *out << c.name; }

class VehicleFaults : public ::testing::TestWithParam<VehicleFault> {};

TEST_P(VehicleFaults, AreReportedOnceAndTheVehicleHoldsStill) {
    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(FlatField());
    roots.push_back(MakeTractor("Tractor", {}));
    GetParam().spoil(*roots.back());
    ActivatePhysicsScene(engine, std::move(roots));
    engine.Module<HeldControls>().script.throttle = 1;
    RunSteps(engine, 100);
    // A hundred steps would pile up entries if the fault were reported at each one. The ASSERT
    // also guards the index on the next line.
    ASSERT_EQ(engine.Faults().size(), 1u);
    EXPECT_EQ(engine.Faults()[0], GetParam().message);
}

// Popping one front wheel leaves 1 + 2 = 3 against the four needed. The empty entry is named by
// its list and its index from zero, so the second rear wheel is rearWheels[1]. The last body is
// present but switched off, which counts as having none.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleFaults,
    ::testing::Values(
        VehicleFault{"ThreeWheels", [](SceneObject& tractor) { tractor.GetComponent<VehicleController>()->frontWheels.pop_back(); },
                     "VehicleController on \"Tractor\": has 3 wheels; a vehicle needs at least four (frontWheels and "
                     "rearWheels)"},
        VehicleFault{"AnEmptyWheel", [](SceneObject& tractor) { tractor.GetComponent<VehicleController>()->rearWheels[1] = nullptr; },
                     "VehicleController on \"Tractor\": rearWheels[1] names no object"},
        VehicleFault{"NoBody", [](SceneObject& tractor) { tractor.GetComponent<Rigidbody>()->SetEnabled(false); },
                     "VehicleController on \"Tractor\": needs a Rigidbody, switched on, on the same object"}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
