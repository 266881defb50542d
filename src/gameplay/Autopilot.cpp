#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "gameplay/Implements.h"
#include "mechanics/EditorPath.h"
#include "mechanics/Fields.h"
#include "mechanics/PatchKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/HeldControls.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// How far along the line the aim point lies. Lanes use a shorter distance than the route, which
// keeps the vehicle closer to the line.
constexpr float kRouteLookAhead = 5;
constexpr float kFieldLookAhead = 4;
constexpr float kWheelbase = 2.4f;
constexpr float kCruise = 4.5f;     // m/s on straight lines
constexpr float kTurnSpeed = 2.5f;  // m/s at full lock
constexpr float kBoardingRange = 40;
// A field is gone over again, from the patches left, at most this often.
constexpr int kFieldPasses = 3;

// Every patch field work would work, whichever implement comes to it.
void CollectPatches(SceneObject& object, std::vector<SceneObject*>& out) {
    if (FindPatchKind(object.Tag()) && object.GetComponent<Collider>()) out.push_back(&object);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectPatches(object.Child(i), out);
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// From the wheels' hubs, so the harvester's long frame turns as it does.
float WheelbaseOf(VehicleController& vehicle) {
    // Hub positions are averaged along the vehicle's own z axis, so its heading does not matter.
    // Front hubs at 1.5 and rear hubs at -1.5 give a wheelbase of 3.
    auto meanZ = [&vehicle](const std::vector<SceneObject*>& wheels) {
        float sum = 0;
        for (SceneObject* wheel : wheels) {
            sum += vehicle.Object().GetTransform().InverseTransformPoint(wheel->GetTransform().Position()).z;
        }
        return sum / static_cast<float>(wheels.size());
    };
    // An empty list would make meanZ divide by zero, so the fixed wheelbase is used instead.
    if (vehicle.frontWheels.empty() || vehicle.rearWheels.empty()) return kWheelbase;
    return meanZ(vehicle.frontWheels) - meanZ(vehicle.rearWheels);
}

}  // namespace

void Autopilot::Start() {
    outcome_ = Outcome::Playing;
    phase_ = Phase::FindLevel;
    problem_.clear();
    level_ = nullptr;
}

// The script and joystick values persist until overwritten, so they are cleared here. Only Playing
// turns into Off; an outcome already reached is kept for GetOutcome.
void Autopilot::Stop() {
    HeldControls& held = engine_.Module<HeldControls>();
    held.script = {};
    held.joystickHeld = false;
    held.joystick = {};
    if (outcome_ == Outcome::Playing) outcome_ = Outcome::Off;
}

// The outcome is no longer Playing after this, so ReadInput stops calling Step and the released
// controls are not written again.
void Autopilot::Finish(Outcome outcome) {
    Stop();
    outcome_ = outcome;
}

// The level, patches and vehicle belong to the scene and must not be used after it goes. The
// outcome stays, so a run that is Playing continues in the next scene.
void Autopilot::SceneUnloading(Scene&) {
    level_ = nullptr;
    patches_.clear();
    pursuit_ = {};
    driving_ = nullptr;
    phase_ = Phase::FindLevel;
}

void Autopilot::ReadInput() {
    if (outcome_ == Outcome::Playing) Step();
}

void Autopilot::Step() {
    ActivityManager* game = ActivityManager::Instance(engine_);
    if (!game || !game->Rig().player.object) return;
    const MissionOutcome& outcome = game->Outcome();
    if (outcome.completedPanel && outcome.completedPanel->ActiveInScene()) return Finish(Outcome::Completed);
    if (outcome.failPanel && outcome.failPanel->ActiveInScene()) return Finish(Outcome::Failed);
    if (PressOpenPanel()) return;
    if (phase_ == Phase::FindLevel) {
        SceneObject* level = CurrentLevel();
        if (!level) return;
        if (!PrepareLevel(*level)) return;
        phase_ = Phase::Walk;
    }
    if (game->Rig().walkingDriver && game->Rig().walkingDriver->ActiveInScene()) return Walk();
    HeldControls& held = engine_.Module<HeldControls>();
    held.joystickHeld = false;
    held.joystick = {};
    if (!game->Rig().vehicleCanvas || !game->Rig().vehicleCanvas->ActiveInScene()) return HoldStill();
    Drive();
}

