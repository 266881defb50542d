#pragma once

#include <string>

#include "platform/core/Component.h"

namespace furrow {

// The motion a locomotion animation carries: while its animator runs, the
// object's body goes along the object's flat forward direction at `speed`
// metres a second times the animator's float `parameter` (the walk cycle's
// pace), keeping its vertical velocity. It stands in for the motion of the
// walking clip, so the driver walks in headless runs as on screen.
class RootMotion : public Component {
public:
    std::string parameter = "Speed";
    float speed = 1;  // metres a second when the parameter is 1

protected:
    void OnPhysicsStep() override;
};

}  // namespace furrow
