/*
 * Turns joystick input into animation on every frame and picks one movement behaviour to run on
 * every physics step. Behaviours join through SubscribeBehaviour, and the step runs those whose
 * code equals currentBehaviour, which RegisterDefaultBehaviour sets. When none of them runs, the
 * step itself restores gravity and turns the body towards lastDirection. Entering the seat trigger
 * ends the walking part: Board swaps the walking objects for the seated figure and tells the rig.
 */
#include "gameplay/BasicBehaviour.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "gameplay/ThirdPersonOrbitCamBasic.h"
#include "platform/presentation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// The parameters the driver's animator must declare.
constexpr const char* kFloatParameters[] = {"H", "V", "Speed"};
constexpr const char* kBoolParameters[] = {"Grounded", "Jump"};
constexpr float kDirectionDampTime = 0.1f;

// Gathers every problem it can find instead of stopping at the first. An Animator that declares H,
// V, Speed and Grounded adds a single line, for "Jump".
void CheckDriver(BasicBehaviour& driver, std::vector<std::string>& problems) {
    if (!driver.joystick) problems.push_back("BasicBehaviour needs its joystick");
    if (!driver.playerCamera) {
        problems.push_back("BasicBehaviour needs its playerCamera");
    } else if (!driver.playerCamera->GetComponent<ThirdPersonOrbitCamBasic>()) {
        problems.push_back("playerCamera \"" + driver.playerCamera->Name() + "\" has no ThirdPersonOrbitCamBasic");
    }
    SceneObject& object = driver.Object();
    if (!object.GetComponent<Rigidbody>()) problems.push_back("the walking driver needs a Rigidbody");
    if (!object.GetComponent<Collider>()) problems.push_back("the walking driver needs a collider");
    auto* animator = object.GetComponent<Animator>();
    if (!animator) {
        problems.push_back("the walking driver needs an Animator");
        // The parameter checks below read the animator's own lists, so they cannot run without
        // one.
        return;
    }
    auto declared = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const char* name : kFloatParameters) {
        if (!declared(animator->floatParameters, name)) {
            problems.push_back(std::string("the driver's Animator needs the float parameter \"") + name + "\"");
        }
    }
    for (const char* name : kBoolParameters) {
        if (!declared(animator->boolParameters, name)) {
            problems.push_back(std::string("the driver's Animator needs the bool parameter \"") + name + "\"");
        }
    }
}

const ClassRegistration<GenericBehaviour> behaviourRegistration("GenericBehaviour", [](auto& c) {
    c.Field("behaviourManager", &GenericBehaviour::behaviourManager);
    c.Field("behaviourCode", &GenericBehaviour::behaviourCode);
});

// FNV-1a: the same class gets the same code in every run.
int32_t CodeOf(std::string_view className) {
    // Unsigned arithmetic wraps modulo 2^32, which the hash relies on, and the cast to unsigned
    // char keeps bytes above 127 from being sign-extended. Codes may come out negative: "a" hashes
    // to 0xE40C292C, which is -468965076 as an int32_t.
    uint32_t hash = 2166136261u;
    for (char ch : className) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    return static_cast<int32_t>(hash);
}

const ClassRegistration<BasicBehaviour> registration("BasicBehaviour", [](auto& c) {
    using B = BasicBehaviour;
    c.Field("joystick", &B::joystick);
    c.Field("playerCamera", &B::playerCamera);
    c.Field("turnSmoothing", &B::turnSmoothing);
    c.Field("h", &B::h);
    c.Field("v", &B::v);
    c.Field("currentBehaviour", &B::currentBehaviour);
    c.Field("defaultBehaviour", &B::defaultBehaviour);
    c.Field("lastDirection", &B::lastDirection);
    c.Field("colExtents", &B::colExtents);
    c.Operation("Repositioning", &B::Repositioning);
    c.Check(CheckDriver);
});

}  // namespace

// A subclass that overrides this must still call it, or it has neither manager nor code. Joining
// the manager's list is a separate step, through SubscribeBehaviour.
void GenericBehaviour::OnCreated() {
    behaviourManager = Object().GetComponent<BasicBehaviour>();
    behaviourCode = CodeOf(Class().name);
}

void BasicBehaviour::OnCreated() {
    anim = Object().GetComponent<Animator>();
    camScript = playerCamera ? playerCamera->GetComponent<ThirdPersonOrbitCamBasic>() : nullptr;
    rBody = Object().GetComponent<Rigidbody>();
    // Measured once, so a collider resized later does not change the probe in IsGrounded.
    if (auto* collider = Object().GetComponent<Collider>()) colExtents = collider->GetBounds().extents;
}

