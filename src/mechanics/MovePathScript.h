#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class EditorPath;

// How a follower is turning. The rotation aimed at is kept while the
// follower walks straight at the same spot: valid while it starts a frame
// where it ended the last one (`aimFrom`) and the waypoint is still at
// `aimTarget`. A turn under way toward it goes along one great arc: the
// rotation is ±aimed * cos(angle) + side * sin(angle), and each frame's turn
// only shrinks the angle. The arc is kept while the rotation is still the
// one the last frame set (`at`) and the aim holds.
struct FollowerTurn {
    bool hasAim = false;
    bool onArc = false;
    Quaternion aimed;
    Vector3 aimFrom;
    Vector3 aimTarget;
    float endSign = 1;  // the arc ends on the aim's quaternion on the near side
    float angle = 0;    // what is left of the arc, in radians
    Quaternion side;    // the unit quaternion across the arc from its end
    Quaternion at;
};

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

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    void SetAnimating(bool on);

    // Next to the fields every frame reads, so a frame touches few cache lines.
    FollowerTurn turn_;

public:
    // Bookkeeping no frame reads, kept after what every frame does.
    Vector3 last_position;
    Vector3 current_position;
};

}  // namespace furrow
