#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// Turns the "Player" entering, staying in and leaving this object's trigger
// volume into runs of event lists (a mission's finish, a field's edge).
class TriggerEvents : public Component {
public:
    // Only a vehicle counts, not the walking driver: set on a mission's own
    // triggers (finishes, pick-ups, stops), which the player meets driving.
    // A parked vehicle takes no driving input, so it is the driven one that comes.
    bool VehicleOnly = false;
    EventList EnterEvent;
    EventList ExitEvent;
    EventList StayEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    bool Answers(const Collider& other) const;
};

}  // namespace furrow
