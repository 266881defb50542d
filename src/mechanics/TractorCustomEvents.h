#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// The all-purpose relay: each life step of its object, a tagged collider
// entering or leaving its trigger volume, and a delay after its first run
// each run an event list. It can also switch its own object off after a
// while.
class TractorCustomEvents : public Component {
public:
    bool DisableOrNot = false;
    float TimeToDisable = 5;
    float DelayEventTime = 5;
    std::string TriggerTagToDetect = "Player";
    // Of those, only a vehicle counts, not the walking driver: set on a
    // mission's own triggers, which the player meets driving.
    bool VehicleOnly = false;
    EventList CreateEvent;
    EventList BeginEvent;
    EventList EnabledEvent;
    EventList DisabledEvent;
    EventList RemovedEvent;
    EventList TriggerEnterEvent;
    EventList EventAfterTime;
    EventList TriggerExitEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstRun() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool Answers(const Collider& other) const;
    Routine AfterTime();
    Routine DisableSelf();
};

}  // namespace furrow
