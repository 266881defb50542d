/*
 * Measures a drag frame by frame: the press records a starting point, and each frame stores the
 * movement since the previous one in TouchDist.
 */
#include "gameplay/FixedTouchField.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<FixedTouchField> registration("FixedTouchField", [](auto& c) {
    c.Field("TouchDist", &FixedTouchField::TouchDist);
    c.Field("PointerOld", &FixedTouchField::PointerOld);
    c.Field("PointerId", &FixedTouchField::PointerId);
    c.Field("Pressed", &FixedTouchField::Pressed);
});

}  // namespace

void FixedTouchField::OnPointerDown(const PointerEvent& event) {
    Pressed = true;
    PointerId = event.pointerId;
    // Starting from the press position keeps the gap between two separate drags out of the first
    // distance.
    PointerOld = event.position;
}

void FixedTouchField::OnPointerUp(const PointerEvent&) { Pressed = false; }

// The pointer id counts among this frame's touches; a mouse press (id -1)
// follows the mouse.
void FixedTouchField::OnFrame() {
    if (!Pressed) {
        // Cleared on each frame without a press, so the last movement does not linger after
        // release.
        TouchDist = {};
        return;
    }
    const Input& input = GetEngine().Module<Input>();
    Vector2 now = PointerId >= 0 && PointerId < input.TouchCount() ? input.Touches()[PointerId].position
                                                                    : input.MousePosition();
    TouchDist = now - PointerOld;
    // Moving from (100, 50) to (112, 47) gives (12, -3), and the next frame measures from (112,
    // 47).
    PointerOld = now;
}

}  // namespace furrow