// One OK button a frame, as a finger would.
bool Autopilot::PressOpenPanel() {
    ActivityManager& game = *ActivityManager::Instance(engine_);
    VehicleRig& rig = game.Rig();
    for (SceneObject* panel : {game.Briefing().infoPanel, rig.tractorPanelCultivation, rig.tractorPanelCargo,
                               rig.attachPanel, game.Briefing().fieldPanel, game.Adverts().rewardFailPanel}) {
        if (!panel || !panel->ActiveInScene()) continue;
        SceneObject* ok = panel->FindChild("Ok");
        Button* button = ok ? ok->GetComponent<Button>() : nullptr;
        if (button && button->CanClick()) {
            button->Click();
            return true;
        }
    }
    return false;
}

// The level the controller switched on for the saved mode.
SceneObject* Autopilot::CurrentLevel() const { return ActivityManager::Instance(engine_)->Setup().PlayingLevel(); }

bool Autopilot::PrepareLevel(SceneObject& level) {
    level_ = &level;
    patches_.clear();
    driving_ = nullptr;
    onField_ = false;
    fieldPasses_ = 0;
    contest_ = &level == ActivityManager::Instance(engine_)->Setup().contestGroup;
    // The contest has no road: the tractor starts chained to its opponent.
    if (contest_) {
        pursuit_ = {};
        return true;
    }
    SceneObject* route = level.FindChild("AutopilotRoute");
    EditorPath* path = route ? route->GetComponent<EditorPath>() : nullptr;
    if (!path) {
        problem_ = "\"" + level.Path() + "\" has no AutopilotRoute with an EditorPath";
        Finish(Outcome::NotPlayable);
        return false;
    }
    std::vector<Vector3> points;
    for (SceneObject* waypoint : path->path_objs) {
        if (waypoint) points.push_back(waypoint->GetTransform().Position());
    }
    CollectPatches(level, patches_);
    pursuit_ = PathPursuit(std::move(points), kRouteLookAhead);
    return true;
}

// The driver heads for the tractor's seat, the joystick pushed that way as
// the on-foot camera sees it; it waits until the tractor has been put at
// its start point.
void Autopilot::Walk() {
    VehicleRig& rig = ActivityManager::Instance(engine_)->Rig();
    HeldControls& held = engine_.Module<HeldControls>();
    SceneObject* seat = SeatOf(*rig.player.object);
    Vector3 driver = rig.walkingDriver->GetTransform().Position();
    Vector3 to = seat ? Flat(seat->GetTransform().Position() - driver) : Vector3{};
    if (!seat || !rig.walkingCamera || to.Length() > kBoardingRange || to.Length() < 1e-3f) {
        held.joystickHeld = true;
        held.joystick = {};
        return;
    }
    Vector3 forward = Flat(rig.walkingCamera->GetTransform().Forward()).Normalized();
    Vector3 right{forward.z, 0, -forward.x};
    to = to.Normalized();
    held.joystickHeld = true;
    held.joystick = {Vector3::Dot(to, right), Vector3::Dot(to, forward)};
}

VehicleController* Autopilot::DrivenVehicle() const {
    VehicleRig& rig = ActivityManager::Instance(engine_)->Rig();
    if (rig.player.object->ActiveInScene()) return rig.player.vehicle;
    if (rig.harvester && rig.harvester->Object().ActiveInScene()) return rig.harvester;
    return nullptr;
}

void Autopilot::HoldStill() {
    engine_.Module<HeldControls>().script = {0, 0, 1};
}

