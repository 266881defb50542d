#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class FixedTouchField;
class SceneObject;

// The on-foot camera: orbits the walking driver at a fixed offset, turned
// by drags on the touch area (at most 3 pixels' worth a frame) and pitched
// no further than its limits.
class ThirdPersonOrbitCamBasic : public Component {
public:
    // Set in the scene.
    FixedTouchField* touchField = nullptr;
    SceneObject* player = nullptr;
    Vector3 pivotOffset{0, 1.7f, 0};
    Vector3 camOffset{0, 0, -3};
    float smooth = 10000;
    float horizontalAimingSpeed = 6;  // degrees per pixel of drag
    float verticalAimingSpeed = 6;
    float maxVerticalAngle = 60;
    float minVerticalAngle = -60;

    // Kept by the code.
    float angleH = 0, angleV = 0;  // yaw and pitch, degrees
    Vector3 smoothPivotOffset, smoothCamOffset;
    Vector3 targetPivotOffset, targetCamOffset;
    float defaultFOV = 60, targetFOV = 60;
    float targetMaxVerticalAngle = 60;

    // Turns the view level behind the driver as the driver now stands, at
    // once: a driver set down at a level's start looks where it faces.
    void LookFromBehind();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    // Aims along the current angles and sets the camera at its offsets.
    void Place();
};

}  // namespace furrow
