#pragma once

#include "platform/core/Component.h"

namespace furrow {

// On a direct child of a route: switches the route's component off while
// the player is inside this object's trigger volume, and on again after.
class checkplayer : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    void SetRouteEnabled(bool on);
};

}  // namespace furrow
