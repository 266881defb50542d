#include "mechanics/DelayTriggerEvent.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<DelayTriggerEvent> registration("DelayTriggerEvent", [](auto& c) {
    c.Field("DelayEvent", &DelayTriggerEvent::DelayEvent);
    c.Operation("DelayTrigger", &DelayTriggerEvent::DelayTrigger);
});

}  // namespace

void DelayTriggerEvent::DelayTrigger(int32_t delay) { StartRoutine(RunAfter(delay)); }

// A delay of 0 still waits for the next frame.
Routine DelayTriggerEvent::RunAfter(int32_t seconds) {
    co_await Wait(seconds);
    DelayEvent.Invoke();
}

}  // namespace furrow
