#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// Turns the "Player" entering, staying in and leaving this object's trigger
// volume into runs of event lists (a mission's finish, a field's edge).
class TriggerEvents : public Component {
public:
    EventList EnterEvent;
    EventList ExitEvent;
    EventList StayEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace furrow
