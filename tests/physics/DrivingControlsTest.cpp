/*
 * Checks how on-screen driving widgets turn pointer events, keys, tilt and script-held values into
 * throttle and steer, and how a dashboard shows a tractor's speed. The widget tests build a
 * ControlsWorld, hang widgets on its canvas and call their pointer handlers directly. A widget's
 * own value can be read straight after such a call, while key presses and what DrivingCanvas
 * writes to HeldControls are read after a RunFrame. The dashboard tests create their objects first
 * and hand them to a TractorWorld, then let it run for some seconds and compare the dashboard with
 * the vehicle.
 */
#include <gtest/gtest.h>

#include "TractorFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gauge.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/SteeringWheel.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/VehicleCamera.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

constexpr Vector2 kScreen{1280, 720};

// A 200 x 200 pixel widget centred at (200, 200) on a pixel canvas.
template <class Widget>
Widget& AddWidget(SceneObject& canvas, const std::string& name) {
    SceneObject& object = canvas.CreateChild(name);
    auto& rect = object.AddComponent<UiRect>();
    // Both anchors sit at the canvas origin, so the rect covers 100 to 300 on each axis and the
    // pointer positions in the tests can be written as plain pixels, with y growing upwards.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.position = {200, 200};
    rect.size = {200, 200};
    return object.AddComponent<Widget>();
}

// Events made here differ in their position alone, so a press, its drags and its release agree in
// everything else.
PointerEvent At(Vector2 position) { return PointerEvent{0, position, {}, kScreen}; }

// An activated engine with one root object that carries a Canvas. Widgets are added to it after
// activation, by each test itself.
struct ControlsWorld {
    Engine engine;
    SceneObject* canvas;
    ControlsWorld() {
        auto root = std::make_unique<SceneObject>("Canvas");
        root->AddComponent<Canvas>();
        // The engine takes ownership of the root below. Moving the unique_ptr leaves the object
        // where it is, so this pointer holds as long as the engine keeps the object.
        canvas = root.get();
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(root));
        ActivatePhysicsScene(engine, std::move(roots));
    }
    Input& input() { return engine.Module<Input>(); }
};

