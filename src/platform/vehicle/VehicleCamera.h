#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class SceneObject;
class VehicleController;

// A camera that follows a vehicle, moving its own object: behind it (the
// third-person view set by the TPS values), in its cab, or high above it.
// It closes in on where it should be smoothly; a new target (or a view
// changed by the change-camera control) it takes at once.
class VehicleCamera : public Component {
public:
    enum View : int32_t { kBehind = 0, kCab = 1, kTop = 2 };

    VehicleController* target = nullptr;
    float TPSHeight = 3;
    float TPSDistance = 8;
    float TPSPitch = 10;  // degrees, looking down
    // Moves the view's pivot in the vehicle's frame (right, up, forward).
    Vector3 TPSOffset;
    // How quickly the camera closes in, per second.
    float followSpeed = 4;
    // The driver's eye in the cab, in the vehicle's frame.
    Vector3 cabOffset{0, 2.2f, 0.3f};
    float topHeight = 25;

    int32_t CurrentView() const { return view_; }
    // An unknown view is reported and changes nothing.
    void SetView(int32_t view);
    // The change-camera control: behind, cab, top, then behind again.
    void ChangeCamera();
    void SetTarget(VehicleController* vehicle) { target = vehicle; }
    // For scenes: the vehicle controller on the object (or none).
    void SetTargetObject(SceneObject* vehicle);

    // Where the camera should be for its target as the target is now.
    Vector3 DesiredPosition() const;
    Quaternion DesiredRotation() const;

protected:
    void OnEnabled() override;
    void OnLateStep() override;

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // Both halves of where the camera should be, the vehicle's heading worked out once.
    Pose Desired() const;
    // The behind view's look down, kept while TPSPitch stays what it was.
    Quaternion Tilt() const;
    void Snap();
    bool ValidView(int32_t view) const;

    int32_t view_ = kBehind;
    const VehicleController* followed_ = nullptr;
    bool placed_ = false;
    mutable float tiltPitch_ = std::nanf("");
    mutable Quaternion tilt_;
};

}  // namespace furrow
