/*
 * Pushes a Rigidbody along its object's level heading each physics step, with a force scaled by a
 * throttle curve read at the pull's own clock. OnEnabled resets that clock and both flags. While
 * either flag is set, neither force nor clock advances, so time spent waiting uses up none of the
 * curve.
 */
#include "mechanics/OpponentPull.h"

#include <algorithm>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

namespace {

const ClassRegistration<OpponentPull> registration("OpponentPull", [](auto& c) {
    c.Field("pullForce", &OpponentPull::pullForce);
    c.Field("throttleCurve", &OpponentPull::throttleCurve);
    c.Field("waitForStart", &OpponentPull::waitForStart);
    c.Operation("StartPull", &OpponentPull::StartPull);
    c.Operation("Stop", &OpponentPull::Stop);
    c.Check([](OpponentPull& pull, std::vector<std::string>& problems) {
        if (!pull.Object().template GetComponent<Rigidbody>()) problems.push_back("OpponentPull needs a Rigidbody to pull");
        const auto& curve = pull.throttleCurve;
        for (size_t i = 1; i < curve.size(); ++i) {
            // ThrottleAt takes the first point not earlier than the asked time, so it relies on
            // rising times.
            if (curve[i].x <= curve[i - 1].x) {
                problems.push_back("throttleCurve[" + std::to_string(i) + "] must come later than the point before it");
            }
        }
    });
});

}  // namespace

void OpponentPull::StartPull() { waiting_ = false; }

void OpponentPull::Stop() { stopped_ = true; }

float OpponentPull::ThrottleAt(float seconds) const {
    const auto& curve = throttleCurve;
    if (curve.empty()) return 0;
    if (seconds <= curve.front().x) return std::clamp(curve.front().y, 0.0f, 1.0f);
    for (size_t i = 1; i < curve.size(); ++i) {
        if (seconds <= curve[i].x) {
            // Every earlier point has been passed by now, so the divisor is above zero. Between
            // (0, 0) and (2, 1), 0.5 seconds gives t = 0.25 and throttle 0.25.
            float t = (seconds - curve[i - 1].x) / (curve[i].x - curve[i - 1].x);
            return std::clamp(curve[i - 1].y + (curve[i].y - curve[i - 1].y) * t, 0.0f, 1.0f);
        }
    }
    return std::clamp(curve.back().y, 0.0f, 1.0f);
}

// Each switch-on is a pull of its own, from the start of the curve.
void OpponentPull::OnEnabled() {
    pulling_ = 0;
    stopped_ = false;
    waiting_ = waitForStart;
}

void OpponentPull::OnPhysicsStep() {
    if (stopped_ || waiting_) return;
    Rigidbody* body = Object().GetComponent<Rigidbody>();
    if (!body) return;
    Vector3 forward = GetTransform().Forward();
    forward.y = 0;
    // A nearly vertical heading has no level direction to normalize: that step adds no force,
    // though the clock still moves on.
    if (forward.Length() > 1e-4f) body->AddForce(forward.Normalized() * (pullForce * ThrottleAt(pulling_)));
    pulling_ += Time::kFixedDeltaTime;
}

}  // namespace furrow