// The expected value is the pointer's offset from the centre at (200, 200) divided by 100 and
// clamped on each axis: x 250 gives 0.5, and x 500 gives 3, clamped to 1. The diagonal stays (1,
// 1) and is not scaled back to length 1.
struct StickCase {
    const char* name;
    Vector2 pointer;
    Vector2 expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the struct's raw bytes.
void PrintTo(const StickCase& c, std::ostream* out) { *out << c.name; }

class JoystickPointer : public ::testing::TestWithParam<StickCase> {};

// Full at half the area's side (100 px from the centre), each axis -1 to 1.
TEST_P(JoystickPointer, ReadsTheDragFromTheCentre) {
    ControlsWorld w;
    Joystick& stick = AddWidget<Joystick>(*w.canvas, "Stick");
    stick.OnPointerDown(At({200, 200}));
    stick.OnDrag(At(GetParam().pointer));
    EXPECT_NEAR(stick.Horizontal(), GetParam().expected.x, 1e-5);
    EXPECT_NEAR(stick.Vertical(), GetParam().expected.y, 1e-5);
    stick.OnPointerUp(At(GetParam().pointer));
    // Compared exactly: a released stick reads zero at once, without a frame in between.
    EXPECT_EQ(stick.Value(), Vector2{});
}

INSTANTIATE_TEST_SUITE_P(Controls, JoystickPointer,
                         ::testing::Values(StickCase{"Centre", {200, 200}, {0, 0}},
                                           StickCase{"HalfRight", {250, 200}, {0.5f, 0}},
                                           StickCase{"FullDown", {200, 100}, {0, -1}},
                                           StickCase{"PastTheEdgeStaysFull", {500, 200}, {1, 0}},
                                           StickCase{"Diagonal", {300, 300}, {1, 1}}),
                         CaseName());

TEST(Joystick, KeysPushItOnADesktopAndAScriptHoldsIt) {
    ControlsWorld w;
    Joystick& stick = AddWidget<Joystick>(*w.canvas, "Stick");
    // One letter key and one arrow key, to show that both sets push the same stick: "w" gives y 1
    // and "left" gives x -1.
    w.input().SetKey("w", true);
    w.input().SetKey("left", true);
    w.engine.RunFrame();
    EXPECT_EQ(stick.Value(), (Vector2{-1, 1}));
    // Both keys are still down here, so the zero comes from the switch alone, and it takes effect
    // without another frame.
    stick.keyboardInput = false;
    EXPECT_EQ(stick.Value(), Vector2{});

    HeldControls& held = w.engine.Module<HeldControls>();
    // A value held by a script is read even with the keyboard switched off and no pointer on the
    // stick.
    held.joystickHeld = true;
    held.joystick = {0.25f, -0.5f};
    EXPECT_EQ(stick.Value(), (Vector2{0.25f, -0.5f}));
}

TEST(Joystick, ADeadZoneReadsAsNone) {
    ControlsWorld w;
    Joystick& stick = AddWidget<Joystick>(*w.canvas, "Stick");
    stick.deadZone = 0.2f;
    // 15 px of 100 is 0.15, below the dead zone of 0.2.
    stick.OnPointerDown(At({215, 200}));
    EXPECT_EQ(stick.Value(), Vector2{});
    // 30 px reads as the full 0.3. The range beyond the dead zone is not stretched to start from
    // zero, which would give 0.125.
    stick.OnDrag(At({230, 200}));
    EXPECT_NEAR(stick.Horizontal(), 0.3f, 1e-5);
}

TEST(SteeringWheel, TurnsWithTheDragAndSpringsBack) {
    ControlsWorld w;
    SteeringWheel& wheel = AddWidget<SteeringWheel>(*w.canvas, "Wheel");
    wheel.maxAngle = 180;
    wheel.OnPointerDown(At({200, 300}));  // at the top
    wheel.OnDrag(At({300, 200}));         // a quarter turn clockwise, to the right
    EXPECT_NEAR(wheel.Angle(), 90, 1e-3);
    EXPECT_NEAR(wheel.Value(), 0.5f, 1e-5);
    // The turn is fed in quarters, because a single jump to the opposite side would be half a turn
    // and could be read either way round. The drags add up to 270 degrees, and the wheel stops at
    // its maxAngle of 180.
    wheel.OnDrag(At({200, 100}));
    wheel.OnDrag(At({100, 200}));  // three quarters: held at the stop
    EXPECT_NEAR(wheel.Value(), 1, 1e-5);
    wheel.OnPointerUp(At({100, 200}));
    // The wheel springs back over frames, not on release. Within 60 frames it must be at exactly
    // 0, not merely close to it.
    for (int i = 0; i < 60; ++i) w.engine.RunFrame();
    EXPECT_EQ(wheel.Value(), 0);
}

// One control mode and an action on its widgets. The action runs after the mode is set and before
// the single frame that carries the widgets' state into HeldControls.
struct ModeCase {
    const char* name;
    int32_t mode;
    std::function<void(ControlsWorld&, DrivingCanvas&)> act;
    float throttle, steer;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class CanvasModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CanvasModes, HoldWhatTheModesWidgetsSay) {
    ControlsWorld w;
    DrivingCanvas& canvas = w.canvas->AddComponent<DrivingCanvas>();
    // All six widgets exist in each case and lie on the same spot, so a result can only come from
    // the mode picking the right ones. The actions call the widgets' handlers themselves, so the
    // overlap does no harm.
    canvas.gasButton = &AddWidget<DrivingButton>(*w.canvas, "Gas");
    canvas.brakeButton = &AddWidget<DrivingButton>(*w.canvas, "Brake");
    canvas.leftButton = &AddWidget<DrivingButton>(*w.canvas, "Left");
    canvas.rightButton = &AddWidget<DrivingButton>(*w.canvas, "Right");
    canvas.steeringWheel = &AddWidget<SteeringWheel>(*w.canvas, "Wheel");
    canvas.joystick = &AddWidget<Joystick>(*w.canvas, "Stick");
    canvas.SetControlMode(GetParam().mode);
    GetParam().act(w, canvas);
    w.engine.RunFrame();
    const HeldControls& held = w.engine.Module<HeldControls>();
    EXPECT_NEAR(held.canvas.throttle, GetParam().throttle, 1e-5);
    EXPECT_NEAR(held.canvas.steer, GetParam().steer, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CanvasModes,
    ::testing::Values(
        ModeCase{"TouchButtons", DrivingCanvas::kTouchButtons,
                 [](ControlsWorld&, DrivingCanvas& c) {
                     // The position (0, 0) lies outside the button's rect. A button counts as
                     // pressed from the call alone, wherever the pointer is.
                     c.gasButton->OnPointerDown(At({}));
                     c.leftButton->OnPointerDown(At({}));
                 },
                 1, -1},
        ModeCase{"TouchButtonsBrakePedal", DrivingCanvas::kTouchButtons,
                 [](ControlsWorld&, DrivingCanvas& c) { c.brakeButton->OnPointerDown(At({})); }, -1, 0},
        ModeCase{"Tilt", DrivingCanvas::kTilt,
                 [](ControlsWorld& w, DrivingCanvas& c) {
                     c.gasButton->OnPointerDown(At({}));
                     // Steering comes from the x component, doubled: 0.25 reads as 0.5. The
                     // throttle still comes from the gas button.
                     w.input().SetAcceleration({0.25f, 0, -1});
                 },
                 1, 0.5f},
        ModeCase{"SteeringWheel", DrivingCanvas::kSteeringWheel,
                 [](ControlsWorld&, DrivingCanvas& c) {
                     // A quarter turn from the top to the right. This wheel keeps its default
                     // maxAngle, so the steer expected is 90 / 270, and with no pedal pressed the
                     // throttle is 0.
                     c.steeringWheel->OnPointerDown(At({200, 300}));
                     c.steeringWheel->OnDrag(At({300, 200}));
                 },
                 0, 90.0f / 270},
        ModeCase{"Joystick", DrivingCanvas::kJoystick,
                 [](ControlsWorld&, DrivingCanvas& c) {
                     c.joystick->OnPointerDown(At({200, 200}));
                     // The offset (-50, 50) reads as (-0.5, 0.5): y becomes the throttle and x the
                     // steer.
                     c.joystick->OnDrag(At({150, 250}));
                 },
                 0.5f, -0.5f}),
    CaseName());

// The control switch changes the steering wheel to touch buttons and back;
// tilt and joystick stay. Each press runs the hook.
TEST(DrivingCanvas, TheControlSwitchTogglesWheelAndButtonsAndRunsItsHook) {
    ControlsWorld w;
    DrivingCanvas& canvas = w.canvas->AddComponent<DrivingCanvas>();
    canvas.touchControls = &w.canvas->CreateChild("TouchControls");
    canvas.steeringWheelControls = &w.canvas->CreateChild("WheelControls");
    int hooked = 0;
    canvas.onControlSwitch.AddListener([&hooked] { ++hooked; });
    std::vector<int32_t> modes;
    // From 0 (touch buttons) to 2 (steering wheel) and back, then 1 (tilt) and 3 (joystick), which
    // a press leaves alone. Four presses give four hook calls, so SetControlMode itself does not
    // run the hook.
    for (int32_t start : {0, 2, 1, 3}) {
        canvas.SetControlMode(start);
        canvas.SwitchControl();
        modes.push_back(canvas.ControlMode());
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{2, 0, 1, 3}));
    EXPECT_EQ(hooked, 4);
    // The groups follow the mode at once, with no frame run.
    canvas.SetControlMode(DrivingCanvas::kSteeringWheel);
    EXPECT_FALSE(canvas.touchControls->ActiveSelf());
    EXPECT_TRUE(canvas.steeringWheelControls->ActiveSelf());
}

TEST(DrivingCanvas, AnUnknownModeIsReported) {
    ControlsWorld w;
    DrivingCanvas& canvas = w.canvas->AddComponent<DrivingCanvas>();
    canvas.SetControlMode(7);
    ASSERT_EQ(w.engine.Faults().size(), 1u);
    EXPECT_EQ(w.engine.Faults()[0],
              "DrivingCanvas on \"Canvas\": controlMode must be 0 (touch buttons), 1 (tilt), 2 (steering wheel) or 3 "
              "(joystick), found 7");
    // The bad number is not kept: the canvas reads as touch buttons after the report.
    EXPECT_EQ(canvas.ControlMode(), DrivingCanvas::kTouchButtons);
}

TEST(Dashboard, ShowsTheSpeedAndChangesTheCameraBeforeItsHook) {
    std::vector<std::unique_ptr<SceneObject>> others;
    // These references to components stay good while the vector grows and is moved, since it holds
    // pointers and the objects themselves stay put.
    others.push_back(std::make_unique<SceneObject>("VehicleCam"));
    VehicleCamera& camera = others.back()->AddComponent<VehicleCamera>();
    others.push_back(std::make_unique<SceneObject>("Dashboard"));
    Dashboard& dashboard = others.back()->AddComponent<Dashboard>();
    Text& speedText = others.back()->CreateChild("Speed").AddComponent<Text>();
    dashboard.speedText = &speedText;
    TractorWorld w({}, std::move(others));
    // The tractor comes with the world, so the camera can get its target only now.
    camera.target = &w.Vehicle();
    w.Hold(1, 0, 0);
    w.Seconds(8);
    EXPECT_NEAR(dashboard.Speed(), w.Vehicle().Speed(), 1.0f);
    // The text is the speed rounded to the nearest whole number, so 17.6 shows as "18".
    EXPECT_EQ(speedText.text, std::to_string(static_cast<int>(std::lround(dashboard.Speed()))));

    // The view is read inside the hook, which shows that the camera had already changed when the
    // hook ran. The -1 remains if it is never called.
    int32_t viewInHook = -1;
    dashboard.onChangeCamera.AddListener([&] { viewInHook = camera.CurrentView(); });
    dashboard.ChangeCamera();
    EXPECT_EQ(viewInHook, VehicleCamera::kCab);
}

// Without a vehicle of its own the speedometer reads the first tractor that
// can be driven now: a tractor whose controller is switched off hands over to
// the next, even while it still rolls.
TEST(Dashboard, ReadsTheFirstTractorThatCanBeDrivenNow) {
    std::vector<std::unique_ptr<SceneObject>> others;
    others.push_back(MakeTractor("Parked", {10, 0, 0}));
    others.back()->GetComponent<Rigidbody>()->SetKinematic(true);  // holds still whatever the throttle
    others.push_back(std::make_unique<SceneObject>("Dashboard"));
    Dashboard& dashboard = others.back()->AddComponent<Dashboard>();
    TractorWorld w({}, std::move(others));
    w.Hold(1, 0, 0);
    w.Seconds(5);
    ASSERT_GT(w.Vehicle().Speed(), 5);
    EXPECT_NEAR(dashboard.Speed(), w.Vehicle().Speed(), 1.0f);

    w.Vehicle().SetEnabled(false);
    w.engine.RunFrame();
    // Makes sure the 0 below cannot come from the tractor just switched off having stopped.
    ASSERT_GT(w.Vehicle().Speed(), 5) << "still rolling";
    EXPECT_EQ(dashboard.Speed(), 0) << "the parked tractor's";
}

// The dial shows what the text shows, with room past the vehicle's top
// speed; the dashboard's own UI comes up with it.
TEST(Dashboard, TheDialFollowsTheSpeedAndItsUiComesUpWithIt) {
    std::vector<std::unique_ptr<SceneObject>> others;
    others.push_back(std::make_unique<SceneObject>("DashboardUI"));
    SceneObject& ui = *others.back();
    // Switched off before the world starts, so that being active afterwards is the dashboard's
    // doing.
    ui.SetActive(false);
    Gauge& dial = ui.AddComponent<Gauge>();
    others.push_back(std::make_unique<SceneObject>("Dashboard"));
    Dashboard& dashboard = others.back()->AddComponent<Dashboard>();
    dashboard.speedGauge = &dial;
    dashboard.dashboardUI = &ui;
    TractorWorld w({}, std::move(others));
    EXPECT_TRUE(ui.ActiveInScene());
    w.Hold(1, 0, 0);
    w.Seconds(6);
    ASSERT_GT(w.Vehicle().Speed(), 5);
    EXPECT_FLOAT_EQ(dial.value, dashboard.Speed());
    // The dial ends at the next multiple of ten strictly above maxspeed: 22 gives 30, while 40
    // gives 50 and not 40. A maxspeed of 0 still leaves a dial of 10. The value is read again as
    // frames run, so a change shows after one.
    for (auto [top, dialTop] : {std::pair{22.0f, 30.0f}, {5.0f, 10.0f}, {40.0f, 50.0f}, {0.0f, 10.0f}}) {
        w.Vehicle().maxspeed = top;
        w.engine.RunFrame();
        EXPECT_EQ(dial.maxValue, dialTop) << "top speed " << top;
    }
}

}  // namespace
}  // namespace furrow::testing
