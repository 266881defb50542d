/*
 * Late in the frame, the state of the game becomes one Objective, which then drives the text
 * lines, the gauges and the arrows. The level's plan is rebuilt only when the playing level
 * changes, while the objective is worked out again from it on each pass. The order matters:
 * current_ is replaced before the display steps read it, and Show settles showing_ before
 * PointTheWay uses it.
 */
#include "gameplay/ObjectiveGuide.h"

#include "gameplay/ActivityManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/GoalPointer.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<ObjectiveGuide> registration("ObjectiveGuide", [](auto& c) {
    c.Field("lines", &ObjectiveGuide::lines);
    c.Field("panels", &ObjectiveGuide::panels);
    c.Field("pointers", &ObjectiveGuide::pointers);
    c.Field("fieldBar", &ObjectiveGuide::fieldBar);
    c.Field("fuelGauge", &ObjectiveGuide::fuelGauge);
    c.Field("pullMeter", &ObjectiveGuide::pullMeter);
    // This property and the next ignore writes, as their values come from the objective the late
    // step works out.
    c.template Property<std::string>(
        "text", [](ObjectiveGuide& g) { return g.Current().line; }, [](ObjectiveGuide&, const std::string&) {});
    c.template Property<SceneObject*>(
        "goal", [](ObjectiveGuide& g) { return g.Current().goal; }, [](ObjectiveGuide&, SceneObject* const&) {});
});

// The fuel gauge's rim turns red while the tank is nearly empty.
constexpr float kLowFuel = 0.25f;
constexpr Color kFuelLow{0.9f, 0.2f, 0.15f, 1};
constexpr Color kFuelFine{0.35f, 0.8f, 0.3f, 1};

}  // namespace

// After every other step of the frame, so a trigger met in this frame's
// physics already shows its next step.
void ObjectiveGuide::OnLateStep() {
    ActivityManager* game = ActivityManager::Instance(GetEngine());
    if (!game) return;
    SceneObject* level = game->Setup().PlayingLevel();
    if (level != plannedLevel_) {
        plannedLevel_ = level;
        // The old plan points at objects of the old level, so it is replaced whole, by an empty
        // one when no level is playing.
        plan_ = level ? PlanOf(*level) : LevelPlan{};
    }
    Objective now = CurrentObjective(*game, plan_);
    // Compared before current_ is overwritten below. The first pass always writes, since an empty
    // first line would equal the initial one and leave the scene's own text standing.
    bool rewrite = !started_ || now.line != current_.line;
    current_ = std::move(now);
    if (rewrite) {
        for (SceneObject* line : lines) {
            if (Text* text = line ? line->GetComponentInChildren<Text>(true) : nullptr) text->SetText(current_.line);
        }
    }
    Show();
    ShowGauges();
    PointTheWay();
}

// Each view's arrow follows the goal, shown with the line while there is
// somewhere to go.
void ObjectiveGuide::PointTheWay() {
    bool show = showing_ && current_.goal;
    for (GoalPointer* pointer : pointers) {
        if (!pointer) continue;
        pointer->target = current_.goal;
        pointer->from = current_.from;
        pointer->viewer = current_.viewer;
        pointer->Follow();
        if (pointer->Object().ActiveSelf() != show) pointer->Object().SetActive(show);
    }
}

void ObjectiveGuide::ShowGauges() {
    if (fieldBar && fieldBar->ActiveSelf() != current_.atWork) fieldBar->SetActive(current_.atWork);
    if (pullMeter) {
        SceneObject& meter = pullMeter->Object();
        if (meter.ActiveSelf() != current_.pull.has_value()) meter.SetActive(current_.pull.has_value());
        // Maps -1 to 1 onto 0 to 1: a level pull of 0 shows 0.5, and 0.5 shows 0.75.
        if (current_.pull) pullMeter->SetValue((*current_.pull + 1) / 2);
    }
    if (!fuelGauge) return;
    std::optional<float> fuel = FuelLevel(plan_);
    SceneObject& gauge = fuelGauge->Object();
    if (gauge.ActiveSelf() != fuel.has_value()) gauge.SetActive(fuel.has_value());
    if (!fuel) return;
    // The level is a share of the gauge's own range: 0.5 on a maximum of 100 gives 50.
    fuelGauge->value = *fuel * fuelGauge->maxValue;
    fuelGauge->color = *fuel < kLowFuel ? kFuelLow : kFuelFine;
}

void ObjectiveGuide::Show() {
    bool show = !current_.line.empty() && !(panels && panels->Front());
    // The first call goes through even when show is false, so lines left on in the scene are
    // switched off.
    if (started_ && show == showing_) return;
    started_ = true;
    showing_ = show;
    for (SceneObject* line : lines) SetActive(line, show);
}

}  // namespace furrow
