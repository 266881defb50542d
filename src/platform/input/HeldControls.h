#pragma once

#include "platform/core/Math.h"

namespace furrow {

// The driving controls and the on-screen joystick as something holds them:
// a scenario script ("drive", "joystick") until it changes them, and the
// driving canvas's on-screen buttons frame by frame. Vehicles and joysticks
// add what the keyboard says.
class HeldControls final {
public:
    // Each from -1 to 1: throttle forward (negative: brake, then reverse),
    // steering to the right, brake.
    struct Driving {
        float throttle = 0;
        float steer = 0;
        float brake = 0;
    };
    Driving script;
    Driving canvas;

    bool joystickHeld = false;
    Vector2 joystick;  // while held: horizontal and vertical, each -1 to 1
};

}  // namespace furrow
