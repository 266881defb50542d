#include "gameplay/MissionSteps.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <variant>

#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "gameplay/PlayerTractor.h"
#include "mechanics/DelayTriggerEvent.h"
#include "mechanics/FuelFilling.h"
#include "mechanics/PatchKinds.h"
#include "mechanics/TochanLine.h"
#include "mechanics/TractorCustomEvents.h"
#include "mechanics/TriggerEvents.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// The controller's operations a trigger runs when the player arrives, and
// what the player is sent there for. The first of a list's calls found here
// names its step.
struct ByOperation {
    std::string_view operation;
    StepLine what;
};

constexpr std::string_view kBoard = "Board your tractor";

const ByOperation kSteps[] = {
    {"EnableTractorControl", {.line = kBoard, .onFoot = true}},
    {"EnableTractorTrolly", {"Pick up the trolley"}},
    {"EnableVarloTrolly", {"Pick up the trolley"}},
    {"EnableTractorPloghing", {"Pick up the plough"}},
    {"EnablePlanner", {"Pick up the planner"}},
    {"EnableSeeder", {"Pick up the seeder"}},
    {"EnableWaterTanker", {"Pick up the water tanker"}},
    {"EnableWatertank", {"Pick up the fertilizer tank"}},
    {"EnableSpraytank", {"Pick up the sprayer"}},
    {"EnableGrassCutter", {"Pick up the grass cutter"}},
    {"EnableSeedingScene", {"Load seed at the seed stop"}},
    {"EnableWaterFillerScene", {"Fill up at the water stop"}},
    {"FieldPnl", {.line = "Drive to the field", .toField = true}},
    {"ontriggerfix", {.line = "Drive to the field", .toField = true}},
    {"ChangeVehicleAtCamera", {"Drive to the harvester"}},
    {"CompletedLevel", {.line = "Back to the barn", .withLoad = "Deliver the load to the barn"}},
    {"CompletedLevelCultivation", {"Follow the arrows to the end"}},
};

// The fuel pump opens the panel that fills the tank.
const StepLine kRefuel{"Refuel at the fuel pump"};

bool Shown(const SceneObject* object) { return object && object->ActiveInScene(); }


// Before the pump the tank shows this much.
constexpr float kFuelReserve = 0.12f;

bool OpensFuelPanel(const EventCall& call) {
    const auto* on = std::get_if<bool>(&call.argument);
    return call.target && call.operation->name == "SetActive" && on && *on &&
           call.target->GetComponent<FuelFilling>();
}

// What a trigger's event list sends the player there for, and the fuel
// panel it opens, if it is the pump.
struct Found {
    const StepLine* what = nullptr;
    SceneObject* fuelPanel = nullptr;
};

// A list that starts a delay sends the player where the delayed list does
// (a mission completed a few seconds after its finish); so deep at most.
constexpr int kDelayedLists = 2;

Found StepFor(const EventList& events, int delayed = 0) {
    for (const EventCall& call : events.calls) {
        if (!call.operation || !call.targetClass) continue;
        if (OpensFuelPanel(call)) return {&kRefuel, call.target};
        const auto* delay = call.target ? call.target->GetComponent<DelayTriggerEvent>() : nullptr;
        if (delay && call.targetClass->name == "DelayTriggerEvent" && delayed < kDelayedLists) {
            if (Found later = StepFor(delay->DelayEvent, delayed + 1); later.what) return later;
        }
        if (call.targetClass->name != "ActivityManager") continue;
        for (const ByOperation& step : kSteps) {
            if (step.operation == call.operation->name) return {&step.what};
        }
    }
    return {};
}

// The list a trigger runs when the player enters it.
const EventList* EntryEvents(const SceneObject& object) {
    if (const auto* relay = object.GetComponent<TriggerEvents>()) return &relay->EnterEvent;
    if (const auto* relay = object.GetComponent<TractorCustomEvents>()) return &relay->TriggerEnterEvent;
    return nullptr;
}

struct Gathered {
    LevelPlan plan;
    SceneObject* fieldArea = nullptr;
    SceneObject* firstPatch = nullptr;
};

