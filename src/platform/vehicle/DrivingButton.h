#pragma once

#include "platform/core/Component.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// An on-screen pedal or steering button of the driving canvas: pressed
// while a finger or the mouse holds it down.
class DrivingButton : public Component, public PointerHandler {
public:
    bool IsPressed() const { return pressed_ && IsActiveAndEnabled(); }
    void SetPressed(bool pressed) { pressed_ = pressed; }

    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }

protected:
    void OnDisabled() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace furrow
