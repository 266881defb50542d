/*
 * Turns a held script value, a pointer or the walking keys into one push, read as two axes.
 * Pointer events store the push in `pointer_`, and Value picks the source afresh at each read:
 * script first, then a pressed pointer, then the keys.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

const ClassRegistration<Joystick> registration("Joystick", [](auto& c) {
    c.Field("deadZone", &Joystick::deadZone);
    c.Field("keyboardInput", &Joystick::keyboardInput);
    // The axes can be read by name, but writing them does nothing.
    auto none = [](Joystick&, const float&) {};
    c.template Property<float>("Horizontal", [](Joystick& j) { return j.Horizontal(); }, none);
    c.template Property<float>("Vertical", [](Joystick& j) { return j.Vertical(); }, none);
});

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

Vector2 Joystick::Value() const {
    Engine* engine = Object().GetEngine();
    if (!engine || !IsActiveAndEnabled()) return {};
    // A held value skips the dead zone as well as the pointer and keys.
    if (const HeldControls& held = engine->Module<HeldControls>(); held.joystickHeld) {
        return {Clamp1(held.joystick.x), Clamp1(held.joystick.y)};
    }
    Vector2 push = pointer_;
    // A press silences the keys even while it rests at the centre. Opposite keys cancel out, 1 - 1
    // = 0.
    if (!pressed_ && keyboardInput) {
        const Input& input = engine->Module<Input>();
        auto pressed = [&input](KeyAction action) { return input.GetAction(action) ? 1.0f : 0.0f; };
        push = {pressed(KeyAction::WalkRight) - pressed(KeyAction::WalkLeft),
                pressed(KeyAction::WalkForward) - pressed(KeyAction::WalkBack)};
    }
    // The dead zone measures the whole push, not each axis: with 0.2, a push of (0.15, 0.15) has
    // length 0.21 and counts.
    if (push.Length() < deadZone) return {};
    return {Clamp1(push.x), Clamp1(push.y)};
}

void Joystick::Follow(const PointerEvent& event) {
    std::optional<ScreenRect> rect = ScreenRectOf(Object(), event.screenSize);
    if (!rect) return;
    Vector2 size = rect->Size();
    float reach = std::min(size.x, size.y) / 2;
    if (reach <= 0) return;
    Vector2 offset = event.position - rect->Center();
    // An area of 200x100 has a reach of 50, so an offset of (25, 80) gives (0.5, 1).
    pointer_ = {Clamp1(offset.x / reach), Clamp1(offset.y / reach)};
}

void Joystick::OnPointerDown(const PointerEvent& event) {
    pressed_ = true;
    Follow(event);
}

void Joystick::OnDrag(const PointerEvent& event) {
    if (pressed_) Follow(event);
}

void Joystick::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    pointer_ = {};
}

// Forgets the press, so a stick turned on again starts at the middle without waiting for a
// release.
void Joystick::OnDisabled() {
    pressed_ = false;
    pointer_ = {};
}

}  // namespace furrow
