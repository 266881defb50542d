/*
 * Filters trigger contacts by the "Player" tag and runs the matching event list for those that
 * pass. No state is kept between contacts, so a player with two tagged colliders runs EnterEvent
 * once for each.
 */
#include "mechanics/TriggerEvents.h"

#include "platform/physics/Collider.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<TriggerEvents> registration("TriggerEvents", [](auto& c) {
    c.Field("EnterEvent", &TriggerEvents::EnterEvent);
    c.Field("ExitEvent", &TriggerEvents::ExitEvent);
    c.Field("StayEvent", &TriggerEvents::StayEvent);
});

bool IsPlayer(const Collider& other) { return other.Object().CompareTag("Player"); }

}  // namespace

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) EnterEvent.Invoke();
}

void TriggerEvents::OnTriggerStay(Collider& other) {
    // Runs again with every stay report, so the list must bear repetition.
    if (IsPlayer(other)) StayEvent.Invoke();
}

void TriggerEvents::OnTriggerLeave(Collider& other) {
    if (IsPlayer(other)) ExitEvent.Invoke();
}

}  // namespace furrow
