/*
 * Works out, flat on the ground, how far the target is and at what angle it lies from the view's
 * heading, then writes the rounded distance to the text. It runs at each late step and whenever
 * Follow is called directly.
 */
#include "platform/presentation/GoalPointer.h"

#include <cmath>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<GoalPointer> registration("GoalPointer", [](auto& c) {
    c.Field("target", &GoalPointer::target);
    c.Field("from", &GoalPointer::from);
    c.Field("viewer", &GoalPointer::viewer);
    c.Field("distanceText", &GoalPointer::distanceText);
    // The setter does nothing, so both properties are read-only.
    auto none = [](GoalPointer&, const float&) {};
    c.template Property<float>("bearing", [](GoalPointer& p) { return p.Bearing(); }, none);
    c.template Property<float>("distance", [](GoalPointer& p) { return p.Distance(); }, none);
});

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

// After the frame's moves, so the arrow shows where things are now.
void GoalPointer::OnLateStep() { Follow(); }

void GoalPointer::Follow() {
    if (!target) return;
    const SceneObject* origin = from ? from : viewer;
    if (!origin) return;
    Vector3 to = Flat(target->GetTransform().Position() - origin->GetTransform().Position());
    distance_ = to.Length();
    Vector3 ahead = Flat((viewer ? viewer : origin)->GetTransform().Forward());
    // With the view straight up or down, or the goal underfoot, there is no direction to measure,
    // so the last bearing stays.
    if (ahead.Length() > 1e-5f && distance_ > 1e-5f) {
        ahead = ahead.Normalized();
        // Heading +z gives a right of +x, so a goal at +x has a bearing of 90.
        Vector3 right{ahead.z, 0, -ahead.x};
        bearing_ = std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, ahead)) * 180 / 3.14159265f;
    }
    int metres = static_cast<int>(std::lround(distance_));
    // Text is set only when the whole metre changes; starting from -1 lets a distance of 0 be
    // written too.
    if (distanceText && metres != shownMetres_) {
        shownMetres_ = metres;
        distanceText->SetText(std::to_string(metres) + " m");
    }
}

}  // namespace furrow
