/*
 * Turns the on-screen driving controls into one throttle and one steer value each frame and hands
 * them to the engine's HeldControls module. mode_ decides both which control group ShowMode
 * switches on and which widgets ReadWidgets looks at, so the two must agree on every mode. OnFrame
 * reads and then publishes; OnDisabled withdraws what was published.
 */
#include "platform/vehicle/DrivingCanvas.h"

#include <algorithm>

#include "platform/vehicle/DrivingButton.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/SteeringWheel.h"

namespace furrow {

namespace {

const ClassRegistration<DrivingCanvas> registration("DrivingCanvas", [](auto& c) {
    using D = DrivingCanvas;
    c.Field("touchControls", &D::touchControls);
    c.Field("tiltControls", &D::tiltControls);
    c.Field("steeringWheelControls", &D::steeringWheelControls);
    c.Field("joystickControls", &D::joystickControls);
    c.Field("gasButton", &D::gasButton);
    c.Field("brakeButton", &D::brakeButton);
    c.Field("leftButton", &D::leftButton);
    c.Field("rightButton", &D::rightButton);
    c.Field("steeringWheel", &D::steeringWheel);
    c.Field("joystick", &D::joystick);
    c.Field("tiltSensitivity", &D::tiltSensitivity);
    c.Field("onControlSwitch", &D::onControlSwitch);
    // Scenes may set the starting mode; it is checked when the canvas starts.
    c.template Property<int32_t>("controlMode", [](D& d) { return d.ControlMode(); },
                                 [](D& d, const int32_t& mode) { d.SetControlMode(mode); });
    c.Operation("SwitchControl", &D::SwitchControl);
    c.Operation("SetControlMode", &D::SetControlMode);
});

// A missing button counts as released, so a canvas can leave out widgets it does not use.
float Pressed(const DrivingButton* button) { return button && button->IsPressed() ? 1.0f : 0.0f; }

}  // namespace

bool DrivingCanvas::ValidMode(int32_t mode) {
    // The range test relies on the mode constants being consecutive, from kTouchButtons to
    // kJoystick.
    if (mode >= kTouchButtons && mode <= kJoystick) return true;
    if (Engine* engine = Object().GetEngine()) {
        engine->ReportFault("DrivingCanvas on \"" + Object().Path() +
                            "\": controlMode must be 0 (touch buttons), 1 (tilt), 2 (steering wheel) or 3 (joystick), "
                            "found " + std::to_string(mode));
    }
    return false;
}

void DrivingCanvas::SetControlMode(int32_t mode) {
    // Before the canvas takes part (a scene's value) the mode is kept as
    // given and checked when it starts.
    if (Object().GetEngine() && !ValidMode(mode)) return;
    mode_ = mode;
    // While the canvas is off only the mode is stored; OnEnabled shows it later.
    if (IsActiveAndEnabled()) ShowMode();
}

void DrivingCanvas::SwitchControl() {
    // Swaps between wheel and buttons only. In tilt or joystick mode the mode stays as it is, yet
    // onControlSwitch still runs.
    if (mode_ == kSteeringWheel) {
        SetControlMode(kTouchButtons);
    } else if (mode_ == kTouchButtons) {
        SetControlMode(kSteeringWheel);
    }
    onControlSwitch.Invoke();
}

void DrivingCanvas::ShowMode() {
    auto show = [](SceneObject* group, bool on) {
        if (group) group->SetActive(on);
    };
    show(touchControls, mode_ == kTouchButtons);
    show(tiltControls, mode_ == kTilt);
    show(steeringWheelControls, mode_ == kSteeringWheel);
    show(joystickControls, mode_ == kJoystick);
}

void DrivingCanvas::OnEnabled() {
    // A bad starting mode is reported by ValidMode and replaced here, so ShowMode always has a
    // group to choose.
    if (!ValidMode(mode_)) mode_ = kTouchButtons;
    ShowMode();
}

void DrivingCanvas::OnDisabled() {
    throttle_ = steer_ = 0;
    // OnFrame no longer overwrites the entry once the canvas is off, so without this the last push
    // would stay in the module.
    GetEngine().Module<HeldControls>().canvas = {};
}

void DrivingCanvas::ReadWidgets() {
    // Gas alone gives 1, brake alone -1, and both together cancel to 0.
    float pedals = Pressed(gasButton) - Pressed(brakeButton);
    switch (mode_) {
        case kTouchButtons:
            throttle_ = pedals;
            steer_ = Pressed(rightButton) - Pressed(leftButton);
            break;
        case kTilt: {
            throttle_ = pedals;
            // With a sensitivity of 2, an acceleration of 0.3 steers 0.6, and 0.5 or more steers
            // fully right.
            steer_ = std::clamp(GetEngine().Module<Input>().Acceleration().x * tiltSensitivity, -1.0f, 1.0f);
            break;
        }
        case kSteeringWheel:
            throttle_ = pedals;
            steer_ = steeringWheel ? steeringWheel->Value() : 0.0f;
            break;
        case kJoystick:
            // The stick supplies both axes, so the pedal buttons have no effect in this mode.
            throttle_ = joystick ? joystick->Vertical() : 0.0f;
            steer_ = joystick ? joystick->Horizontal() : 0.0f;
            break;
    }
}

void DrivingCanvas::OnFrame() {
    ReadWidgets();
    // Written every frame, even at rest, so letting go of a control reaches the module as a zero.
    GetEngine().Module<HeldControls>().canvas = {throttle_, steer_, 0};
}

}  // namespace furrow
