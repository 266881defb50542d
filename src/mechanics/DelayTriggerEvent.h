#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// Runs its list a number of whole seconds after each call; every call waits
// on its own, and all of them end when the object is switched off.
class DelayTriggerEvent : public Component {
public:
    EventList DelayEvent;

    void DelayTrigger(int32_t delay);

private:
    Routine RunAfter(int32_t seconds);
};

}  // namespace furrow
