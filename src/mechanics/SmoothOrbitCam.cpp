/*
 * Circles a rig about its target: input feeds velocities, these turn yaw (rotationYAxis) and pitch
 * (rotationXAxis), and the rig is set behind the target along that rotation. OnFrame notes whether
 * a pointer is over the UI. OnLateStep does the rest in order: read input, turn and limit, pan,
 * keep clear of obstacles, place the rig, damp the velocities, move the pan camera. Input and
 * obstacles change distance, while lerpDistance trails after it and is the one used to place the
 * rig.
 */
#include "mechanics/SmoothOrbitCam.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

using S = SmoothOrbitCam;

// The mouse names accepted here are the ones Held can read by their last digit.
bool IsKeyCode(const std::string& key) {
    return key.empty() || key == "mouse 0" || key == "mouse 1" || key == "mouse 2" || Input::IsKeyName(key);
}

const ClassRegistration<S> registration("SmoothOrbitCam", [](auto& c) {
    c.Field("target", &S::target);
    c.Field("useable", &S::useable);
    c.Field("EnableOrbiting", &S::EnableOrbiting);
    c.Field("orbitKey", &S::orbitKey);
    c.Field("xSpeed", &S::xSpeed);
    c.Field("ySpeed", &S::ySpeed);
    c.Field("distance", &S::distance);
    c.Field("lerpDistance", &S::lerpDistance);
    c.Field("distanceMin", &S::distanceMin);
    c.Field("distanceMax", &S::distanceMax);
    c.Field("limitToXAxis", &S::limitToXAxis);
    c.Field("limitToYAxis", &S::limitToYAxis);
    c.Field("yMinLimit", &S::yMinLimit);
    c.Field("yMaxLimit", &S::yMaxLimit);
    c.Field("xMinLimit", &S::xMinLimit);
    c.Field("xMaxLimit", &S::xMaxLimit);
    c.Field("storedLimit", &S::storedLimit);
    c.Field("smoothTime", &S::smoothTime);
    c.Field("rotationYAxis", &S::rotationYAxis);
    c.Field("rotationXAxis", &S::rotationXAxis);
    // Shown and set as Euler degrees.
    c.template Property<Vector3>(
        "rotation", [](S& s) { return s.rotation.EulerAngles(); },
        [](S& s, const Vector3& euler) { s.rotation = Quaternion::Euler(euler); });
    c.Field("velocityX", &S::velocityX);
    c.Field("velocityY", &S::velocityY);
    c.Field("enableZooming", &S::enableZooming);
    c.Field("zoomSpeed", &S::zoomSpeed);
    c.Field("enablePanning", &S::enablePanning);
    c.Field("targetPanCam", &S::targetPanCam);
    c.Field("panKey", &S::panKey);
    c.Field("panSpeed", &S::panSpeed);
    c.Field("LimitPan", &S::LimitPan);
    c.Field("PanLimitsLeftRight", &S::PanLimitsLeftRight);
    c.Field("PanLimitsUpDown", &S::PanLimitsUpDown);
    c.Field("xOffset", &S::xOffset);
    c.Field("yOffset", &S::yOffset);
    c.Field("enableAutomaticOrbiting", &S::enableAutomaticOrbiting);
    c.Field("orbitingSpeed", &S::orbitingSpeed);
    c.Field("NoObjectsBetween", &S::NoObjectsBetween);
    c.Field("EnableGroundHovering", &S::EnableGroundHovering);
    c.Field("GroundHoverDistance", &S::GroundHoverDistance);
    c.Field("UiBlocksInteraction", &S::UiBlocksInteraction);
    c.Field("uiBlocking", &S::uiBlocking);
    // Passed through as a plain number, so a scene can store a value outside the enum; the check
    // below reports it.
    c.template Property<int32_t>(
        "InputSelection", [](S& s) { return static_cast<int32_t>(s.InputSelection); },
        [](S& s, const int32_t& mode) { s.InputSelection = static_cast<InputType>(mode); });
    c.Field("useTouch", &S::useTouch);
    c.Field("tempPanPosition", &S::tempPanPosition);
    c.Field("velocityPanX", &S::velocityPanX);
    c.Field("velocityPanY", &S::velocityPanY);
    c.Field("doOrbit", &S::doOrbit);
    c.Operation("ResetValues", &S::ResetValues);
    c.Check([](S& rig, std::vector<std::string>& problems) {
        std::string where = "SmoothOrbitCam on " + rig.Object().Path();
        for (const auto& [name, key] : {std::pair{"orbitKey", &rig.orbitKey}, std::pair{"panKey", &rig.panKey}}) {
            if (!IsKeyCode(*key)) {
                problems.push_back(where + ": " + name + " \"" + *key +
                                   "\" is no key (a key name, \"mouse 0\" to \"mouse 2\", or \"\" for none)");
            }
        }
        auto mode = static_cast<int32_t>(rig.InputSelection);
        if (mode < 0 || mode > 2) {
            problems.push_back(where + ": InputSelection " + std::to_string(mode) +
                               " is none of 0 (AUTOMATIC), 1 (MOUSE), 2 (TOUCH)");
        }
        if (!rig.Object().GetComponentInChildren<Camera>(true)) {
            problems.push_back(where + " needs a Camera on its object or below it");
        }
    });
});

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// Unlike std::clamp this stays defined when lo is above hi: the result is then one of the two
// limits.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Angles read from a pose come as 0..360; the limits are signed, so a rig
// tilted a little upwards reads as a small negative pitch, not as 350.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// "mouse 1" becomes button 1 by its last character, so this form serves single-digit buttons.
bool Held(const Input& input, const std::string& key) {
    if (key.empty()) return false;
    if (key.starts_with("mouse ")) return input.GetMouseButton(key.back() - '0');
    return input.GetKey(key);
}

}  // namespace

