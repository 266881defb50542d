#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// Runs its list when the "Player" runs into this object, and takes the
// "Player" tag off what hit it, so that it fires once for it (and no other
// "Player" test in the game matches it afterwards).
class CollisionEvent : public Component {
public:
    EventList EnterEvent;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace furrow