// The remaining patches of the level that the vehicle's implement works,
// in its pattern and working width. A vehicle with nothing to work with
// plans nothing: it waits where its route ended.
bool Autopilot::PlanField(VehicleController& vehicle) {
    WorkingImplement working = WorkingOn(vehicle.Object());
    if (!working.implement) return false;
    FieldArea area{1e9f, -1e9f, 1e9f, -1e9f};
    bool any = false;
    for (SceneObject* patch : patches_) {
        if (!working.implement->Works(patch->Tag()) || !patch->ActiveInScene()) continue;
        Vector3 at = patch->GetTransform().Position();
        Vector3 half = patch->GetTransform().LossyScale() * 0.5f;
        area.minX = std::min(area.minX, at.x - half.x);
        area.maxX = std::max(area.maxX, at.x + half.x);
        area.minZ = std::min(area.minZ, at.z - half.z);
        area.maxZ = std::max(area.maxZ, at.z + half.z);
        any = true;
    }
    if (!any) return false;
    BoxCollider& box = *working.volume;
    float width = box.Size().x * box.Object().GetTransform().LossyScale().x;
    pursuit_ = PathPursuit(working.implement->pattern(area, width, vehicle.Object().GetTransform().Position()),
                           kFieldLookAhead);
    onField_ = true;
    ++fieldPasses_;
    return true;
}

// Full throttle, steered to keep the tractor heading straight away from
// the opponent (chained behind it), so all its pull drags the opponent.
void Autopilot::Pull(VehicleController& vehicle) {
    const std::vector<SceneObject*>& opponents = ActivityManager::Instance(engine_)->Setup().opponents;
    auto opponent = std::find_if(opponents.begin(), opponents.end(),
                                 [](SceneObject* object) { return object && object->ActiveInScene(); });
    if (opponent == opponents.end()) return HoldStill();
    Transform& pose = vehicle.Object().GetTransform();
    Vector3 away = Flat(pose.Position() - (*opponent)->GetTransform().Position()).Normalized();
    Vector3 aim = pose.Position() + away * kRouteLookAhead;
    HeldControls::Driving controls;
    controls.steer = PursuitSteer(pose.Position(), pose.Forward(), aim, WheelbaseOf(vehicle), vehicle.maxSteerAngle);
    controls.throttle = 1;
    engine_.Module<HeldControls>().script = controls;
}

void Autopilot::Drive() {
    VehicleController* vehicle = DrivenVehicle();
    if (!vehicle) return HoldStill();
    if (contest_) return Pull(*vehicle);
    // A vehicle taken over where the route ended (the harvester) goes
    // straight to the field.
    if (vehicle != driving_) {
        // The first vehicle finds driving_ null and keeps the route. A later one gets an empty
        // pursuit, which counts as done and leads to PlanField below.
        if (driving_) pursuit_ = {};
        driving_ = vehicle;
    }
    Transform& pose = vehicle->Object().GetTransform();
    if (pursuit_.Done(pose.Position())) {
        // After three planned passes, or when nothing can be planned, the vehicle is held. A fresh
        // plan is followed within this same step.
        bool planned = fieldPasses_ < kFieldPasses && PlanField(*vehicle);
        if (!planned) return HoldStill();
    }
    Vector3 aim = pursuit_.Aim(pose.Position());
    float steer = PursuitSteer(pose.Position(), pose.Forward(), aim, WheelbaseOf(*vehicle), vehicle->maxSteerAngle);
    // Speed falls in proportion to steering: half lock gives 4.5 - 2 * 0.5 = 3.5 m/s.
    float target = kCruise - (kCruise - kTurnSpeed) * std::abs(steer);
    float speed = vehicle->ForwardSpeed();
    HeldControls::Driving controls;
    controls.steer = steer;
    // At the target speed the throttle rests at 0.2. It is full from 1.6 m/s below and zero from
    // 0.4 above, and the brake joins only beyond 1.5 above, so the two never overlap.
    controls.throttle = std::clamp(0.5f * (target - speed) + 0.2f, 0.f, 1.f);
    controls.brake = speed > target + 1.5f ? 0.5f : 0.f;
    engine_.Module<HeldControls>().script = controls;
}

}  // namespace furrow
