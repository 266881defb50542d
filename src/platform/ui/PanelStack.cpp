/*
 * Tracks the order in which panels open, so that one of them can be named as the front. Each late
 * step brings `opened_` up to date with the panels' active state; Front and HoldsBack read it
 * between those steps and check the live state too, since panels may have opened or closed
 * meanwhile.
 */
#include "platform/ui/PanelStack.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

const ClassRegistration<PanelStack> registration("PanelStack", [](auto& c) { c.Field("panels", &PanelStack::panels); });

bool Open(const SceneObject* panel) { return panel && panel->ActiveInScene(); }

}  // namespace

void PanelStack::OnEnabled() { GetEngine().Module<UiEventSystem>().AddPanelStack(*this); }

void PanelStack::OnDisabled() {
    if (UiEventSystem* events = GetEngine().FindModule<UiEventSystem>()) events->RemovePanelStack(*this);
}

void PanelStack::OnLateStep() {
    // Closed panels leave first, so one that opens again in a later frame joins at the end as the
    // newest.
    std::erase_if(opened_, [](SceneObject* panel) { return !Open(panel); });
    // Panels that opened in the same frame come forward in list order.
    for (SceneObject* panel : panels) {
        if (Open(panel) && std::find(opened_.begin(), opened_.end(), panel) == opened_.end()) opened_.push_back(panel);
    }
}

SceneObject* PanelStack::Front() const {
    // One opened since the last late step is newer than every noted one.
    for (SceneObject* panel : panels) {
        if (Open(panel) && std::find(opened_.begin(), opened_.end(), panel) == opened_.end()) return panel;
    }
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        // Noted panels may have closed since the last late step, so the newest one still open is
        // taken.
        if (Open(*it)) return *it;
    }
    return nullptr;
}

bool PanelStack::HoldsBack(const SceneObject& object) const {
    // Objects outside the list, and closed panels, are never held back.
    if (std::find(panels.begin(), panels.end(), &object) == panels.end() || !Open(&object)) return false;
    return Front() != &object;
}

}  // namespace furrow
