/*
 * Keeps a yaw and a pitch that touch drags add to, and builds the camera's pose from them around
 * the player. OnCreated fills the target and smoothed offsets, OnFrame eases the smoothed ones
 * towards their targets, and Place combines them with the angles. LookFromBehind skips the easing.
 * Place uses the player untested, so its callers check for one first.
 */
#include "gameplay/ThirdPersonOrbitCamBasic.h"

#include <algorithm>
#include <string>

#include "gameplay/FixedTouchField.h"
#include "platform/presentation/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<ThirdPersonOrbitCamBasic> registration("ThirdPersonOrbitCamBasic", [](auto& c) {
    using T = ThirdPersonOrbitCamBasic;
    c.Field("touchField", &T::touchField);
    c.Field("player", &T::player);
    c.Field("pivotOffset", &T::pivotOffset);
    c.Field("camOffset", &T::camOffset);
    c.Field("smooth", &T::smooth);
    c.Field("horizontalAimingSpeed", &T::horizontalAimingSpeed);
    c.Field("verticalAimingSpeed", &T::verticalAimingSpeed);
    c.Field("maxVerticalAngle", &T::maxVerticalAngle);
    c.Field("minVerticalAngle", &T::minVerticalAngle);
    c.Field("angleH", &T::angleH);
    c.Field("angleV", &T::angleV);
    c.Field("targetFOV", &T::targetFOV);
    c.Check([](T& camera, std::vector<std::string>& problems) {
        if (!camera.touchField) problems.push_back("ThirdPersonOrbitCamBasic needs its touchField");
        if (!camera.player) problems.push_back("ThirdPersonOrbitCamBasic needs its player");
    });
});

// At most this many pixels of drag count in one frame.
constexpr float kMaxDrag = 3;

}  // namespace

void ThirdPersonOrbitCamBasic::OnCreated() {
    Transform& cam = GetTransform();
    Vector3 at = player ? player->GetTransform().Position() : Vector3{};
    cam.SetPose(at + pivotOffset + camOffset, Quaternion{});
    // Smoothed and target offsets start equal, so the first frames show no drift.
    smoothPivotOffset = targetPivotOffset = pivotOffset;
    smoothCamOffset = targetCamOffset = camOffset;
    // With a Camera on the object, its own field of view replaces any targetFOV set in the scene.
    if (auto* camera = Object().GetComponent<Camera>()) defaultFOV = targetFOV = camera->fieldOfView;
    angleH = player ? player->GetTransform().Rotation().EulerAngles().y : 0;
    // OnFrame limits the pitch by this copy, so changing maxVerticalAngle later has no effect on
    // it.
    targetMaxVerticalAngle = maxVerticalAngle;
    if (camOffset.y > 0) {
        GetEngine().Log(
            "Vertical Cam Offset (Y) will be ignored during collisions!\n"
            "It is recommended to set all vertical offset in Pivot Offset.");
    }
}

void ThirdPersonOrbitCamBasic::OnFrame() {
    if (!player) return;
    Vector2 drag = touchField ? touchField->TouchDist : Vector2{};
    // A 10 pixel drag counts as 3 and turns the view 18 degrees at a speed of 6. The cap is per
    // frame and does not scale with frame time.
    angleH += std::clamp(drag.x, -kMaxDrag, kMaxDrag) * horizontalAimingSpeed;
    angleV += std::clamp(drag.y, -kMaxDrag, kMaxDrag) * verticalAimingSpeed;
    angleV = std::clamp(angleV, minVerticalAngle, targetMaxVerticalAngle);

    float dt = GetEngine().GetTime().deltaTime;
    if (auto* camera = Object().GetComponent<Camera>()) {
        // Closes a share of the gap equal to the frame time: a gap of 10 degrees shrinks by 0.2 in
        // 0.02 seconds. The clamp keeps a frame longer than a second from overshooting.
        camera->fieldOfView += (targetFOV - camera->fieldOfView) * std::clamp(dt, 0.0f, 1.0f);
    }

    // Nothing stands between the camera and the driver: the offset is
    // only dropped when it is too short to matter.
    Vector3 offset = targetCamOffset.Length() < 0.2f ? Vector3{} : targetCamOffset;
    // At the default smooth of 10000, a 0.016 second frame gives 160, clamped to 1, so the offsets
    // arrive at once. A value of 10 would give 0.16 and a visible glide.
    float t = std::clamp(smooth * dt, 0.0f, 1.0f);
    smoothPivotOffset = Vector3::Lerp(smoothPivotOffset, targetPivotOffset, t);
    smoothCamOffset = Vector3::Lerp(smoothCamOffset, offset, t);
    Place();
}

// Sets the smoothed offsets straight to their targets, with the same rule for short offsets as
// OnFrame, so the next frame does not move them again.
void ThirdPersonOrbitCamBasic::LookFromBehind() {
    if (!player) return;
    angleH = player->GetTransform().Rotation().EulerAngles().y;
    angleV = 0;
    smoothPivotOffset = targetPivotOffset;
    smoothCamOffset = targetCamOffset.Length() < 0.2f ? Vector3{} : targetCamOffset;
    Place();
}

void ThirdPersonOrbitCamBasic::Place() {
    // The pivot offset turns with yaw alone, so pitching does not swing the pivot away from above
    // the driver; the camera offset follows the full aim. With both angles zero and the default
    // offsets, a driver at the origin puts the camera at (0, 1.7, -3).
    Quaternion yaw = Quaternion::Euler({0, angleH, 0});
    Quaternion aim = Quaternion::Euler({-angleV, angleH, 0});
    GetTransform().SetPose(player->GetTransform().Position() + yaw * smoothPivotOffset + aim * smoothCamOffset, aim);
}

}  // namespace furrow
