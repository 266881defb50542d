#include "gameplay/Equipments.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/PlayerTractor.h"
#include "mechanics/Fields.h"
#include "platform/presentation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// Every implement's row, in the order the tractor carries them: the
// autopilot works with the first whose volume is on.
std::vector<Implement> Table() {
    using E = Equipments;
    // A mission's implements: choosing one takes the others off.
    const std::vector<ImplementPart> mission = {&E::Seeder, &E::Ploughing, &E::SprayTank, &E::WaterTank, &E::Cutter};
    return {
        {.name = "Ploughing",
         .part = &E::Ploughing,
         .works = {&kPlogh},
         .lowering = {"DiggerDown", "DiggerUp", {{4, true}, {5, false}, {6, true}}},
         .startWork = {{4, true}, {5, false}, {6, true}},
         .takesOff = {&E::Seeder},
         .framing = {.distance = 10},
         .pattern = FieldRows,
         .work = "Plough the field"},
        {.name = "Cutter",
         .part = &E::Cutter,
         .works = {&kGrassCutter, &kBigGrass, &kGrassWheat},
         .lowering = {"", "", {{6, true}}},
         .startWork = {{6, true}},
         .takesOff = mission,
         .pattern = FieldRows,
         .work = "Cut the grass"},
        {.name = "Seeder",
         .part = &E::Seeder,
         .works = {&kSeeding},
         .lowering = {"SeederDown", "SeederUp", {{1, true}, {0, false}}},
         .startWork = {{0, true}},
         .takesOff = mission,
         .pattern = FieldRows,
         .work = "Sow the field"},
        {.name = "WaterTank",
         .part = &E::WaterTank,
         .works = {&kSeeding},
         .lowering = {"SprayOpen", "SprayClose", {{0, true}}},
         .takesOff = mission,
         .framing = {.distance = 13},
         .pattern = FieldRows,
         .work = "Fertilize the field"},
        {.name = "SprayTank",
         .part = &E::SprayTank,
         .works = {&kSmallGrass},
         .lowering = {"MachineDown", "MachineUp", {{0, true}}},
         .startWork = {{0, true}},
         .takesOff = mission,
         .pattern = FieldRows,
         .work = "Spray the field"},
        {.name = "WaterTanker",
         .part = &E::WaterTanker,
         .works = {&kSeeding},
         .lowering = {"", "", {{0, true}}},
         .startWork = {{0, true}},
         .takesOff = mission,
         .framing = {.distance = 13},
         .pattern = FieldRows,
         .work = "Water the field"},
        {.name = "Planner",
         .part = &E::Planner,
         .works = {&kPlain},
         .lowering = {"PlannerDown", "PlannerUp", {{3, true}, {1, true}, {2, false}, {5, true}}},
         .takesOff = mission,
         .pattern = FieldRows,
         .work = "Level the field"},
        {.name = "Trolly", .part = &E::Trolly, .framing = {.height = 4, .distance = 14, .pitch = 16}},
        {.name = "VarloTrolly", .part = &E::VarloTrolly, .framing = {.height = 4, .distance = 16, .pitch = 16}},
        // The harvester's header: the harvester itself is framed when the
        // player is handed over to it.
        {.name = "Header", .works = {&kRemoveWheat, &kWheat}, .pattern = FieldRows, .work = "Harvest the wheat"},
    };
}

// Where the implements stand: in a field and working, in a field crawling,
// or out of it.
enum class Pose { Working, Crawling, Raised };

// Above this speed (km/h) an implement in a field shows its working effects.
constexpr float kWorkingSpeed = 2;

// An implement counts as attached while it is active in the scene; the
// others are never touched.
void Apply(Equipments& set, Pose pose) {
    const bool working = pose == Pose::Working;
    for (const Implement& implement : AllImplements()) {
        if (!implement.part) continue;
        SceneObject* object = set.*implement.part;
        if (!object || !object->ActiveInScene()) continue;
        const Lowering& lowering = implement.lowering;
        std::string_view state = pose == Pose::Raised ? lowering.up : lowering.down;
        if (!state.empty()) {
            if (auto* animator = object->GetComponent<Animator>()) animator->Play(std::string(state));
        }
        for (ChildSwitch effect : lowering.effects) {
            if (effect.child < object->ChildCount()) object->Child(effect.child).SetActive(effect.on == working);
        }
    }
}

