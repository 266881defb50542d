/*
 * Runs one of three event lists as colliders tagged "Player" enter, stay in or leave the trigger.
 * The handlers share Answers, so VehicleOnly narrows them alike.
 */
#include "mechanics/TriggerEvents.h"

#include "mechanics/VehicleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<TriggerEvents> registration("TriggerEvents", [](auto& c) {
    c.Field("VehicleOnly", &TriggerEvents::VehicleOnly);
    c.Field("EnterEvent", &TriggerEvents::EnterEvent);
    c.Field("ExitEvent", &TriggerEvents::ExitEvent);
    c.Field("StayEvent", &TriggerEvents::StayEvent);
});

}  // namespace

bool TriggerEvents::Answers(const Collider& other) const {
    return other.Object().CompareTag("Player") && (!VehicleOnly || IsVehicle(other));
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (Answers(other)) EnterEvent.Invoke();
}

// No state is kept between calls, so StayEvent runs again on each call for a matching collider,
// not once per visit.
void TriggerEvents::OnTriggerStay(Collider& other) {
    if (Answers(other)) StayEvent.Invoke();
}

void TriggerEvents::OnTriggerLeave(Collider& other) {
    if (Answers(other)) ExitEvent.Invoke();
}

}  // namespace furrow
