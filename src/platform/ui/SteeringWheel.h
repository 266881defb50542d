#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// The on-screen steering wheel: turned by dragging around its centre (a
// clockwise turn steers right), up to `maxAngle` either way; let go, it
// turns back to the middle at `returnSpeed`. The wheel's object turns with
// it, about the screen's normal.
class SteeringWheel : public Component, public PointerHandler {
public:
    float maxAngle = 270;     // degrees
    float returnSpeed = 540;  // degrees a second

    // From -1 (full left) to 1 (full right).
    float Value() const { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }
    float Angle() const { return angle_; }
    bool IsHeld() const { return held_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnDisabled() override;
    void OnFrame() override;

private:
    // The pointer's angle around the wheel's centre, clockwise, in degrees.
    bool PointerAngle(const PointerEvent& event, float& degrees) const;
    void TurnTo(float angle);

    bool held_ = false;
    float angle_ = 0;
    float lastPointer_ = 0;
};

}  // namespace furrow
