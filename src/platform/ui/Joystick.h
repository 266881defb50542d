#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// The on-screen stick. A finger or the mouse pressed on its area and moved
// from the area's centre sets it, full at half the area's smaller side;
// released, it springs back to the middle. On a desktop the keys bound to
// walking push it as well (by default "w", "a", "s", "d" and the arrows),
// and a script may hold it (HeldControls). Each axis reads from -1 to 1.
class Joystick : public Component, public PointerHandler {
public:
    // A push shorter than this fraction of the travel reads as none.
    float deadZone = 0;
    bool keyboardInput = true;

    float Horizontal() const { return Value().x; }
    float Vertical() const { return Value().y; }
    Vector2 Value() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnDisabled() override;

private:
    void Follow(const PointerEvent& event);

    bool pressed_ = false;
    Vector2 pointer_;  // the push, each axis -1 to 1
};

}  // namespace furrow
