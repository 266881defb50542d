#pragma once

#include <string>

#include "mechanics/InputType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class Input;
class SceneObject;
class UiEventSystem;

// A camera rig that circles its target: drags orbit it with inertia, the
// wheel or a pinch zooms between two distances, and optional panning moves
// the rig's camera in the rig's own space. It can keep in front of
// obstacles, keep out of the ground and circle on its own. Input is read
// and the rig placed after every per-frame step of the frame.
//
// Keys are named as the engine's input names them ("left shift", "a");
// "mouse 0", "mouse 1" and "mouse 2" are the mouse buttons; "" is none.
class SmoothOrbitCam : public Component {
public:
    static constexpr const char* kLeftMouseButton = "mouse 0";

    SceneObject* target = nullptr;
    bool useable = true;
    bool EnableOrbiting = true;
    std::string orbitKey;
    float xSpeed = 10;
    float ySpeed = 10;
    float distance = 5;
    float lerpDistance = 0;
    float distanceMin = 3;
    float distanceMax = 15;
    bool limitToXAxis = false;
    bool limitToYAxis = false;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float xMinLimit = -360;
    float xMaxLimit = 360;
    float storedLimit = 0;
    float smoothTime = 2;
    float rotationYAxis = 0;  // yaw, degrees
    float rotationXAxis = 0;  // pitch, degrees
    Quaternion rotation;
    float velocityX = 0;  // degrees a frame
    float velocityY = 0;
    bool enableZooming = true;
    float zoomSpeed = 1;
    bool enablePanning = false;
    SceneObject* targetPanCam = nullptr;
    std::string panKey;
    float panSpeed = 1;
    bool LimitPan = false;
    Vector2 PanLimitsLeftRight;  // min, max
    Vector2 PanLimitsUpDown;
    float xOffset = 0;
    float yOffset = 0;
    bool enableAutomaticOrbiting = false;
    float orbitingSpeed = 1;  // degrees a frame
    bool NoObjectsBetween = false;
    bool EnableGroundHovering = true;
    float GroundHoverDistance = 5;
    bool UiBlocksInteraction = false;
    bool uiBlocking = false;
    InputType InputSelection = InputType::AUTOMATIC;
    bool useTouch = false;
    Vector3 tempPanPosition;
    float velocityPanX = 0;
    float velocityPanY = 0;
    bool doOrbit = false;
    UiEventSystem* eventSystem = nullptr;

    // Takes the angles from the rig's pose again and stops the orbit's
    // inertia; the pan offset is kept.
    void ResetValues();

protected:
    void OnFirstRun() override;
    void OnFrame() override;
    void OnLateStep() override;

private:
    bool Blocked() const { return UiBlocksInteraction && uiBlocking; }
    void ReadMouse(const Input& input);
    void ReadTouches(const Input& input, float frameTime);
    void Pan(const Input& input, float frameTime);
    void KeepClear(float frameTime);
    void PlaceRig(float frameTime);
    void PlacePanCamera(float frameTime);
};

}  // namespace furrow
