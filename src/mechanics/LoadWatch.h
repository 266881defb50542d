#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Math.h"

namespace furrow {

class Rigidbody;

// A load carried on a trolley, on the load's own rigid body. It waits held
// in place until the trolley is hitched under it; from then on it rides on
// the trolley by friction alone, and the mission's load is lost when it
// slides off (further than `maxSlip` from where it was put) or when the
// trolley carrying it turns over (tilted beyond `maxTilt` degrees). A loss
// is told once: to the controller through the level signals' LoadLost, and
// to the level through `LostEvent` (which closes its finish, say).
class LoadWatch : public Component {
public:
    float maxSlip = 1.5f;  // metres from its place on the trolley
    float maxTilt = 60;    // degrees from upright
    EventList LostEvent;

    // The trolley is under the load: let it go and watch it.
    void StartWatching();
    // The load has arrived: nothing it does now loses the mission.
    void StopWatching();

    bool watching() const { return watching_; }
    bool lost() const { return lost_; }

protected:
    void OnPhysicsStep() override;

private:
    // The body under the load, or null when it rests on nothing that moves.
    Rigidbody* FindCarrier() const;
    void Lose();

    bool watching_ = false;
    bool lost_ = false;
    Rigidbody* carrier_ = nullptr;
    int searchSteps_ = 0;
    Vector3 placeOnCarrier_;  // the load's position in the carrier's own space
};

}  // namespace furrow
