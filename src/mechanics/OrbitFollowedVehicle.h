#pragma once

#include "platform/core/Component.h"

namespace furrow {

class VehicleCamera;

// Points the orbit rig on its object at whatever vehicle the driving camera
// follows, each time the rig is switched on: the completion view circles
// the tractor (or harvester) the player finished in, wherever it stands.
class OrbitFollowedVehicle : public Component {
public:
    VehicleCamera* followCamera = nullptr;

protected:
    void OnEnabled() override;
};

}  // namespace furrow
