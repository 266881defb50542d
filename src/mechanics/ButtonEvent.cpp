/*
 * Shows the button and adds a click listener that finds its way back to this relay through a
 * shared pointer and runs the list.
 */
#include "mechanics/ButtonEvent.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace furrow {

namespace {

const ClassRegistration<ButtonEvent> registration("ButtonEvent", [](auto& c) {
    c.Field("Drive", &ButtonEvent::Drive);
    c.Field("ButtonEvents", &ButtonEvent::ButtonEvents);
    c.Operation("ButtonAssignEvent", &ButtonEvent::ButtonAssignEvent);
    c.Operation("Event", &ButtonEvent::Event);
});

}  // namespace

ButtonEvent::~ButtonEvent() { *self_ = nullptr; }

void ButtonEvent::ButtonAssignEvent() {
    if (!Drive) return;
    Drive->Object().SetActive(true);
    // The capture copies the shared pointer, not the relay's address, so a click after the relay
    // is gone reads null and does nothing.
    Drive->onClick.AddListener([self = self_] {
        if (*self) (*self)->Event();
    });
}

void ButtonEvent::Event() { ButtonEvents.Invoke(); }

}  // namespace furrow
