/*
 * Poses the camera's own object from its target's transform in each late step. Desired works out
 * the pose for the current view, and OnLateStep either takes it whole through Snap or eases part
 * of the way there. SetView clears placed_ and Snap records the target in followed_, so a changed
 * view or target leads to a snap in the next late step. Without a target the camera stays where it
 * is.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<VehicleCamera> registration("VehicleCamera", [](auto& c) {
    using V = VehicleCamera;
    c.Field("target", &V::target);
    c.Field("TPSHeight", &V::TPSHeight);
    c.Field("TPSDistance", &V::TPSDistance);
    c.Field("TPSPitch", &V::TPSPitch);
    c.Field("TPSOffset", &V::TPSOffset);
    c.Field("followSpeed", &V::followSpeed);
    c.Field("cabOffset", &V::cabOffset);
    c.Field("topHeight", &V::topHeight);
    // Goes through SetView rather than a plain field, so a write is checked and makes the camera
    // snap.
    c.template Property<int32_t>("view", [](V& v) { return v.CurrentView(); },
                                 [](V& v, const int32_t& view) { v.SetView(view); });
    c.Operation("ChangeCamera", &V::ChangeCamera);
    c.Operation("SetView", &V::SetView);
    c.Operation("SetTarget", &V::SetTargetObject);
});

// The vehicle's heading alone: the camera does not roll or pitch with the
// bumps of the field.
Quaternion Heading(const Transform& vehicle) {
    Vector3 forward = vehicle.Forward();
    // Only the direction of x and z counts: forward (1, 0, 0) gives 90 degrees, (0, 0, 1) gives 0.
    float yaw = std::atan2(forward.x, forward.z) * kRadiansToDegrees;
    return Quaternion::Euler({0, yaw, 0});
}

}  // namespace

bool VehicleCamera::ValidView(int32_t view) const {
    if (view >= kBehind && view <= kTop) return true;
    if (Engine* engine = Object().GetEngine()) {
        engine->ReportFault("VehicleCamera on \"" + Object().Path() + "\": view must be 0 (behind), 1 (cab) or 2 (top), found " +
                            std::to_string(view));
    }
    return false;
}

void VehicleCamera::SetView(int32_t view) {
    // A scene's value is kept as given and checked when the camera starts.
    if (Object().GetEngine() && !ValidView(view)) return;
    if (view == view_) return;
    view_ = view;
    placed_ = false;
}

// The 3 must match the number of View values: from top, (2 + 1) % 3 is 0, behind again.
void VehicleCamera::ChangeCamera() { SetView((view_ + 1) % 3); }

void VehicleCamera::SetTargetObject(SceneObject* vehicle) {
    // Null clears the target without a report; an object lacking the controller clears it too.
    target = vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
    if (vehicle && !target && Object().GetEngine()) {
        GetEngine().ReportFault("VehicleCamera on \"" + Object().Path() + "\": \"" + vehicle->Path() +
                                "\" has no VehicleController to follow");
    }
}

Vector3 VehicleCamera::DesiredPosition() const { return Desired().position; }

Quaternion VehicleCamera::DesiredRotation() const { return Desired().rotation; }

VehicleCamera::Pose VehicleCamera::Desired() const {
    if (!target) return {GetTransform().Position(), GetTransform().Rotation()};
    const Transform& vehicle = target->GetTransform();
    switch (view_) {
        // The cab takes the vehicle's full rotation, so this view does pitch and roll with it.
        case kCab: return {vehicle.TransformPoint(cabOffset), vehicle.Rotation()};
        case kTop: return {vehicle.Position() + Vector3{0, topHeight, 0}, Heading(vehicle) * Quaternion::Euler({90, 0, 0})};
        default: {
            Quaternion heading = Heading(vehicle);
            Vector3 pivot = vehicle.Position() + heading * TPSOffset;
            // With the default values, a vehicle at the origin with yaw 0 puts the camera at (0,
            // 3, -8), pitched 10 degrees down.
            return {pivot + heading * Vector3{0, TPSHeight, -TPSDistance}, heading * Tilt()};
        }
    }
}

Quaternion VehicleCamera::Tilt() const {
    // tiltPitch_ starts as NaN, which equals nothing, so the first call always fills the cache.
    if (!(tiltPitch_ == TPSPitch)) {
        tiltPitch_ = TPSPitch;
        tilt_ = Quaternion::Euler({TPSPitch, 0, 0});
    }
    return tilt_;
}

void VehicleCamera::Snap() {
    Pose desired = Desired();
    GetTransform().SetPose(desired.position, desired.rotation);
    followed_ = target;
    placed_ = true;
}

void VehicleCamera::OnEnabled() {
    if (!ValidView(view_)) view_ = kBehind;
    // A camera switched on again snaps instead of gliding from its old place.
    placed_ = false;
}

void VehicleCamera::OnLateStep() {
    if (!target) return;
    // The cab view rides with the vehicle; a new target or view is taken at once.
    if (!placed_ || target != followed_ || view_ == kCab) {
        Snap();
        return;
    }
    // The exponential makes the easing independent of frame rate: at followSpeed 4, two steps of
    // 0.02 s leave exp(-0.16) of the gap, just as one of 0.04 s does.
    float t = 1 - std::exp(-followSpeed * GetEngine().GetTime().deltaTime);
    Transform& self = GetTransform();
    Pose desired = Desired();
    self.SetPose(Vector3::Lerp(self.Position(), desired.position, t), Quaternion::Slerp(self.Rotation(), desired.rotation, t));
}

}  // namespace furrow