void Gather(SceneObject& object, Gathered& found) {
    if (FindPatchKind(object.Tag())) {
        // A field's patches hold no steps.
        if (!found.firstPatch) found.firstPatch = &object;
        return;
    }
    if (!found.fieldArea && object.CompareTag("Field")) found.fieldArea = &object;
    if (auto* judge = object.GetComponent<TochanLine>()) found.plan.judges.push_back(judge);
    if (const EventList* events = EntryEvents(object)) {
        Found step = StepFor(*events);
        if (step.what) found.plan.steps.push_back({&object, step.what});
        if (step.fuelPanel && !found.plan.fuelPump) {
            found.plan.fuelPump = &object;
            found.plan.fuelPanel = step.fuelPanel;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Gather(object.Child(i), found);
}

// The vehicle the player drives now: the harvester once handed over.
SceneObject* Driven(VehicleRig& rig) {
    if (rig.harvester && Shown(&rig.harvester->Object())) return &rig.harvester->Object();
    return rig.player.object;
}

bool PullsTrolley(Engine& engine) {
    const Equipments* set = Equipments::Instance(engine);
    return set && (Shown(set->Trolly) || Shown(set->VarloTrolly));
}

// How much of the field is done, in whole percent, as its progress bar shows.
int FieldPercent(const Slider* progress) {
    if (!progress || progress->MaxValue() <= 0) return 0;
    return static_cast<int>(std::lround(100 * progress->Value() / progress->MaxValue()));
}

// Until the pull has moved the chain this far either way, it is level.
constexpr float kLevelPull = 0.25f;

std::string Metres(float metres) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << std::max(0.0f, metres) << " m";
    return out.str();
}

// The contest as the judge of the tractor in play sees it: the middle of
// the chain against the line, as a share of the way to either end.
Objective ContestObjective(const LevelPlan& plan) {
    Objective contest{.line = "Pull your opponent over the line"};
    for (const TochanLine* judge : plan.judges) {
        if (!judge->IsActiveAndEnabled() || !Shown(judge->Player) || !Shown(judge->Opponent)) continue;
        float player = judge->Side(*judge->Player), opponent = judge->Side(*judge->Opponent);
        float middle = (player + opponent) / 2, reach = judge->margin + (player - opponent) / 2;
        contest.pull = reach > 0 ? std::clamp(middle / reach, -1.0f, 1.0f) : 0.0f;
        if (middle > kLevelPull) contest.line = "You are winning: " + Metres(judge->margin - opponent) + " to go";
        if (middle < -kLevelPull) contest.line = "You are losing: " + Metres(player + judge->margin) + " left";
        return contest;
    }
    return contest;
}

}  // namespace

LevelPlan PlanOf(SceneObject& level) {
    Gathered found;
    Gather(level, found);
    found.plan.field = found.fieldArea ? found.fieldArea : found.firstPatch;
    return found.plan;
}

Objective CurrentObjective(ActivityManager& game, const LevelPlan& plan) {
    const MissionOutcome& outcome = game.Outcome();
    if (Shown(outcome.completedPanel) || Shown(outcome.failPanel)) return {};
    LevelSetup& setup = game.Setup();
    SceneObject* level = setup.PlayingLevel();
    if (!level) return {};
    if (level == setup.contestGroup) return ContestObjective(plan);
    VehicleRig& rig = game.Rig();
    if (Shown(rig.walkingDriver)) {
        SceneObject* seat = rig.player.object ? SeatOf(*rig.player.object) : nullptr;
        return {.line = std::string(kBoard), .goal = seat, .from = rig.walkingDriver, .viewer = rig.walkingCamera};
    }
    SceneObject* vehicle = Driven(rig);
    SceneObject* view = rig.FollowView();
    const Implement* working = vehicle ? WorkingOn(*vehicle).implement : nullptr;
    const int done = FieldPercent(rig.fieldProgress);
    for (const MissionStep& step : plan.steps) {
        if (!Shown(step.trigger) || step.what->onFoot || (step.what->toField && done > 0)) continue;
        bool loaded = !step.what->withLoad.empty() && PullsTrolley(game.GetEngine());
        std::string_view line = loaded ? step.what->withLoad : step.what->line;
        return {.line = std::string(line), .goal = step.trigger, .from = vehicle, .viewer = view};
    }
    // Once the work has begun the player is on the field: no more way to show.
    if (working && !working->work.empty()) {
        return {.line = std::string(working->work) + ": " + std::to_string(done) + " %",
                .goal = done > 0 ? nullptr : plan.field,
                .atWork = true,
                .from = vehicle,
                .viewer = view};
    }
    return {};
}

std::optional<float> FuelLevel(const LevelPlan& plan) {
    if (!plan.fuelPanel) return std::nullopt;
    if (Shown(plan.fuelPanel)) {
        const FuelFilling* filling = plan.fuelPanel->GetComponent<FuelFilling>();
        float filled = filling && filling->loadingBar ? filling->loadingBar->NormalizedValue() : 0;
        return std::max(kFuelReserve, filled);
    }
    return Shown(plan.fuelPump) ? kFuelReserve : 1.0f;
}

}  // namespace furrow
