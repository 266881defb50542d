/*
 * Runs the driver on foot, the orbit camera and boarding the tractor inside a small but complete
 * scene. WalkerStage builds that scene on top of DrivingStage; a test changes what must be in
 * place beforehand and then calls Start. After that, input goes in through the held joystick or a
 * simulated finger, frames or seconds are run so that it passes through behaviours and physics,
 * and the result is read from the components the stage points to. Table tests build a new stage
 * for each case, so no state carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrivingStage.h"
#include "gameplay/BasicBehaviour.h"
#include "gameplay/FixedTouchField.h"
#include "gameplay/MoveBehaviour.h"
#include "gameplay/RootMotion.h"
#include "gameplay/ThirdPersonOrbitCamBasic.h"
#include "mechanics/LevelActivity.h"
#include "platform/ui/Canvas.h"
#include "platform/physics/Collision.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

// The on-foot phase as the driving scene builds it: the driver with its
// capsule, animator and behaviours next to the tractor, the orbit camera,
// the on-foot canvas with the joystick and the touch area, and the dog.
class WalkerStage : public DrivingStage {
public:
    // The default spot is clear of the seat trigger, so a test can walk about without boarding.
    // The boarding tests pass x 1.6 and z 0 instead, the seat's own offsets, to begin inside it.
    explicit WalkerStage(Vector3 driverAt = {5, 0.02f, -2}) {
        SceneObject& driver = *playerCharacter;
        driver.SetTag("Player");
        driver.GetTransform().SetPosition(driverAt);
        // Contacts must not tip the capsule over, so its rotation is frozen and turning is left to
        // the behaviours.
        AddBody(driver, false, true, 80).SetFreezeRotation(true);
        capsule = &driver.AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        // Half the height, which puts the bottom of the capsule at the object's origin: the
        // positions in these tests are those of the feet.
        capsule->SetCenter({0, 0.9f, 0});
        anim = &driver.AddComponent<Animator>();
        anim->states = {"Locomotion"};
        anim->floatParameters = {"H", "V", "Speed"};
        anim->boolParameters = {"Grounded", "Jump"};
        basic = &driver.AddComponent<BasicBehaviour>();
        move = &driver.AddComponent<MoveBehaviour>();
        motion = &driver.AddComponent<RootMotion>();
        motion->speed = 3.5f;

        playerUI = &Add("PlayerUI");
        playerCanvas->AddComponent<Canvas>();
        SceneObject& area = playerCanvas->CreateChild("TouchArea");
        auto& areaRect = area.AddComponent<UiRect>();
        // Anchors in opposite corners with no extra size stretch the area over its parent, so a
        // touch at the centre of the screen, where Drag begins, lands on it.
        areaRect.anchorMin = {0, 0};
        areaRect.anchorMax = {1, 1};
        areaRect.size = {0, 0};
        area.AddComponent<Image>();
        touchField = &area.AddComponent<FixedTouchField>();
        SceneObject& stick = playerCanvas->CreateChild("Joystick");
        stick.AddComponent<UiRect>().position = {-500, -250};
        stick.AddComponent<Image>();
        basic->joystick = &stick.AddComponent<Joystick>();

        playerCam->AddComponent<Camera>();
        orbit = &playerCam->AddComponent<ThirdPersonOrbitCamBasic>();
        orbit->player = &driver;
        orbit->touchField = touchField;
        // Walking is steered relative to this camera, which is why yawing the orbit changes where
        // a forward push leads.
        basic->playerCamera = playerCam;

        dog = &Add("Dog");
        dog->AddComponent<Animator>().states = {"Idle", "Walk"};

        seat = &tractor->CreateChild("Seat");
        // Boarding goes by this tag: with the tag changed and everything else the same, the driver
        // stays on foot.
        seat->SetTag("Sittractor");
        seat->GetTransform().SetLocalPosition({1.6f, 1, 0});
        AddBox(*seat, {1, 2, 1.5f}, true);

        manager->Rig().walkingUI = playerUI;
        manager->Rig().dog = dog;
    }

    // The stick stays where it is put until the next call, across any number of frames. Passing 0,
    // 0 keeps it held at the centre and does not let go of it.
    void HoldJoystick(float h, float v) {
        HeldControls& held = engine.Module<HeldControls>();
        held.joystickHeld = true;
        held.joystick = {h, v};
    }
    // A drag over the touch area as a finger makes it: down, moved, lifted.
    void Drag(Vector2 by) {
        Input& input = engine.Module<Input>();
        Vector2 centre = input.ScreenSize() * 0.5f;
        input.SetTouch(0, centre);
        // Each change of the touch gets a frame of its own. Without this one the finger would go
        // down at its final place and no movement would be seen.
        Frames(1);
        input.SetTouch(0, centre + by);
        Frames(1);
        input.ReleaseTouch(0);
        // By the end of these frames the field has dropped the touch and the camera has taken up
        // the drag, so callers can read the angles at once.
        Frames(2);
    }
    Vector3 DriverAt() { return playerCharacter->GetTransform().Position(); }
    std::string DogState() { return dog->GetComponent<Animator>()->CurrentState(); }

    // These pointers own nothing; they lead into the scene. All are set by the constructor, so a
    // test may already use them before Start.
    SceneObject* playerUI = nullptr;
    CapsuleCollider* capsule = nullptr;
    Animator* anim = nullptr;
    BasicBehaviour* basic = nullptr;
    MoveBehaviour* move = nullptr;
    RootMotion* motion = nullptr;
    FixedTouchField* touchField = nullptr;
    ThirdPersonOrbitCamBasic* orbit = nullptr;
    SceneObject* dog = nullptr;
    SceneObject* seat = nullptr;
};

// The camera looks along +z from behind the driver at the start.
TEST(WalkingDriver, TheJoystickSetsTheDampedParametersTheSpeedAndTheDog) {
    struct Case {
        std::string name;
        float h, v;
        float speed;  // the walking speed of a step
        std::string dog;
    };
    // The speed is the length of the stick's vector, capped at 1: the diagonal 1, 1 has length
    // 1.41 and gives 1, while half left gives 0.5.
    for (const Case& c : std::vector<Case>{{"at rest", 0, 0, 0, "Idle"},
                                           {"forward", 0, 1, 1, "Walk"},
                                           {"diagonal", 1, 1, 1, "Walk"},
                                           {"half left", -0.5f, 0, 0.5f, "Walk"}}) {
        WalkerStage stage;
        stage.Start();
        stage.HoldJoystick(c.h, c.v);
        // The animator's values trail the stick because they are damped. A second brings them
        // within a thousandth of it, whereas h and v must match the stick exactly.
        stage.Seconds(1);
        EXPECT_EQ(stage.basic->h, c.h) << c.name;
        EXPECT_EQ(stage.basic->v, c.v) << c.name;
        EXPECT_NEAR(stage.anim->GetFloat("H"), c.h, 1e-3) << c.name;
        EXPECT_NEAR(stage.anim->GetFloat("V"), c.v, 1e-3) << c.name;
        EXPECT_NEAR(stage.move->speed, c.speed, 1e-6) << c.name;
        EXPECT_NEAR(stage.anim->GetFloat("Speed"), c.speed, 1e-3) << c.name;
        EXPECT_EQ(stage.DogState(), c.dog) << c.name;
        // The seeker does not follow the stick: it is 1 at rest just as at full tilt.
        EXPECT_EQ(stage.move->speedSeeker, 1) << c.name;
        EXPECT_TRUE(stage.anim->GetBool("Grounded")) << c.name;
    }
}

TEST(WalkingDriver, AtRestTheSpeedDecaysAndTheDogSitsOnceBelowATenth) {
    WalkerStage stage;
    stage.Start();
    stage.HoldJoystick(0, 1);
    stage.Seconds(1);
    stage.HoldJoystick(0, 0);
    float previous = stage.anim->GetFloat("Speed");
    bool satDown = false;
    // Going one frame at a time ties the dog to the speed of the same frame: at or above 0.1 it
    // must still walk, below that it must sit.
    for (int frame = 0; frame < 60; ++frame) {
        stage.Frames(1);
        float now = stage.anim->GetFloat("Speed");
        EXPECT_LE(now, previous);
        if (stage.DogState() == "Idle") {
            // Checked on the first idle frame alone. The speed may never rise in this loop, so
            // once it is under the limit it stays there, and a dog that got up again would fail in
            // the other branch.
            if (!satDown) {
                EXPECT_LT(now, 0.1f) << "the dog sat down too early";
            }
            satDown = true;
        } else {
            EXPECT_GE(now, 0.1f) << "the dog walked on too long";
        }
        previous = now;
    }
    EXPECT_TRUE(satDown);
    EXPECT_LT(previous, 0.01f);
}

TEST(WalkingDriver, WalksWhereTheCameraLooksTurningOnTheWay) {
    WalkerStage stage;
    stage.Start();
    stage.Frames(2);
    // The camera yawed to look along +x: pushing forward walks the driver
    // towards +x, turning it there step by step.
    stage.orbit->angleH = 90;
    // Gives the camera a frame to take up the new yaw before the stick is pushed; otherwise the
    // first steps would still be aimed along +z.
    stage.Frames(1);
    Vector3 start = stage.DriverAt();
    stage.HoldJoystick(0, 1);
    stage.Seconds(2);
    Vector3 walked = stage.DriverAt() - start;
    EXPECT_GT(walked.x, 2.0f);
    // Some sideways drift is allowed because the driver begins facing +z and walks while still
    // turning. After 5 m along x, for example, up to 2.5 m along z would pass.
    EXPECT_LT(std::abs(walked.z), walked.x * 0.5f);
    EXPECT_NEAR(stage.playerCharacter->GetTransform().Rotation().EulerAngles().y, 90, 2);
    EXPECT_NEAR(stage.basic->lastDirection.x, 1, 1e-3);
}

TEST(WalkingDriver, WithNoBehaviourRunningGravityComesOnAndTheBodyKeepsTurning) {
    WalkerStage stage;
    stage.Start();
    stage.Frames(2);
    // Takes away the behaviour that was running, so BasicBehaviour has to look after the body by
    // itself.
    stage.move->SetEnabled(false);
    stage.basic->rBody->SetUseGravity(false);
    // Gravity is off and the direction has a height of 0.5 so that both repairs can be seen:
    // gravity must come back on and the height must be flattened to 0.
    stage.basic->SetLastDirection({1, 0.5f, 0});
    stage.Seconds(0.1);
    EXPECT_TRUE(stage.basic->rBody->UseGravity());
    EXPECT_EQ(stage.basic->lastDirection.y, 0);
    float yaw = stage.playerCharacter->GetTransform().Rotation().EulerAngles().y;
    // The direction +x is a yaw of 90 degrees. After a tenth of a second the driver must have
    // begun to turn, yet be well short of arriving, which rules out a snap.
    EXPECT_GT(yaw, 1);
    EXPECT_LT(yaw, 60);
}

// The camera looks along +z, so the stick aims the driver at atan2(h, v) of
// yaw. Each physics step turns the body a factor `turnSmoothing` of the way.
// Unless the stick is past nine tenths, the step also straightens the driver
// toward its last direction: walking, that starts from the same rotation as
// the turn (a body's new rotation takes effect in the simulation), so it
// adds nothing; at rest it keeps turning the driver toward where it walked.
TEST(WalkingDriver, EachStepTurnsTowardTheStickOrAtRestTowardTheLastDirection) {
    struct Case {
        const char* name;
        float h, v;
        Vector3 lastDirection;
        float targetYaw;
        bool turns;
    };
    // The target yaw follows from the stick or the flattened last direction: 0.5, 0.5 gives 45
    // degrees, and -1, 0.5, 0 loses its height and gives -90. The driver who never walked has no
    // direction to turn to, so 90 is just a mark from which the angle must not change.
    for (Case c : {Case{"at rest, last walked along +x", 0, 0, {1, 0, 0}, 90, true},
                   Case{"at rest, last walked up a slope to -x", 0, 0, {-1, 0.5f, 0}, -90, true},
                   Case{"at rest, never walked", 0, 0, {0, 0, 0}, 90, false},
                   Case{"half right", 0.5f, 0, {0, 0, 0}, 90, true},
                   Case{"nine tenths right", 0.9f, 0, {0, 0, 0}, 90, true},
                   Case{"full left", -1, 0, {0, 0, 0}, -90, true},
                   Case{"half diagonal", 0.5f, 0.5f, {0, 0, 0}, 45, true}}) {
        WalkerStage stage;
        stage.Start();
        stage.Frames(2);
        stage.basic->SetLastDirection(c.lastDirection);
        stage.HoldJoystick(c.h, c.v);
        stage.Frames(1);  // the stick is read after this frame's physics steps
        const Quaternion target = Quaternion::Euler({0, c.targetYaw, 0});
        auto left = [&] { return DegreesBetween(stage.playerCharacter->GetTransform().Rotation(), target); };
        const float before = left();
        // Physics steps are counted because the turn happens once per step, and a frame need not
        // hold exactly one.
        const uint64_t firstStep = stage.engine.Module<Physics>().StepCount();
        stage.Frames(6);
        const int steps = static_cast<int>(stage.engine.Module<Physics>().StepCount() - firstStep);
        // With no step run, the expected angle would equal the starting one and the check below
        // would pass without testing anything.
        ASSERT_GT(steps, 0);
        // The share of the remaining angle that one step leaves over, raised to the number of
        // steps below. With a smoothing of 0.1, say, 90 degrees would shrink to 90 * 0.9^6, about
        // 47.8, in six steps.
        const float perStep = c.turns ? 1 - stage.basic->turnSmoothing : 1;
        // Enough of the turn must be left after the first frame, or the tolerance of 0.05 degrees
        // would hide a wrong rate.
        EXPECT_GT(before, 10) << c.name;
        EXPECT_NEAR(left(), before * std::pow(perStep, steps), 0.05f) << c.name;
    }
}

TEST(WalkingDriver, GroundedOnlyWithGroundJustBelowTheFeet) {
    WalkerStage stage;
    stage.Start();
    stage.Frames(2);
    EXPECT_TRUE(stage.basic->IsGrounded());
    stage.basic->rBody->SetUseGravity(false);
    stage.move->SetEnabled(false);  // the walking step would switch gravity on again
    // This has to be off as well: with no behaviour running it turns gravity on, and the driver
    // would fall from the height under test.
    stage.basic->SetEnabled(false);
    TeleportBody(*stage.playerCharacter, stage.DriverAt() + Vector3{0, 0.15f, 0}, {});
    EXPECT_TRUE(stage.basic->IsGrounded());
    // Added to the first lift, so the feet are now 0.35 above the start. The reach of the ground
    // check therefore lies between 0.15 and 0.35.
    TeleportBody(*stage.playerCharacter, stage.DriverAt() + Vector3{0, 0.2f, 0}, {});
    EXPECT_FALSE(stage.basic->IsGrounded());
}

TEST(OrbitCamera, StartsBehindThePivotAndWarnsOfAVerticalOffset) {
    struct Case {
        Vector3 camOffset;
        bool warned;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, -3}, false}, {{0, 0.5f, -3}, true}}) {
        WalkerStage stage;
        // Set before Start, since both the warning and the first placement of the camera depend on
        // it.
        stage.orbit->camOffset = c.camOffset;
        stage.Start();
        std::string log;
        for (const auto& line : stage.engine.LogLines()) log += line;
        EXPECT_EQ(log.find("Vertical Cam Offset (Y) will be ignored during collisions!\n"
                           "It is recommended to set all vertical offset in Pivot Offset.") != std::string::npos,
                  c.warned);
        // The pivot is 1.7 above the feet and the view starts unrotated, so the offset is simply
        // added. For feet at 5, 0.02, -2 the plain offset puts the camera at 5, 1.72, -5; the one
        // that warns still raises it by 0.5.
        Vector3 expected = stage.DriverAt() + Vector3{0, 1.7f, 0} + c.camOffset;
        Vector3 at = stage.playerCam->GetTransform().Position();
        EXPECT_NEAR(at.x, expected.x, 1e-3);
        EXPECT_NEAR(at.y, expected.y, 1e-3);
        EXPECT_NEAR(at.z, expected.z, 1e-3);
    }
}

// A level sets the driver down at its start, facing the tractor: the first
// view looks the way the driver faces, whatever heading the scene gave it.
TEST(OrbitCamera, ALevelStartTurnsTheViewBehindTheDriver) {
    for (float heading : {-90.0f, 0.0f, 104.0f, 200.0f}) {
        WalkerStage stage;
        // The driver first faces -x, so for the other headings the view has to turn when the level
        // comes on. The heading of -90 covers a start that needs no turn.
        stage.playerCharacter->GetTransform().SetRotation(Quaternion::Euler({0, -90, 0}));
        // Added inactive, so that the level starts later, under a camera that is already running
        // and pitched.
        SceneObject& level = stage.Add("Level", false);
        SceneObject& start = level.CreateChild("PlayerCharacterPos");
        start.GetTransform().SetLocalPosition({-6, 0.05f, 1.5f});
        start.GetTransform().SetLocalRotation(Quaternion::Euler({0, heading, 0}));
        level.AddComponent<LevelActivity>().PlayerCharacterPos = &start;
        stage.Start();
        stage.Drag({0, 5});  // a pitched view, to be levelled by the start
        level.SetActive(true);
        stage.Frames(1);
        const Vector3 faces = Quaternion::Euler({0, heading, 0}) * Vector3{0, 0, 1};
        const Vector3 look = stage.playerCam->GetTransform().Forward();
        EXPECT_NEAR(look.x, faces.x, 1e-3) << heading;
        EXPECT_NEAR(look.y, 0, 1e-3) << heading;
        EXPECT_NEAR(look.z, faces.z, 1e-3) << heading;
        // Three units back along the driver's heading. Facing -x from x -6, for instance, the
        // camera belongs at x -3.
        const Vector3 behind = stage.DriverAt() + Vector3{0, 1.7f, 0} - faces * 3;
        EXPECT_NEAR((stage.playerCam->GetTransform().Position() - behind).Length(), 0, 1e-2) << heading;
    }
}

TEST(OrbitCamera, ATenPixelDragTurnsEighteenDegrees) {
    struct Case {
        Vector2 drag;
        float yaw, pitch;
    };
    // Yaw and pitch are not in proportion to long drags: 2 and -1 pixels give 12 and -6 degrees,
    // six a pixel, but 10 pixels give 18 and not 60.
    for (const Case& c : std::vector<Case>{{{10, 0}, 18, 0}, {{-10, 0}, -18, 0}, {{0, 10}, 0, 18}, {{2, -1}, 12, -6}}) {
        WalkerStage stage;
        stage.Start();
        stage.Frames(2);
        float yaw = stage.orbit->angleH;
        stage.Drag(c.drag);
        EXPECT_NEAR(stage.orbit->angleH - yaw, c.yaw, 1e-4) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stage.orbit->angleV, c.pitch, 1e-4) << c.drag.x << "," << c.drag.y;
        // Lifting the finger must clear the field, since a distance left behind would go on
        // turning the camera.
        EXPECT_FALSE(stage.touchField->Pressed);
        EXPECT_EQ(stage.touchField->TouchDist, (Vector2{0, 0}));
    }
}

TEST(OrbitCamera, PitchStopsAtSixtyUpAndDownAndUpTiltsTheViewUp) {
    WalkerStage stage;
    stage.Start();
    // Five drags of 18 degrees ask for 90 and are held at 60.
    for (int i = 0; i < 5; ++i) stage.Drag({0, 10});
    EXPECT_EQ(stage.orbit->angleV, 60);
    Vector3 look = stage.playerCam->GetTransform().Forward();
    EXPECT_NEAR(look.y, std::sin(60 * kDegreesToRadians), 1e-3);
    // The camera sits below the pivot, looking up past the driver.
    EXPECT_LT(stage.playerCam->GetTransform().Position().y, stage.DriverAt().y + 1.7f);
    // Ten drags down ask for 180 degrees, which from 60 would end at -120; the lower stop holds
    // the pitch at -60.
    for (int i = 0; i < 10; ++i) stage.Drag({0, -10});
    EXPECT_EQ(stage.orbit->angleV, -60);
    EXPECT_NEAR(stage.playerCam->GetTransform().Forward().y, -std::sin(60 * kDegreesToRadians), 1e-3);
}

TEST(WalkingDriver, AWallTakesTheFrictionAwayAndLeavingItGivesItBack) {
    struct Case {
        std::string what;
        Vector3 normal;
        bool walking;  // walking is the current behaviour
        float friction;
    };
    // What counts is how far the surface leans. The slope's normal has a height of 0.1, about 84
    // degrees from upright, and is treated like the wall, while flat ground keeps its grip.
    for (const Case& c : std::vector<Case>{{"wall", {-1, 0, 0}, true, 0},
                                           {"steep slope", {-0.995f, 0.1f, 0}, true, 0},
                                           {"ground", {0, 1, 0}, true, 0.6f},
                                           {"wall, walking not current", {-1, 0, 0}, false, 0.6f}}) {
        WalkerStage stage;
        stage.Start();
        stage.Frames(2);
        // With another behaviour current, the contact is still noted in isColliding but the
        // friction must stay as it is.
        if (!c.walking) stage.basic->currentBehaviour = 0;
        Collision contact;
        contact.normal = c.normal;
        // The handler is called directly with a contact that carries just a normal, so no wall has
        // to be built or reached.
        stage.move->OnCollisionStay(contact);
        EXPECT_TRUE(stage.move->isColliding) << c.what;
        EXPECT_EQ(stage.capsule->DynamicFriction(), c.friction) << c.what;
        EXPECT_EQ(stage.capsule->StaticFriction(), c.friction) << c.what;
        stage.move->OnCollisionLeave(contact);
        EXPECT_FALSE(stage.move->isColliding) << c.what;
        EXPECT_EQ(stage.capsule->DynamicFriction(), 0.6f) << c.what;
        EXPECT_EQ(stage.capsule->StaticFriction(), 0.6f) << c.what;
    }
}

TEST(WalkingDriver, WalkingIntoAWallAndAwayAgain) {
    WalkerStage stage;
    SceneObject& wall = stage.Add("Wall");
    // The wall is 0.5 thick around z 2, so its near face is at 1.75, across the path of a driver
    // who starts at z -2.
    wall.GetTransform().SetPosition({5, 1, 2});
    AddBox(wall, {6, 2, 0.5f});
    stage.Start();
    stage.HoldJoystick(0, 1);
    stage.Seconds(2);
    EXPECT_LT(stage.DriverAt().z, 2);
    EXPECT_EQ(stage.capsule->DynamicFriction(), 0);
    // Pulling back ends the contact, and through the real collision events the friction must
    // return without any call from the test.
    stage.HoldJoystick(0, -1);
    stage.Seconds(2);
    EXPECT_EQ(stage.capsule->DynamicFriction(), 0.6f);
}

TEST(Boarding, TheSeatTriggerMovesTheViewIntoTheCabOnce) {
    WalkerStage stage({1.6f, 0.02f, 0});
    stage.TractorBody().SetKinematic(true);  // held still until the driver is on board
    // The seat view looks down the bonnet, unlike the orbit camera.
    stage.set->SitCamPos->GetTransform().SetLocalRotation(Quaternion::Euler({12, 25, 0}));
    stage.Start();
    stage.Frames(5);
    EXPECT_FALSE(stage.orbit->IsEnabled());
    EXPECT_FALSE(stage.playerUI->ActiveSelf());
    EXPECT_FALSE(stage.playerCharacter->ActiveSelf());
    Vector3 seatView = stage.set->SitCamPos->GetTransform().Position();
    Vector3 at = stage.playerCam->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(at, seatView), 0, 1e-4);
    // The seat view is pitched and yawed, so a camera that took over the position but kept its own
    // orbit rotation would fail here.
    EXPECT_NEAR(DegreesBetween(stage.playerCam->GetTransform().Rotation(), stage.set->SitCamPos->GetTransform().Rotation()),
                0, 0.05);
    EXPECT_TRUE(stage.set->Chracter->ActiveSelf());
    // The trigger goes away with boarding, which is what keeps it from firing a second time.
    EXPECT_FALSE(stage.seat->ActiveSelf());

    // Back on foot by the seat, the driver finds no trigger there any more.
    stage.set->Chracter->SetActive(false);
    stage.playerCharacter->SetActive(true);
    stage.Frames(5);
    EXPECT_TRUE(stage.playerCharacter->ActiveSelf());
    EXPECT_FALSE(stage.set->Chracter->ActiveSelf());
}

TEST(Boarding, OtherTriggersAreNotTheSeat) {
    WalkerStage stage({1.6f, 0.02f, 0});
    // The driver stands in the same trigger as in the test above; the tag is the one thing that
    // differs.
    stage.seat->SetTag("Untagged");
    stage.Start();
    stage.Frames(5);
    EXPECT_TRUE(stage.playerCharacter->ActiveSelf());
    EXPECT_TRUE(stage.orbit->IsEnabled());
    EXPECT_TRUE(stage.seat->ActiveSelf());
}

}  // namespace
}  // namespace furrow::testing
