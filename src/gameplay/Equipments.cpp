#include "gameplay/Equipments.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/PlayerTractor.h"
#include "platform/presentation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// One implement's share of a pose change: the animator state it plays (if
// any) and the children it switches, in order.
struct ChildSwitch {
    size_t child;
    bool on;
};
struct ImplementPose {
    SceneObject* Equipments::*implement;
    std::string_view state;
    std::vector<ChildSwitch> children;
};
using Pose = std::vector<ImplementPose>;

// In a field: every attached implement down and working.
const Pose kLowered = {
    {&Equipments::Ploughing, "DiggerDown", {{4, true}, {5, false}, {6, true}}},
    {&Equipments::Cutter, "", {{6, true}}},
    {&Equipments::Seeder, "SeederDown", {{1, true}, {0, false}}},
    {&Equipments::WaterTank, "SprayOpen", {{0, true}}},
    {&Equipments::SprayTank, "MachineDown", {{0, true}}},
    {&Equipments::WaterTanker, "", {{0, true}}},
    {&Equipments::Planner, "PlannerDown", {{3, true}, {1, true}, {2, false}, {5, true}}},
};

// Crawling in a field: still down, but the working effects hide.
const Pose kCrawling = {
    {&Equipments::Ploughing, "DiggerDown", {{4, false}, {5, true}, {6, false}}},
    {&Equipments::Cutter, "", {{6, false}}},
    {&Equipments::Seeder, "SeederDown", {{1, false}, {0, true}}},
    {&Equipments::WaterTank, "SprayOpen", {{0, false}}},
    {&Equipments::SprayTank, "MachineDown", {{0, false}}},
    {&Equipments::WaterTanker, "", {{0, false}}},
    {&Equipments::Planner, "PlannerDown", {{3, false}, {1, false}, {2, true}, {5, false}}},
};

// Out of the field: raised, effects hidden.
const Pose kRaised = {
    {&Equipments::Ploughing, "DiggerUp", {{4, false}, {5, true}, {6, false}}},
    {&Equipments::Seeder, "SeederUp", {{1, false}, {0, true}}},
    {&Equipments::Planner, "PlannerUp", {{1, false}, {2, true}, {3, false}, {5, false}}},
    {&Equipments::WaterTank, "SprayClose", {{0, false}}},
    {&Equipments::SprayTank, "MachineUp", {{0, false}}},
    {&Equipments::WaterTanker, "", {{0, false}}},
    {&Equipments::Cutter, "", {{6, false}}},
};

// Above this speed (km/h) an implement in a field shows its working effects.
constexpr float kWorkingSpeed = 2;

// An implement counts as attached while it is active in the scene; the
// others are never touched.
void Apply(Equipments& set, const Pose& pose) {
    for (const ImplementPose& step : pose) {
        SceneObject* implement = set.*step.implement;
        if (!implement || !implement->ActiveInScene()) continue;
        if (!step.state.empty()) {
            if (auto* animator = implement->GetComponent<Animator>()) animator->Play(std::string(step.state));
        }
        for (ChildSwitch change : step.children) {
            if (change.child < implement->ChildCount()) implement->Child(change.child).SetActive(change.on);
        }
    }
}

bool IsFieldArea(const Collider& other) { return other.Object().CompareTag("Field"); }

// What each implement must have for the poses above: enough children and
// the animator states it plays. Each problem is told once.
void CheckImplements(Equipments& set, std::vector<std::string>& problems) {
    auto tell = [&](std::string problem) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(std::move(problem));
    };
    for (const Pose* pose : {&kLowered, &kCrawling, &kRaised}) {
        for (const ImplementPose& step : *pose) {
            SceneObject* implement = set.*step.implement;
            if (!implement) continue;
            for (ChildSwitch change : step.children) {
                if (change.child >= implement->ChildCount()) {
                    tell("implement \"" + implement->Name() + "\" needs a child " + std::to_string(change.child) +
                         " (it has " + std::to_string(implement->ChildCount()) + ")");
                }
            }
            if (step.state.empty()) continue;
            auto* animator = implement->GetComponent<Animator>();
            if (!animator || !animator->HasState(step.state)) {
                tell("implement \"" + implement->Name() + "\" needs an Animator with the state \"" +
                     std::string(step.state) + "\"");
            }
        }
    }
}

const ClassRegistration<Equipments> registration("Equipments", [](auto& c) {
    c.Field("Ploughing", &Equipments::Ploughing);
    c.Field("Trolly", &Equipments::Trolly);
    c.Field("VarloTrolly", &Equipments::VarloTrolly);
    c.Field("Chracter", &Equipments::Chracter);
    c.Field("Seeder", &Equipments::Seeder);
    c.Field("SprayTank", &Equipments::SprayTank);
    c.Field("WaterTank", &Equipments::WaterTank);
    c.Field("TochanModeCam", &Equipments::TochanModeCam);
    c.Field("Com", &Equipments::Com);
    c.Field("Cutter", &Equipments::Cutter);
    c.Field("Planner", &Equipments::Planner);
    c.Field("cam1", &Equipments::cam1);
    c.Field("cam2", &Equipments::cam2);
    c.Field("StuntPos", &Equipments::StuntPos);
    c.Field("ComPos", &Equipments::ComPos);
    c.Field("WaterTanker", &Equipments::WaterTanker);
    c.Field("SitCamPos", &Equipments::SitCamPos);
    c.Field("LevelsProps", &Equipments::LevelsProps);
    c.Check(CheckImplements);
});

}  // namespace

Equipments* Equipments::Instance(Engine& engine) { return engine.Current<Equipments>(); }

// Only the selected tractor is active, so the set that is created is the
// one the scene drives with.
void Equipments::OnCreated() { GetEngine().SetCurrent(this); }

void Equipments::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

// Runs on every physics step of the overlap, so the pose follows the speed.
void Equipments::OnTriggerStay(Collider& other) {
    if (IsFieldArea(other)) Apply(*this, PlayerSpeed() > kWorkingSpeed ? kLowered : kCrawling);
}

void Equipments::OnTriggerLeave(Collider& other) {
    if (IsFieldArea(other)) Apply(*this, kRaised);
}

float Equipments::PlayerSpeed() {
    PlayerTractor* player = GetEngine().Current<PlayerTractor>();
    VehicleController* vehicle = player ? player->ObjectVehicle() : nullptr;
    if (vehicle) return vehicle->Speed();
    if (!speedFaultReported_) {
        speedFaultReported_ = true;
        GetEngine().ReportFault("Equipments on \"" + Object().Path() +
                                "\" is in a field, but the scene's player tractor has no VehicleController");
    }
    return 0;
}

}  // namespace furrow
