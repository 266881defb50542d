#include "gameplay/ObjectiveGuide.h"

#include <algorithm>

#include "gameplay/ActivityManager.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

const ClassRegistration<ObjectiveGuide> registration("ObjectiveGuide", [](auto& c) {
    c.Field("lines", &ObjectiveGuide::lines);
    c.Field("panels", &ObjectiveGuide::panels);
    c.template Property<std::string>(
        "text", [](ObjectiveGuide& g) { return g.Current().line; }, [](ObjectiveGuide&, const std::string&) {});
    c.template Property<SceneObject*>(
        "goal", [](ObjectiveGuide& g) { return g.Current().goal; }, [](ObjectiveGuide&, SceneObject* const&) {});
});

}  // namespace

// After every other step of the frame, so a trigger met in this frame's
// physics already shows its next step.
void ObjectiveGuide::OnLateStep() {
    ActivityManager* game = ActivityManager::Instance(GetEngine());
    if (!game) return;
    SceneObject* level = game->Setup().PlayingLevel();
    if (level != plannedLevel_) {
        plannedLevel_ = level;
        plan_ = level ? PlanOf(*level) : LevelPlan{};
    }
    Objective now = CurrentObjective(*game, plan_);
    bool rewrite = !started_ || now.line != current_.line;
    current_ = std::move(now);
    if (rewrite) {
        for (SceneObject* line : lines) {
            if (Text* text = line ? line->GetComponentInChildren<Text>(true) : nullptr) text->SetText(current_.line);
        }
    }
    Show();
}

void ObjectiveGuide::Show() {
    bool covered = std::any_of(panels.begin(), panels.end(), [](SceneObject* p) { return p && p->ActiveInScene(); });
    bool show = !current_.line.empty() && !covered;
    if (started_ && show == showing_) return;
    started_ = true;
    showing_ = show;
    for (SceneObject* line : lines) SetActive(line, show);
}

}  // namespace furrow
