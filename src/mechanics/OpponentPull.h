#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

// The pulling contest's opponent: from the moment it is switched on (or,
// with `waitForStart`, from `StartPull`) it pulls its body forward with
// `pullForce` times its throttle, which follows `throttleCurve` (seconds
// since it started, throttle 0 to 1), in straight lines between the points
// and held after the last. `Stop` ends the pull.
class OpponentPull : public Component {
public:
    float pullForce = 7000;  // newtons at full throttle
    std::vector<Vector2> throttleCurve;
    bool waitForStart = false;

    void StartPull();
    void Stop();

    // The throttle this far into the pull.
    float ThrottleAt(float seconds) const;
    float Throttle() const { return stopped_ || waiting_ ? 0 : ThrottleAt(pulling_); }

protected:
    void OnEnabled() override;
    void OnPhysicsStep() override;

private:
    float pulling_ = 0;  // seconds of pull so far
    bool stopped_ = false;
    bool waiting_ = false;  // for StartPull
};

}  // namespace furrow
