#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class ActivityManager;
class SceneObject;
class TochanLine;

// What the player is to do now, in one short line, and where: no line
// while there is nothing to do (the mission is over, or no level chosen
// yet), and no goal where there is nowhere to go.
struct Objective {
    std::string line;
    SceneObject* goal = nullptr;
    bool atWork = false;  // working a field: its progress is worth showing
    // Where the player is (the walking driver, or the vehicle driven) and
    // what the player sees through (the camera of that view).
    SceneObject* from = nullptr;
    SceneObject* viewer = nullptr;
    // In the pulling contest, how the pull stands: -1 lost, 0 level, 1 won.
    std::optional<float> pull = std::nullopt;

    bool operator==(const Objective&) const = default;
};

// What a mission sends the player to a trigger for, as the trigger's
// event list says when the player gets there.
struct StepLine {
    std::string_view line;
    // The line while the tractor pulls a trolley, where that differs.
    std::string_view withLoad = {};
    // Reaching the field: passed once field work has begun, whichever way
    // the player came in.
    bool toField = false;
    // Met on foot: passed once the player is at the wheel.
    bool onFoot = false;
};

// A place in a level where the mission waits for the player.
struct MissionStep {
    SceneObject* trigger = nullptr;
    const StepLine* what = nullptr;
};

// What a level asks of the player: every step, in the level's own order
// (the order its objects are listed in), switched on or not; its field, by
// the field area's trigger or else its first patch; and in the fuel run,
// the pump and the panel that fills the tank there; in the pulling contest,
// its judges (one for each tractor).
struct LevelPlan {
    std::vector<MissionStep> steps;
    SceneObject* field = nullptr;
    SceneObject* fuelPump = nullptr;
    SceneObject* fuelPanel = nullptr;
    std::vector<TochanLine*> judges;
};
LevelPlan PlanOf(SceneObject& level);

// The mission's objective as the game stands: on foot, the tractor's seat;
// at the wheel, the first step of the level still switched on; at work in
// a field, the work and how much of it is done; in the pulling contest, who
// is winning the pull and by how much.
Objective CurrentObjective(ActivityManager& game, const LevelPlan& plan);

// The tank in the fuel run, 0 to 1: low on the way to the pump, filling
// while its panel is open, full after. None in a level without a pump.
std::optional<float> FuelLevel(const LevelPlan& plan);

}  // namespace furrow
