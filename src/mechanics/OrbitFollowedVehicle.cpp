/*
 * On each enabling, hands the object that the driving camera follows to the SmoothOrbitCam beside
 * it. The target is read just then, so a change of vehicle while this stays enabled is picked up
 * at the next enabling.
 */
#include "mechanics/OrbitFollowedVehicle.h"

#include <string>
#include <vector>

#include "mechanics/SmoothOrbitCam.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<OrbitFollowedVehicle> registration("OrbitFollowedVehicle", [](auto& c) {
    c.Field("followCamera", &OrbitFollowedVehicle::followCamera);
    c.Check([](OrbitFollowedVehicle& aim, std::vector<std::string>& problems) {
        std::string where = "OrbitFollowedVehicle on " + aim.Object().Path();
        if (!aim.followCamera) problems.push_back(where + ": followCamera is not set");
        if (!aim.Object().GetComponent<SmoothOrbitCam>()) problems.push_back(where + " needs a SmoothOrbitCam beside it");
    });
});

}  // namespace

void OrbitFollowedVehicle::OnEnabled() {
    auto* rig = Object().GetComponent<SmoothOrbitCam>();
    // With a piece missing the rig keeps the target it already had.
    if (!rig || !followCamera || !followCamera->target) return;
    rig->target = &followCamera->target->Object();
}

}  // namespace furrow
