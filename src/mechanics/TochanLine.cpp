/*
 * Decides the contest from signed distances to the line, measured on physics steps. Side supplies
 * the distance, and decided_ holds the result until the component is enabled again.
 */
#include "mechanics/TochanLine.h"

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<TochanLine> registration("TochanLine", [](auto& c) {
    c.Field("Player", &TochanLine::Player);
    c.Field("Opponent", &TochanLine::Opponent);
    c.Field("margin", &TochanLine::margin);
    c.Field("WonEvent", &TochanLine::WonEvent);
    c.Field("LostEvent", &TochanLine::LostEvent);
    c.Check([](TochanLine& line, std::vector<std::string>& problems) {
        if (!line.Player) problems.push_back("Player is not set: the contest needs the player's tractor");
        if (!line.Opponent) problems.push_back("Opponent is not set: the contest needs the opponent's tractor");
    });
});

}  // namespace

float TochanLine::Side(const SceneObject& object) const {
    const Transform& line = GetTransform();
    return Vector3::Dot(object.GetTransform().Position() - line.Position(), line.Forward());
}

// A contest switched on again is a new contest.
void TochanLine::OnEnabled() { decided_ = false; }

void TochanLine::OnPhysicsStep() {
    // With either tractor unset or inactive the contest stays open.
    if (decided_ || !Player || !Opponent) return;
    if (!Player->ActiveInScene() || !Opponent->ActiveInScene()) return;
    // With margin 2, an opponent at 2.5 gives a win, while exactly 2 decides nothing. The opponent
    // is tested first, so the player wins if both cross in one step.
    if (Side(*Opponent) > margin) {
        // Set before the list runs, so a list that re-enables this component keeps the reset made
        // by OnEnabled.
        decided_ = true;
        WonEvent.Invoke();
    } else if (Side(*Player) < -margin) {
        decided_ = true;
        LostEvent.Invoke();
    }
}

}  // namespace furrow
