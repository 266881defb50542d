/*
 * Checks the orbiting camera rig frame by frame, and the helper that picks what it circles. The
 * stage places a subject at the origin and a rig with a camera as its child; a test adjusts the
 * rig, runs the first frame, then feeds in velocities, touches, keys or wheel turns and looks at
 * the resulting angles, distance and position. Frames last a sixtieth of a second, and several
 * expected values are worked out from that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../physics/PhysicsProbe.h"
#include "../presentation/Stage.h"
#include "mechanics/OrbitFollowedVehicle.h"
#include "mechanics/SmoothOrbitCam.h"
#include "mechanics/TochanLine.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/input/Input.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A rig with its camera one level down, circling a subject at the origin.
// Nothing solid is in the scene unless a test adds it.
class OrbitStage : public Stage {
public:
    OrbitStage() {
        subject = &Add("Subject");
        SceneObject& rigObject = Add("Rig");
        camera = &rigObject.CreateChild("Camera");
        camera->AddComponent<Camera>();
        rig = &rigObject.AddComponent<SmoothOrbitCam>();
        rig->target = subject;
        // Off by default here, so that only the ground test has its lowest pitch changed by what
        // lies below the rig.
        rig->EnableGroundHovering = false;
    }
    Input& In() { return engine.Module<Input>(); }
    // Runs the first frame, which takes no time.
    void Begin() { Start(); }
    Vector3 RigAt() const { return rig->GetTransform().Position(); }

    SceneObject* subject = nullptr;
    SceneObject* camera = nullptr;
    SmoothOrbitCam* rig = nullptr;
};

struct LimitCase {
    const char* name;
    float yMin, yMax, xMin, xMax;
    float velocityX, velocityY;  // degrees a frame, fed for one frame
    float pitch, yaw;            // after it
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// A negative velocityY raises the pitch: -100 asks for 100 and is stopped at 80. A yaw of 500 is
// held at 360, where wrapping would have given 140. A pair of limits that are both zero counts as
// no limit, so the same inputs then pass through as 100 and 500.
const LimitCase kLimits[] = {
    {"PitchStopsAtTheTop", -20, 80, -360, 360, 0, -100, 80, 0},
    {"PitchStopsAtTheBottom", -20, 80, -360, 360, 0, 100, -20, 0},
    {"BothPitchLimitsZeroLimitNothing", 0, 0, -360, 360, 0, -100, 100, 0},
    {"YawStopsAtOneTurnInsteadOfWrapping", -20, 80, -360, 360, 500, 0, 0, 360},
    {"YawStopsAtOneTurnTheOtherWay", -20, 80, -360, 360, -500, 0, 0, -360},
    {"BothYawLimitsZeroLimitNothing", -20, 80, 0, 0, 500, 0, 0, 500},
};

class OrbitLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(OrbitLimits, AfterOneFrame) {
    const LimitCase& c = GetParam();
    OrbitStage s;
    s.rig->yMinLimit = c.yMin;
    s.rig->yMaxLimit = c.yMax;
    s.rig->xMinLimit = c.xMin;
    s.rig->xMaxLimit = c.xMax;
    s.Begin();
    // Set after the first frame, so that exactly one frame applies them.
    s.rig->velocityX = c.velocityX;
    s.rig->velocityY = c.velocityY;
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.rig->rotationXAxis, c.pitch);
    EXPECT_FLOAT_EQ(s.rig->rotationYAxis, c.yaw);
}

INSTANTIATE_TEST_SUITE_P(Mechanics, OrbitLimits, ::testing::ValuesIn(kLimits),
                         CaseName());

TEST(OrbitCam, StartsFromTheRigsPoseAndPlacesItBehindAndAboveTheSubject) {
    OrbitStage s;
    // Tilted up a little: a pitch of -10, not 350.
    s.rig->GetTransform().SetRotation(Quaternion::Euler({-10, 0, 0}));
    s.Begin();
    EXPECT_NEAR(s.rig->rotationXAxis, -10, 1e-3);
    EXPECT_EQ(s.rig->targetPanCam, s.camera);
    // The lowest pitch is kept aside at the start, because hovering above ground overwrites
    // yMinLimit and needs the old value back later.
    EXPECT_FLOAT_EQ(s.rig->storedLimit, -20);
    // At pitch 30 and distance 5 the rig should sit 2.5 above the subject and about 4.33 behind it
    // on -z.
    s.rig->rotationXAxis = 30;
    s.Frames(1);
    EXPECT_NEAR(s.RigAt().y, 5 * std::sin(30 * kDegreesToRadians), 1e-4);
    EXPECT_NEAR(s.RigAt().z, -5 * std::cos(30 * kDegreesToRadians), 1e-4);
    // Looking down at the subject.
    EXPECT_LT(s.rig->GetTransform().Forward().y, 0);
}

TEST(OrbitCam, InertiaDecaysToRest) {
    OrbitStage s;
    s.Begin();
    s.rig->velocityX = 10;
    s.Frames(1);
    EXPECT_GT(s.rig->velocityX, 0);
    EXPECT_LT(s.rig->velocityX, 10);
    s.Seconds(10);
    // The yaw is noted once the velocity has died away, and ten more frames must leave it where it
    // is.
    float yaw = s.rig->rotationYAxis;
    EXPECT_NEAR(s.rig->velocityX, 0, 1e-4);
    s.Frames(10);
    EXPECT_NEAR(s.rig->rotationYAxis, yaw, 1e-3);
}

TEST(OrbitCam, CirclingOnItsOwnSettlesBelowTheOrbitingSpeed) {
    OrbitStage s;
    s.rig->enableAutomaticOrbiting = true;
    s.rig->orbitingSpeed = 2;
    s.Begin();
    s.Seconds(10);
    // The share by which velocity changes in one frame. Each frame moves it by t towards
    // orbitingSpeed and then takes t off again, so it rests where v = (v + (2 - v)t)(1 - t). With
    // t = 1/30 that gives 58/59, about 0.983, or roughly half the set speed.
    float t = 2.0f / 60;
    EXPECT_NEAR(s.rig->velocityX, 2 * (1 - t) / (2 - t), 1e-4);
}

TEST(OrbitCam, AtGameSpeedZeroKeepsItsVelocity) {
    OrbitStage s;
    s.Begin();
    s.rig->velocityX = 1;
    s.engine.SetTimeScale(0);
    // Without game time there is no decay, so the velocity is there unchanged when the game goes
    // on.
    s.Frames(5);
    EXPECT_FLOAT_EQ(s.rig->velocityX, 1);
}

struct WheelCase {
    const char* name;
    float scroll;
    float distance;
};

// One unit of scroll is worth 5 of distance, starting from 5: 0.2 gives 4, while 10 and -10 would
// give -45 and 55 and are held at 3 and 15.
TEST(OrbitCam, TheWheelZoomsBetweenTheLimits) {
    for (const WheelCase& c : {WheelCase{"In", 0.2f, 4}, WheelCase{"PastTheNearest", 10, 3},
                               WheelCase{"PastTheFarthest", -10, 15}}) {
        OrbitStage s;
        s.rig->InputSelection = InputType::MOUSE;
        s.Begin();
        s.In().Scroll(c.scroll);
        s.Frames(1);
        EXPECT_FLOAT_EQ(s.rig->distance, c.distance) << c.name;
    }
}

TEST(OrbitCam, MouseOrbitsOnlyWhileItsKeyIsHeld) {
    OrbitStage s;
    s.rig->InputSelection = InputType::MOUSE;
    s.Begin();
    s.In().MoveMouse({700, 360});
    s.Frames(1);
    s.In().MoveMouse({710, 360});
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.rig->velocityX, 0);  // orbitKey is none

    // The key is named only now; the earlier mouse movement with no orbit key must not have built
    // up any velocity.
    s.rig->orbitKey = "mouse 1";
    s.In().SetMouseButton(1, true);
    s.In().MoveMouse({720, 360});
    s.Frames(1);
    EXPECT_TRUE(s.rig->doOrbit);
    EXPECT_GT(s.rig->rotationYAxis, 0);
}

// A full-screen panel over the view.
SceneObject& AddPanel(Stage& s) {
    SceneObject& canvas = s.Add("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = canvas.CreateChild("Panel");
    // Covers the whole 1280 by 720 screen, so every touch and mouse position used over it meets
    // the UI.
    panel.AddComponent<UiRect>().size = {1280, 720};
    panel.AddComponent<Image>();
    return panel;
}

TEST(OrbitCam, ADragOverTheUiDoesNotOrbitButTheWheelStillZooms) {
    OrbitStage s;
    AddPanel(s);
    s.rig->UiBlocksInteraction = true;
    s.Begin();
    s.In().SetTouch(0, {600, 300});
    s.Frames(1);
    // A drag of 60 pixels, the same one that does turn the rig in the test without a panel.
    s.In().SetTouch(0, {660, 300});
    s.Frames(2);
    EXPECT_TRUE(s.rig->uiBlocking);
    EXPECT_FLOAT_EQ(s.rig->velocityX, 0);
    EXPECT_FLOAT_EQ(s.rig->rotationYAxis, 0);

    // Changes from touch to mouse input, so that the wheel is read.
    s.rig->useTouch = false;
    s.In().ReleaseTouch(0);
    s.In().MoveMouse({640, 360});
    // Moves the distance from 5 to 10 although uiBlocking is still set: the UI holds back orbiting
    // but not zooming.
    s.In().Scroll(-1);
    s.Frames(1);
    EXPECT_TRUE(s.rig->uiBlocking);
    EXPECT_FLOAT_EQ(s.rig->distance, 10);
}

TEST(OrbitCam, OneFingerOrbitsWhereNoUiIs) {
    OrbitStage s;
    // Blocking is on, but there is no panel, so this shows that the option alone does not stop a
    // drag.
    s.rig->UiBlocksInteraction = true;
    s.Begin();
    s.In().SetTouch(0, {600, 300});
    s.Frames(1);
    s.In().SetTouch(0, {660, 300});
    s.Frames(1);
    EXPECT_FALSE(s.rig->uiBlocking);
    EXPECT_GT(s.rig->rotationYAxis, 0);
}

TEST(OrbitCam, APinchOfOnePixelGlidesTheDistanceToALimit) {
    for (float spread : {-1.0f, 1.0f}) {
        OrbitStage s;
        s.Begin();
        s.In().SetTouch(0, {500, 300});
        s.In().SetTouch(1, {700, 300});
        s.Frames(1);
        float limit = spread < 0 ? 15.0f : 3.0f;  // fingers closing zoom out
        // Each frame leaves 299/300 of the way to the limit. After 150 frames about 0.606 of it
        // remains, so the distance has gone from 5 to about 8.94 when closing and about 4.21 when
        // spreading.
        float keep = 1 - 2.0f / 60 * 0.1f;        // of the way left, each frame
        for (int frame = 1; frame <= 150; ++frame) {
            // The finger moves one more pixel each frame to keep the pinch going. When closing it
            // ends at 550, still clear of the other finger at 500.
            s.In().SetTouch(1, {700 + spread * static_cast<float>(frame), 300});
            s.Frames(1);
            EXPECT_NEAR(s.rig->distance, limit + (5 - limit) * std::pow(keep, frame), 1e-3) << spread << " " << frame;
        }
        EXPECT_FLOAT_EQ(s.rig->rotationYAxis, 0);  // two fingers do not orbit
    }
}

struct ObstacleCase {
    const char* name;
    float wallZ;
    float distanceMin;
    float cameraZMin, cameraZMax;  // where the rig comes to rest (the pull lags, so it ends nearer)
};

TEST(OrbitCam, PullsInFrontOfAnObstacleButNoNearerThanTheNearestZoom) {
    // The wall at -4 is half a unit thick, so its near face is at -3.75 and the rig must rest in
    // front of that. In the second case the wall is at -2, but the nearest zoom of 3 wins and the
    // rig stays at about -3, beyond the wall.
    for (const ObstacleCase& c : {ObstacleCase{"InFrontOfTheWallBehindTheMist", -4, 1, -3.75f, -1.25f},
                                  ObstacleCase{"StopsAtTheNearestZoom", -2, 3, -3.01f, -2.9f}}) {
        OrbitStage s;
        s.rig->NoObjectsBetween = true;
        s.rig->distance = 10;
        s.rig->distanceMin = c.distanceMin;
        SceneObject& wall = s.Add("Wall");
        wall.GetTransform().SetPosition({0, 0, c.wallZ});
        AddBox(wall, {10, 10, 0.5f});
        SceneObject& mist = s.Add("Mist");  // a trigger volume is no obstacle
        mist.GetTransform().SetPosition({0, 0, -1.5f});
        AddBox(mist, {10, 10, 0.5f}, true);
        s.Begin();
        // The rig closes in gradually, so it gets 30 s to come to rest before its position is
        // judged.
        s.Seconds(30);
        EXPECT_GE(s.rig->distance, c.distanceMin) << c.name;
        EXPECT_GT(s.RigAt().z, c.cameraZMin) << c.name;
        EXPECT_LT(s.RigAt().z, c.cameraZMax) << c.name;
    }
}

TEST(OrbitCam, GroundBelowFreezesTheLowestPitchUntilItIsFarAgain) {
    OrbitStage s;
    s.rig->EnableGroundHovering = true;
    SceneObject& ground = s.Add("Ground");
    ground.GetTransform().SetPosition({0, -3, 0});
    AddBox(ground, {100, 1, 100});
    s.Begin();
    // At distance 5 a pitch of 10 lifts the rig by about 0.87. The top of the ground is at -2.5,
    // which makes the height of about 3.4 named below.
    s.rig->rotationXAxis = 10;
    s.Frames(2);  // the rig is now about 3.4 above the ground
    EXPECT_FLOAT_EQ(s.rig->yMinLimit, 10);
    // This would lower the pitch from 10 to 0, but the frozen limit holds it at 10.
    s.rig->velocityY = 10;
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.rig->rotationXAxis, 10);
    // Far below the rig the ground no longer counts, and the lowest pitch goes back to the value
    // stored at the start.
    ground.GetTransform().SetPosition({0, -30, 0});
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.rig->yMinLimit, -20);
}

TEST(OrbitCam, PanningHoldsItsOffsetAndResetKeepsIt) {
    OrbitStage s;
    s.rig->InputSelection = InputType::MOUSE;
    s.rig->enablePanning = true;
    s.rig->panKey = "left shift";
    s.Begin();
    s.In().SetKey("left shift", true);
    s.In().MoveMouse({650, 360});
    s.Frames(1);
    s.In().SetKey("left shift", false);
    // The key is up by now. The camera gets 5 s to reach its offset, which must hold without
    // further input.
    s.Seconds(5);
    Vector3 offset = s.camera->GetTransform().LocalPosition();
    // The offset is velocityPanX times the distance of 5, divided by -10, so half of it with the
    // sign turned.
    EXPECT_NEAR(offset.x, s.rig->velocityPanX * 5 / -10, 1e-3);
    EXPECT_LT(offset.x, 0);
    float panX = s.rig->velocityPanX;
    // The offset follows from velocityPanX, so a reset that changed it would make the camera slide
    // away from where it was panned.
    s.rig->ResetValues();
    EXPECT_NEAR(s.rig->velocityPanX, panX, 1e-5);
}

TEST(OrbitCam, WithoutATargetNothingMoves) {
    OrbitStage s;
    s.rig->target = nullptr;
    // Set before the first frame. It must stay at exactly 5, since without a target not even the
    // decay runs.
    s.rig->velocityX = 5;
    s.Begin();
    s.Frames(5);
    EXPECT_FLOAT_EQ(s.rig->velocityX, 5);
    EXPECT_EQ(s.RigAt(), (Vector3{}));
}

// The completion rig, switched on, circles the vehicle the driving camera
// follows; following nothing (the pulling contest), it circles a focus kept
// between the two tractors of the contest line that is on, far enough out
// for both.
TEST(OrbitFollowedVehicle, CirclesTheFollowedVehicleOrTheContestsTwoTractors) {
    OrbitStage stage;
    SceneObject& followObject = stage.Add("FollowCamera");
    auto& follow = followObject.AddComponent<VehicleCamera>();
    SceneObject& tractor = stage.Add("Tractor");
    tractor.GetTransform().SetPosition({0, 0, 0});
    SceneObject& opponent = stage.Add("Opponent");
    opponent.GetTransform().SetPosition({0, 0, -8});
    // Switched off, which makes its contest line one to skip even though it is first in the list.
    SceneObject& otherTractor = stage.Add("Other tractor", false);
    SceneObject& focus = stage.Add("Focus");
    auto line = [&](const char* name, SceneObject& player) {
        auto& made = stage.Add(name).AddComponent<TochanLine>();
        made.Player = &player;
        made.Opponent = &opponent;
        return &made;
    };
    // The line of a tractor not chosen comes first and is passed over.
    TochanLine* lines[] = {line("Line of another", otherTractor), line("Line", tractor)};
    SceneObject& rigObject = stage.rig->Object();
    auto& aim = rigObject.AddComponent<OrbitFollowedVehicle>();
    aim.followCamera = &follow;
    aim.contestLines = {lines[0], lines[1]};
    aim.focus = &focus;
    stage.rig->distance = 10;
    // Off during the first frame, because the helper chooses its target when the rig is switched
    // on.
    rigObject.SetActive(false);
    stage.Begin();

    rigObject.SetActive(true);
    stage.Frames(1);
    EXPECT_EQ(stage.rig->target, &focus);
    // The focus sits midway between the tractors, at -4 for 0 and -8. With the two 8 apart, the
    // distance grows from 10 to 12.
    EXPECT_NEAR((focus.GetTransform().Position() - Vector3{0, 0, -4}).Length(), 0, 1e-5);
    EXPECT_FLOAT_EQ(stage.rig->distance, 12);
    opponent.GetTransform().SetPosition({0, 0, -10});
    stage.Frames(1);
    EXPECT_NEAR((focus.GetTransform().Position() - Vector3{0, 0, -5}).Length(), 0, 1e-5) << "it follows them";

    // The rig goes off and on again so that the choice is made anew, now with a vehicle for the
    // driving camera to follow. The target is checked before any frame runs.
    rigObject.SetActive(false);
    auto& vehicle = tractor.AddComponent<VehicleController>();
    follow.SetTarget(&vehicle);
    rigObject.SetActive(true);
    EXPECT_EQ(stage.rig->target, &tractor);
    // Moved by hand to an odd place: if the helper were still placing the focus, the next frame
    // would pull it back between the tractors.
    focus.GetTransform().SetPosition({7, 7, 7});
    stage.Frames(1);
    EXPECT_NEAR((focus.GetTransform().Position() - Vector3{7, 7, 7}).Length(), 0, 1e-5) << "no longer placed";
}

}  // namespace
}  // namespace furrow::testing
