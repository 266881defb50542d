#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// A screen area of the on-foot canvas that turns a finger (or mouse) drag
// into the distance dragged this frame, in pixels, for the on-foot camera.
class FixedTouchField : public Component, public PointerHandler {
public:
    Vector2 TouchDist;
    Vector2 PointerOld;
    int32_t PointerId = 0;
    bool Pressed = false;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnFrame() override;
};

}  // namespace furrow