bool IsFieldArea(const Collider& other) { return other.Object().CompareTag("Field"); }

// What each implement must have for its rows: enough children for its
// effects and its start of work, and the animator states it plays. Each
// problem is told once.
void CheckImplements(Equipments& set, std::vector<std::string>& problems) {
    auto tell = [&](std::string problem) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(std::move(problem));
    };
    for (std::string& problem : ImplementTableProblems(AllImplements())) tell(std::move(problem));
    for (const Implement& implement : AllImplements()) {
        SceneObject* object = implement.part ? set.*implement.part : nullptr;
        if (!object) continue;
        for (const auto* switches : {&implement.lowering.effects, &implement.startWork}) {
            for (ChildSwitch change : *switches) {
                if (change.child >= object->ChildCount()) {
                    tell("implement \"" + object->Name() + "\" needs a child " + std::to_string(change.child) +
                         " (it has " + std::to_string(object->ChildCount()) + ")");
                }
            }
        }
        for (std::string_view state : {implement.lowering.down, implement.lowering.up}) {
            if (state.empty()) continue;
            auto* animator = object->GetComponent<Animator>();
            if (!animator || !animator->HasState(state)) {
                tell("implement \"" + object->Name() + "\" needs an Animator with the state \"" + std::string(state) +
                     "\"");
            }
        }
    }
}

// An implement's working volume on a vehicle, if the vehicle carries it:
// an implement of the tractor's set, or the harvester's own child.
SceneObject* VolumeOn(const Implement& implement, SceneObject& vehicle) {
    if (implement.works.empty()) return nullptr;
    if (!implement.part) return vehicle.FindChild(implement.name);
    auto* set = vehicle.GetComponent<Equipments>();
    return set ? set->*implement.part : nullptr;
}

const ClassRegistration<Equipments> registration("Equipments", [](auto& c) {
    for (const Implement& implement : AllImplements()) {
        if (implement.part) c.Field(std::string(implement.name), implement.part);
    }
    c.Field("Chracter", &Equipments::Chracter);
    c.Field("TochanModeCam", &Equipments::TochanModeCam);
    c.Field("Com", &Equipments::Com);
    c.Field("cam1", &Equipments::cam1);
    c.Field("cam2", &Equipments::cam2);
    c.Field("StuntPos", &Equipments::StuntPos);
    c.Field("ComPos", &Equipments::ComPos);
    c.Field("SitCamPos", &Equipments::SitCamPos);
    c.Field("LevelsProps", &Equipments::LevelsProps);
    c.Check(CheckImplements);
});

}  // namespace

const std::vector<Implement>& AllImplements() {
    static const std::vector<Implement> implements = Table();
    return implements;
}

const Implement& ImplementFor(ImplementPart part) {
    for (const Implement& implement : AllImplements()) {
        if (implement.part == part) return implement;
    }
    throw std::logic_error("a part of the implement set has no implement row");
}

WorkingImplement WorkingOn(SceneObject& vehicle) {
    for (const Implement& implement : AllImplements()) {
        SceneObject* object = VolumeOn(implement, vehicle);
        if (!object || !object->GetComponent<Fields>()) continue;
        auto* box = object->GetComponent<BoxCollider>();
        if (box && box->IsActiveAndEnabled()) return {&implement, box};
    }
    return {};
}

Equipments* Equipments::Instance(Engine& engine) { return engine.Current<Equipments>(); }

// Only the selected tractor is active, so the set that is created is the
// one the scene drives with.
void Equipments::OnCreated() { GetEngine().SetCurrent(this); }

void Equipments::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

// Runs on every physics step of the overlap, so the pose follows the speed.
void Equipments::OnTriggerStay(Collider& other) {
    if (IsFieldArea(other)) Apply(*this, PlayerSpeed() > kWorkingSpeed ? Pose::Working : Pose::Crawling);
}

void Equipments::OnTriggerLeave(Collider& other) {
    if (IsFieldArea(other)) Apply(*this, Pose::Raised);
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
