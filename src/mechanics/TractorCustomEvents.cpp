/*
 * Runs an event list at each life step of the component, for matching colliders at its trigger,
 * and once after a delay. OnFirstRun starts the timed work as coroutines, one for the delayed list
 * and one that switches the object off. Both trigger handlers share Answers, so entering and
 * leaving pass the same filter.
 */
#include "mechanics/TractorCustomEvents.h"

#include "mechanics/VehicleCollider.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace furrow {

namespace {

const ClassRegistration<TractorCustomEvents> registration("TractorCustomEvents", [](auto& c) {
    using T = TractorCustomEvents;
    c.Field("DisableOrNot", &T::DisableOrNot);
    c.Field("TimeToDisable", &T::TimeToDisable);
    c.Field("DelayEventTime", &T::DelayEventTime);
    c.Field("TriggerTagToDetect", &T::TriggerTagToDetect);
    c.Field("VehicleOnly", &T::VehicleOnly);
    c.Field("CreateEvent", &T::CreateEvent);
    c.Field("BeginEvent", &T::BeginEvent);
    c.Field("EnabledEvent", &T::EnabledEvent);
    c.Field("DisabledEvent", &T::DisabledEvent);
    c.Field("RemovedEvent", &T::RemovedEvent);
    c.Field("TriggerEnterEvent", &T::TriggerEnterEvent);
    c.Field("EventAfterTime", &T::EventAfterTime);
    c.Field("TriggerExitEvent", &T::TriggerExitEvent);
});

}  // namespace

void TractorCustomEvents::OnCreated() { CreateEvent.Invoke(); }

void TractorCustomEvents::OnEnabled() { EnabledEvent.Invoke(); }

// The delayed list is started here only, so it runs once per life: switching
// the object off ends it, and switching it on again does not restart it.
void TractorCustomEvents::OnFirstRun() {
    BeginEvent.Invoke();
    StartRoutine(AfterTime());
    // Both waits count from the same moment: with TimeToDisable 3 and DelayEventTime 5 the object
    // goes off first, which ends the other wait, and EventAfterTime does not run. DisableOrNot is
    // read just here, so setting it later starts nothing.
    if (DisableOrNot) StartRoutine(DisableSelf());
}

void TractorCustomEvents::OnDisabled() { DisabledEvent.Invoke(); }

void TractorCustomEvents::OnDestroyed() { RemovedEvent.Invoke(); }

// The tag is compared on the collider's own object, and IsVehicle is asked only when VehicleOnly
// is set.
bool TractorCustomEvents::Answers(const Collider& other) const {
    return other.Object().CompareTag(TriggerTagToDetect) && (!VehicleOnly || IsVehicle(other));
}

void TractorCustomEvents::OnTriggerEnter(Collider& other) {
    if (Answers(other)) TriggerEnterEvent.Invoke();
}

void TractorCustomEvents::OnTriggerLeave(Collider& other) {
    if (Answers(other)) TriggerExitEvent.Invoke();
}

Routine TractorCustomEvents::AfterTime() {
    co_await Wait(DelayEventTime);
    EventAfterTime.Invoke();
}

Routine TractorCustomEvents::DisableSelf() {
    co_await Wait(TimeToDisable);
    Object().SetActive(false);
}

}  // namespace furrow
