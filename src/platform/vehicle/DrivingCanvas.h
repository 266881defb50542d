#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class DrivingButton;
class Joystick;
class SceneObject;
class SteeringWheel;

// The on-screen driving controls. The canvas keeps the control mode and
// shows that mode's group of widgets: 0 touch buttons (pedals and left and
// right buttons), 1 tilt (pedals, steering by tilting the device), 2
// steering wheel (pedals and the wheel), 3 joystick (forward and back on
// the stick drive and brake, left and right steer). Each frame it holds
// what its widgets say for the vehicles (HeldControls).
//
// The control-switch button changes the steering wheel to touch buttons and
// back (tilt and joystick stay) and then runs `onControlSwitch`, where the
// game hooks its own response.
class DrivingCanvas : public Component {
public:
    enum Mode : int32_t { kTouchButtons = 0, kTilt = 1, kSteeringWheel = 2, kJoystick = 3 };

    SceneObject* touchControls = nullptr;
    SceneObject* tiltControls = nullptr;
    SceneObject* steeringWheelControls = nullptr;
    SceneObject* joystickControls = nullptr;
    DrivingButton* gasButton = nullptr;
    DrivingButton* brakeButton = nullptr;
    DrivingButton* leftButton = nullptr;
    DrivingButton* rightButton = nullptr;
    SteeringWheel* steeringWheel = nullptr;
    Joystick* joystick = nullptr;
    // Steering per g of sideways tilt (full at 1 / tiltSensitivity g).
    float tiltSensitivity = 2;
    EventList onControlSwitch;

    int32_t ControlMode() const { return mode_; }
    // An unknown mode is reported and changes nothing.
    void SetControlMode(int32_t mode);
    void SwitchControl();

    float Throttle() const { return throttle_; }
    float Steer() const { return steer_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void ShowMode();
    void ReadWidgets();
    bool ValidMode(int32_t mode);

    int32_t mode_ = kTouchButtons;
    float throttle_ = 0, steer_ = 0;
};

}  // namespace furrow