void SmoothOrbitCam::OnFirstRun() {
    // AUTOMATIC counts as touch. The choice is made once, so changing InputSelection alone later
    // does not switch the input path.
    useTouch = InputSelection != InputType::MOUSE;
    Vector3 angles = GetTransform().Rotation().EulerAngles();
    rotationYAxis = Signed(angles.y);
    rotationXAxis = Signed(angles.x);
    lerpDistance = distance;
    // PlaceRig sets the rotation itself, so physics must not turn the body as well.
    if (auto* body = Object().GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
    // Ground hovering overwrites yMinLimit, and this copy is what it restores.
    storedLimit = yMinLimit;
    if (auto* camera = Object().GetComponentInChildren<Camera>()) targetPanCam = &camera->Object();
    eventSystem = GetEngine().FindModule<UiEventSystem>();
}

void SmoothOrbitCam::OnFrame() {
    if (!eventSystem) return;
    const Input& input = GetEngine().Module<Input>();
    bool over = eventSystem->IsMouseOverUi();
    const auto& touches = input.Touches();
    // At most the first three touches are asked about, and the search ends at the first one over
    // the UI.
    for (size_t i = 0; i < touches.size() && i < 3 && !over; ++i) over = eventSystem->IsTouchOverUi(touches[i].fingerId);
    uiBlocking = over;
}

void SmoothOrbitCam::OnLateStep() {
    if (!target) return;
    const Input& input = GetEngine().Module<Input>();
    float frameTime = GetEngine().GetTime().deltaTime;
    if (useTouch) {
        ReadTouches(input, frameTime);
    } else {
        ReadMouse(input);
    }

    // The velocities are degrees per frame: a velocityX of 2 turns the yaw by 2 in this frame,
    // whatever its length.
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    // A pair of limits that are both zero means no limit. With -20 and 80, a pitch of 95 is held
    // at 80.
    if (yMinLimit != 0 || yMaxLimit != 0) rotationXAxis = Clamp(rotationXAxis, yMinLimit, yMaxLimit);
    if (xMinLimit != 0 || xMaxLimit != 0) rotationYAxis = Clamp(rotationYAxis, xMinLimit, xMaxLimit);
    Quaternion orbit = Quaternion::Euler({rotationXAxis, rotationYAxis, 0});
    if (useable) {
        if (EnableOrbiting) rotation = orbit;
        if (!useTouch && enablePanning && Held(input, panKey) && !Blocked()) {
            velocityPanX += panSpeed * input.GetAxis("Mouse X") * 0.2f;
            velocityPanY += panSpeed * input.GetAxis("Mouse Y") * 0.2f;
        }
    }
    if (useTouch && enablePanning && useable && !Blocked()) Pan(input, frameTime);
    // Runs before PlaceRig, so it tests the pose the rig still has from before, and a distance it
    // changes already counts in this frame's placing.
    KeepClear(frameTime);
    PlaceRig(frameTime);

    // With smoothTime 10 and a frame of 0.02 s, t is 0.2 and a velocity of 5 falls to 4. Automatic
    // orbiting is pulled up and then damped in the same frame, so without input it settles at
    // about 0.44 of orbitingSpeed for that t.
    float t = Clamp01(frameTime * smoothTime);
    if (enableAutomaticOrbiting) velocityX = Lerp(velocityX, orbitingSpeed, t);
    velocityX = Lerp(velocityX, 0, t);
    velocityY = Lerp(velocityY, 0, t);
    // The pan velocities are running totals that nothing damps, so they act as a place: a total of
    // 2 at distance 5 gives -1. Scaling by distance makes the same drag shift the view further
    // when zoomed out.
    tempPanPosition = {velocityPanX * distance / -10, velocityPanY * distance / -10, 0};
    PlacePanCamera(frameTime);
}

void SmoothOrbitCam::ReadMouse(const Input& input) {
    doOrbit = Held(input, orbitKey);
    if (doOrbit && !Blocked()) {
        if (!limitToXAxis) velocityX += xSpeed * input.GetAxis("Mouse X") * 0.2f;
        if (!limitToYAxis) velocityY += ySpeed * input.GetAxis("Mouse Y") * 0.2f;
    }
    // The wheel zooms over the UI too.
    if (enableZooming) {
        // With zoomSpeed 1, a wheel step of 0.1 brings a distance of 10 to 9.5.
        distance = Clamp(distance - 5 * zoomSpeed * input.GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
    }
}

void SmoothOrbitCam::ReadTouches(const Input& input, float frameTime) {
    const auto& touches = input.Touches();
    if (touches.size() == 1 && !Blocked()) {
        const Touch& touch = touches[0];
        // Rescales the movement from the touch's own interval to this frame's: 0.02 s against
        // 0.019 s gives 1. The added 0.001 keeps a zero interval from dividing by zero.
        float r = frameTime / (touch.deltaTime + 0.001f);
        if (!limitToXAxis) velocityX += xSpeed * touch.deltaPosition.x * r * 0.01f;
        if (!limitToYAxis) velocityY += ySpeed * touch.deltaPosition.y * r * 0.01f;
    }
    if (touches.size() == 2 && enableZooming && !Blocked()) {
        const Touch& a = touches[0];
        const Touch& b = touches[1];
        // Taking off each finger's last movement gives the earlier gap. With a positive zoomSpeed,
        // a gap shrinking from 300 to 200 asks for distanceMax and a growing one for distanceMin.
        float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
        float now = (a.position - b.position).Length();
        // Only the direction counts: any pinch sends the wanted distance to a limit.
        float wanted = Clamp(distance + (before - now) * 100000 * zoomSpeed, distanceMin, distanceMax);
        // Covers just a share of the way each frame: 0.02 of it for a 0.02 s frame, smoothTime 10
        // and zoomSpeed 1.
        distance = Lerp(distance, wanted, Clamp01(frameTime * smoothTime * 0.1f * zoomSpeed));
    }
}

void SmoothOrbitCam::Pan(const Input& input, float frameTime) {
    const auto& touches = input.Touches();
    if (touches.empty()) return;
    float r = frameTime / (touches[0].deltaTime + 0.001f);
    // With the left button as panKey a single finger pans; with another key it takes two.
    bool oneFingerPans = panKey == kLeftMouseButton;
    Vector2 step;
    if (touches.size() == 2 && !oneFingerPans) {
        // The mean of both fingers, so the opposite movements of an even pinch cancel out and do
        // not pan.
        step = (touches[0].deltaPosition * (panSpeed * r * 0.05f) + touches[1].deltaPosition * (panSpeed * r * 0.05f)) *
               0.5f;
    } else if (touches.size() == 1 && oneFingerPans) {
        step = touches[0].deltaPosition * (panSpeed * r * 0.05f);
    }
    velocityPanX += step.x;
    velocityPanY += step.y;
}

void SmoothOrbitCam::KeepClear(float frameTime) {
    if (!NoObjectsBetween && !EnableGroundHovering) return;
    Physics& physics = GetEngine().Module<Physics>();
    Vector3 from = target->GetTransform().Position();
    Vector3 at = GetTransform().Position();
    if (NoObjectsBetween) {
        if (auto hit = physics.Linecast(from, at)) {
            float wanted = std::max(distance - Vector3::Distance(hit->point, from), distanceMin);
            distance = Lerp(distance, wanted, Clamp01(frameTime * smoothTime * 0.5f));
        }
    }
    if (EnableGroundHovering) {
        if (auto ground = physics.Raycast(at, {0, -1, 0})) {
            // Too near the ground, the lower pitch limit is pinned to the present pitch, so the
            // rig can rise but not sink further; with more room the stored limit returns. At pitch
            // 5 the limit becomes 5, and it is applied from the next frame, as this frame's pitch
            // is already limited.
            if (ground->distance > GroundHoverDistance) {
                yMinLimit = storedLimit;
            } else if (ground->distance < GroundHoverDistance) {
                yMinLimit = rotationXAxis;
            }
        }
    }
}

void SmoothOrbitCam::PlaceRig(float frameTime) {
    // Trails after distance, so zooming glides instead of jumping.
    lerpDistance = Lerp(lerpDistance, distance, Clamp01(smoothTime * frameTime));
    // The rotation turns only the step back from the target; xOffset and yOffset are added along
    // the world's axes and do not swing round with the rig.
    Vector3 position = target->GetTransform().Position() + rotation * Vector3{0, 0, -lerpDistance} +
                       Vector3{xOffset, yOffset, 0};
    GetTransform().SetPose(position, rotation);
}

void SmoothOrbitCam::PlacePanCamera(float frameTime) {
    if (!targetPanCam || !useable || !enablePanning) return;
    Transform& pan = targetPanCam->GetTransform();
    // tempPanPosition has z 0, so the pan camera's local depth is drawn to 0 as well.
    Vector3 local = Vector3::Lerp(pan.LocalPosition(), tempPanPosition, Clamp01(frameTime * smoothTime * 1.5f));
    if (LimitPan) {
        // In each limit pair x is the lower bound and y the upper.
        local.x = Clamp(local.x, PanLimitsLeftRight.x, PanLimitsLeftRight.y);
        local.y = Clamp(local.y, PanLimitsUpDown.x, PanLimitsUpDown.y);
    }
    pan.SetLocalPosition(local);
}

// Takes the angles afresh from the present pose and stops the turning, so orbiting goes on from
// where the rig stands.
void SmoothOrbitCam::ResetValues() {
    Vector3 angles = GetTransform().Rotation().EulerAngles();
    rotationYAxis = Signed(angles.y);
    rotationXAxis = Signed(angles.x);
    velocityX = 0;
    velocityY = 0;
    // Undoes the scaling in OnLateStep, so the pan stays put: -1 at distance 5 gives back a total
    // of 2. The distance must not be zero here.
    velocityPanX = -tempPanPosition.x / (distance / 10);
    velocityPanY = -tempPanPosition.y / (distance / 10);
}

}  // namespace furrow
