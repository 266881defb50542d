#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class EditorPath;

// Walks or drives its object round a route, turning smoothly towards the
// waypoint ahead. It stops where it stands while the player is inside its
// trigger volume, and goes on at walking pace once the player has left.
class MovePathScript : public Component {
public:
    static constexpr float kResumeSpeed = 4;

    EditorPath* PathFollow = nullptr;
    int32_t currentWayPointID = 0;
    float speed = 0;
    float reachDisance = 1;
    float rotationSpeed = 5;
    Vector3 last_position;
    Vector3 current_position;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    void SetAnimating(bool on);
};

}  // namespace furrow
