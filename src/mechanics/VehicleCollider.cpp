/*
 * Looks from a collider to its rigidbody's object for a VehicleController; a collider without a
 * body is never a vehicle.
 */
#include "mechanics/VehicleCollider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

bool IsVehicle(const Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body && body->Object().GetComponent<VehicleController>();
}

}  // namespace furrow
