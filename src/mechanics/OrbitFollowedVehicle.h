#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class SceneObject;
class TochanLine;
class VehicleCamera;

// Points the orbit rig on its object at whatever vehicle the driving camera
// follows, each time the rig is switched on: the completion view circles
// the tractor (or harvester) the player finished in, wherever it stands.
// The pulling contest has its own cameras and the driving camera follows
// nothing there: the rig circles `focus` instead, kept between the two
// tractors of the contest's line that is on, far enough out to show both.
class OrbitFollowedVehicle : public Component {
public:
    VehicleCamera* followCamera = nullptr;
    std::vector<TochanLine*> contestLines;
    SceneObject* focus = nullptr;

protected:
    void OnEnabled() override;
    void OnLateStep() override;

private:
    // The focus between the contest's two tractors; returns how far apart they are.
    float PlaceFocus();

    TochanLine* framing_ = nullptr;  // the contest line whose tractors the rig circles
};

}  // namespace furrow
