#pragma once

namespace furrow {

class Collider;

// Whether a collider belongs to a vehicle (its body carries a
// VehicleController): the tractor or the harvester, not the walking driver,
// though both carry the "Player" tag.
bool IsVehicle(const Collider& collider);

}  // namespace furrow
