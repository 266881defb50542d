/*
 * Tells the advert service when the mission's opening begins and ends. Enabling starts it, and the
 * first throttle seen on a listed vehicle, or disabling, ends it.
 */
#include "mechanics/MissionOpening.h"

#include "ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<MissionOpening> registration("MissionOpening", [](auto& c) {
    c.Field("vehicles", &MissionOpening::vehicles);
    c.Check([](MissionOpening& opening, std::vector<std::string>& problems) {
        for (size_t i = 0; i < opening.vehicles.size(); ++i) {
            SceneObject* vehicle = opening.vehicles[i];
            if (!vehicle || !vehicle->template GetComponent<VehicleController>()) {
                problems.push_back("vehicles[" + std::to_string(i) + "] is not a vehicle: it needs a VehicleController");
            }
        }
    });
});

}  // namespace

// Once a vehicle has been driven, switching this object off and on does not start the opening
// again.
void MissionOpening::OnEnabled() {
    if (!driven_) GetEngine().Module<AdService>().SetMissionOpening(true);
}

// Ends the opening even if nothing was driven, so it cannot outlast this component.
void MissionOpening::OnDisabled() { GetEngine().Module<AdService>().SetMissionOpening(false); }

void MissionOpening::OnFrame() {
    if (driven_) return;
    for (SceneObject* object : vehicles) {
        // Empty entries and objects without a controller are passed over; throttle of either sign
        // counts as driving.
        const VehicleController* vehicle = object ? object->GetComponent<VehicleController>() : nullptr;
        // A frozen or held vehicle reads no throttle, however the pedal is pressed.
        if (!vehicle || !vehicle->IsActiveAndEnabled() || vehicle->Throttle() == 0) continue;
        driven_ = true;
        GetEngine().Module<AdService>().SetMissionOpening(false);
        return;
    }
}

}  // namespace furrow
