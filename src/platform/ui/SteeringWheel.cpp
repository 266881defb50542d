#include "platform/ui/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

const ClassRegistration<SteeringWheel> wheelClass("SteeringWheel", [](auto& c) {
    c.Field("maxAngle", &SteeringWheel::maxAngle);
    c.Field("returnSpeed", &SteeringWheel::returnSpeed);
    c.template Property<float>("value", [](SteeringWheel& w) { return w.Value(); }, [](SteeringWheel&, const float&) {});
});

}  // namespace

bool SteeringWheel::PointerAngle(const PointerEvent& event, float& degrees) const {
    std::optional<ScreenRect> rect = ScreenRectOf(Object(), event.screenSize);
    if (!rect) return false;
    Vector2 offset = event.position - rect->Center();
    if (offset.Length() < 1) return false;  // at the hub the angle means nothing
    // Screen y is up: clockwise is the negative mathematical sense.
    degrees = -std::atan2(offset.y, offset.x) * kRadiansToDegrees;
    return true;
}

void SteeringWheel::TurnTo(float angle) {
    angle_ = std::clamp(angle, -maxAngle, maxAngle);
    GetTransform().SetLocalRotation(Quaternion::AngleAxis(-angle_, Vector3::Forward()));
}

void SteeringWheel::OnPointerDown(const PointerEvent& event) {
    held_ = PointerAngle(event, lastPointer_);
}

void SteeringWheel::OnDrag(const PointerEvent& event) {
    float now;
    if (!held_ || !PointerAngle(event, now)) return;
    // The shortest way round from the last angle, so a wheel turned past
    // half a turn keeps counting.
    float delta = std::remainder(now - lastPointer_, 360.0f);
    lastPointer_ = now;
    TurnTo(angle_ + delta);
}

void SteeringWheel::OnPointerUp(const PointerEvent&) { held_ = false; }

void SteeringWheel::OnDisabled() {
    held_ = false;
    angle_ = 0;
}

void SteeringWheel::OnFrame() {
    if (held_ || angle_ == 0) return;
    float back = returnSpeed * GetEngine().GetTime().unscaledDeltaTime;
    TurnTo(angle_ > 0 ? std::max(angle_ - back, 0.0f) : std::min(angle_ + back, 0.0f));
}

}  // namespace furrow