// Keeps a plain pointer without owning it, so the behaviour has to outlive its place in the list.
// Subscribe each one once: a second entry would run its step twice.
void BasicBehaviour::SubscribeBehaviour(GenericBehaviour* behaviour) { behaviours.push_back(behaviour); }

// Takes effect at once as well as being remembered; the last caller wins.
void BasicBehaviour::RegisterDefaultBehaviour(int32_t behaviourCode) {
    defaultBehaviour = behaviourCode;
    currentBehaviour = behaviourCode;
}

void BasicBehaviour::OnFrame() {
    // One reading gives both axes: each reading polls the keyboard.
    Vector2 stick = joystick ? joystick->Value() : Vector2{};
    h = stick.x;
    v = stick.y;
    // The axes are stored before this test, so IsMoving works for a driver without an animator.
    if (!anim) return;
    float dt = GetEngine().GetTime().deltaTime;
    anim->SetFloat("H", h, kDirectionDampTime, dt);
    anim->SetFloat("V", v, kDirectionDampTime, dt);
    anim->SetBool("Grounded", IsGrounded());
}

void BasicBehaviour::OnPhysicsStep() {
    bool ran = false;
    // A behaviour must not subscribe another from inside LocalFixedUpdate, because growing the
    // vector would invalidate this loop.
    for (GenericBehaviour* behaviour : behaviours) {
        if (behaviour->IsActiveAndEnabled() && behaviour->behaviourCode == currentBehaviour) {
            behaviour->LocalFixedUpdate();
            ran = true;
        }
    }
    if (ran) return;
    // Reached also when the current behaviour is disabled; gravity comes back on even if a
    // behaviour had switched it off.
    if (rBody) rBody->SetUseGravity(true);
    Repositioning();
}

// A sphere as wide as the driver, dropped from above its feet to just
// below them.
bool BasicBehaviour::IsGrounded() {
    // With a radius of 0.3 the sphere's centre starts 0.6 above the position and travels 0.5 down,
    // so its lowest point ends 0.2 below the position. That 0.2 margin is the same for every
    // radius.
    float radius = colExtents.x;
    Vector3 origin = GetTransform().Position() + Vector3::Up() * (2 * radius);
    return GetEngine().Module<Physics>().SphereCast(origin, radius, -Vector3::Up(), radius + 0.2f).has_value();
}

void BasicBehaviour::Repositioning() {
    // The squared length is compared, so directions shorter than 0.00001 count as none and the
    // body keeps its facing.
    if (!rBody || Vector3::Dot(lastDirection, lastDirection) < 1e-10f) return;
    lastDirection.y = 0;
    Quaternion facing = Quaternion::LookRotation(lastDirection, Vector3::Up());
    // Each step closes a fixed share of the remaining angle: at 0.06, a 90 degree turn starts with
    // 5.4 degrees, then about 5.1. The turning speed therefore depends on the physics step rate.
    rBody->MoveRotation(Quaternion::Slerp(rBody->Rotation(), facing, turnSmoothing));
}

void BasicBehaviour::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag("Sittractor")) Board(other.Object());
}

// The view moves into the cab and the driver figure takes the seat; the
// trigger goes, so that this happens once. However the driver came to the
// seat, the board-the-tractor panel then hands over to the driving view.
void BasicBehaviour::Board(SceneObject& seatTrigger) {
    ActivityManager* manager = ActivityManager::Instance(GetEngine());
    // Leaves before anything has changed, so the seat trigger stays active and a later entry can
    // board.
    if (!manager) return;
    VehicleRig& rig = manager->Rig();
    if (rig.walkingCamera) {
        if (auto* orbit = rig.walkingCamera->GetComponent<ThirdPersonOrbitCamBasic>()) orbit->SetEnabled(false);
    }
    SetActive(rig.walkingUI, false);
    SetActive(rig.walkingDriver, false);
    Equipments* set = Equipments::Instance(GetEngine());
    // Without an implement set or its marker the camera stays where it is, but boarding still
    // completes.
    if (rig.walkingCamera && set && set->SitCamPos) {
        Transform& view = rig.walkingCamera->GetTransform();
        view.SetPosition(set->SitCamPos->GetTransform().Position());
        view.SetRotation(set->SitCamPos->GetTransform().Rotation());
    }
    if (set) SetActive(set->Chracter, true);
    seatTrigger.SetActive(false);
    rig.SeatTaken();
}

}  // namespace furrow
