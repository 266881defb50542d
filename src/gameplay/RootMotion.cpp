/*
 * Drives the body from an animator float at each physics step, so whatever writes that parameter,
 * as MoveBehaviour does with "Speed", sets the pace. Without a running animator or a movable body
 * the step leaves the velocity alone.
 */
#include "gameplay/RootMotion.h"

#include <algorithm>
#include <vector>

#include "platform/presentation/Animator.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<RootMotion> registration("RootMotion", [](auto& c) {
    c.Field("parameter", &RootMotion::parameter);
    c.Field("speed", &RootMotion::speed);
    c.Check([](RootMotion& motion, std::vector<std::string>& problems) {
        auto* animator = motion.Object().GetComponent<Animator>();
        // A missing animator counts as an empty list, so one message covers both cases.
        const auto& floats = animator ? animator->floatParameters : std::vector<std::string>{};
        if (std::find(floats.begin(), floats.end(), motion.parameter) == floats.end()) {
            problems.push_back("RootMotion needs an Animator with the float parameter \"" + motion.parameter + "\"");
        }
        if (!motion.Object().GetComponent<Rigidbody>()) problems.push_back("RootMotion needs a Rigidbody to move");
    });
});

}  // namespace

void RootMotion::OnPhysicsStep() {
    auto* animator = Object().GetComponent<Animator>();
    auto* body = Object().GetComponent<Rigidbody>();
    if (!animator || !animator->IsActiveAndEnabled() || !body || body->IsKinematic()) return;
    Vector3 forward = body->Rotation() * Vector3::Forward();
    forward.y = 0;
    // Normalizing after flattening keeps a tilted body at full pace. A parameter of 0.5 with a
    // speed of 2 gives 1 metre a second.
    forward = forward.Normalized() * (animator->GetFloat(parameter) * speed);
    // Horizontal velocity from other sources is replaced, while gravity's pull survives in y.
    body->SetVelocity({forward.x, body->Velocity().y, forward.z});
}

}  // namespace furrow
