#include "mechanics/LoadWatch.h"

#include <cmath>
#include <numbers>

#include "mechanics/FieldWorkSignals.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

namespace {

// Far enough down to find the trolley bed under a load of any size we ship.
constexpr float kCarrierSearch = 3;
constexpr int kSearchSteps = 25;  // half a second of physics steps

const ClassRegistration<LoadWatch> registration("LoadWatch", [](auto& c) {
    c.Field("maxSlip", &LoadWatch::maxSlip);
    c.Field("maxTilt", &LoadWatch::maxTilt);
    c.Field("LostEvent", &LoadWatch::LostEvent);
    c.Operation("StartWatching", &LoadWatch::StartWatching);
    c.Operation("StopWatching", &LoadWatch::StopWatching);
    c.Check([](LoadWatch& watch, std::vector<std::string>& problems) {
        if (!watch.Object().template GetComponent<Rigidbody>()) {
            problems.push_back("LoadWatch needs a Rigidbody on the load's own object");
        }
    });
});

}  // namespace

void LoadWatch::StartWatching() {
    if (lost_) return;
    if (Rigidbody* body = Object().GetComponent<Rigidbody>()) {
        body->SetKinematic(false);
        // A load at rest sleeps; what held it may just have been taken away.
        body->SetVelocity(body->Velocity());
    }
    carrier_ = nullptr;
    searchSteps_ = 0;
    watching_ = true;
}

void LoadWatch::StopWatching() { watching_ = false; }

Rigidbody* LoadWatch::FindCarrier() const {
    auto hit = GetEngine().Module<Physics>().Raycast(GetTransform().Position(), -Vector3::Up(), kCarrierSearch);
    Rigidbody* own = Object().GetComponent<Rigidbody>();
    return hit && hit->rigidbody != own ? hit->rigidbody : nullptr;
}

void LoadWatch::OnPhysicsStep() {
    if (!watching_ || lost_) return;
    if (!carrier_) {
        // The trolley may settle under the load for a few steps first; a load
        // that finds nothing moving under it by then has nothing to ride.
        carrier_ = FindCarrier();
        if (!carrier_) {
            if (++searchSteps_ > kSearchSteps) Lose();
            return;
        }
        placeOnCarrier_ = carrier_->GetTransform().InverseTransformPoint(GetTransform().Position());
    }
    const Transform& carrier = carrier_->GetTransform();
    float slip = Vector3::Distance(carrier.TransformPoint(placeOnCarrier_), GetTransform().Position());
    float upright = Vector3::Dot(carrier.Up(), Vector3::Up());
    if (slip > maxSlip || upright < std::cos(maxTilt * std::numbers::pi_v<float> / 180)) Lose();
}

void LoadWatch::Lose() {
    lost_ = true;
    watching_ = false;
    GetEngine().Module<FieldWorkSignals>().LoadLost.Emit();
    LostEvent.Invoke();
}

}  // namespace furrow
