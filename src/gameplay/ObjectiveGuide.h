#pragma once

#include <vector>

#include "gameplay/MissionSteps.h"
#include "platform/core/Component.h"

namespace furrow {

class Gauge;
class GoalPointer;
class PanelStack;
class Slider;
class SceneObject;

// Keeps the mission's objective in front of the player: one short line at
// the top of the walking and the driving view, rewritten in the frame the
// mission moves on to its next step, with an arrow that points the way to
// the step's goal and says how far it is; the field's progress bar while a
// field is being worked; the fuel gauge in the fuel run; the pull meter in
// the pulling contest. The line stands
// aside while one of the scene's panels is open, as the panel then says
// what to do.
class ObjectiveGuide : public Component {
public:
    // Set in the scene: each view's line, an object with a Text on it or
    // below it; and the scene's panels, which open over the lines.
    std::vector<SceneObject*> lines;
    PanelStack* panels = nullptr;
    std::vector<GoalPointer*> pointers;  // each view's arrow
    SceneObject* fieldBar = nullptr;
    Gauge* fuelGauge = nullptr;
    Slider* pullMeter = nullptr;  // empty lost, half level, full won

    const Objective& Current() const { return current_; }

protected:
    void OnLateStep() override;

private:
    void Show();
    void ShowGauges();
    void PointTheWay();

    SceneObject* plannedLevel_ = nullptr;
    LevelPlan plan_;
    Objective current_;
    bool started_ = false;  // the lines were written and switched once
    bool showing_ = false;
};

}  // namespace furrow
