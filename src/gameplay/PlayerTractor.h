#pragma once

namespace furrow {

class SceneObject;
class VehicleController;

// The tractor the player drives: the object the driving scene chose (a
// script may name another at any time) and the controller chosen with it.
// The implement set finds it per engine, as the current PlayerTractor.
class PlayerTractor {
public:
    SceneObject* object = nullptr;
    VehicleController* vehicle = nullptr;

    // The VehicleController on `object`, or null. The lookup is kept only
    // while `object` stays the same (components are only ever added, so
    // one found stays found).
    VehicleController* ObjectVehicle();

private:
    const SceneObject* lookedUp_ = nullptr;
    VehicleController* lookedUpVehicle_ = nullptr;
};

// The tractor's seat: its child tagged "Sittractor", where the walking
// driver boards. Null when it has none.
SceneObject* SeatOf(const SceneObject& tractor);

}  // namespace furrow
