/*
 * Finds the tractor's controller, remembering the last one found for the current object, and its
 * tagged seat.
 */
#include "gameplay/PlayerTractor.h"

#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

VehicleController* PlayerTractor::ObjectVehicle() {
    // A null result is looked up again, so a controller added later is found.
    if (object != lookedUp_ || !lookedUpVehicle_) {
        lookedUp_ = object;
        lookedUpVehicle_ = object ? object->GetComponent<VehicleController>() : nullptr;
    }
    return lookedUpVehicle_;
}

SceneObject* SeatOf(const SceneObject& tractor) {
    for (size_t i = 0; i < tractor.ChildCount(); ++i) {
        if (tractor.Child(i).CompareTag("Sittractor")) return &tractor.Child(i);
    }
    return nullptr;
}

}  // namespace furrow
