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
    // The rotation after this frame's turn toward `target`, from `heading`,
    // for a follower that went from `from` to `moved` this frame.
    Quaternion Turned(Quaternion heading, Vector3 from, Vector3 moved, Vector3 target, float share);
    // The rotation after this frame's share of the turn along `arc_`.
    Quaternion TurnAlongArc(float share);

    // The rotation aimed at, kept while the follower walks straight at the
    // same spot: valid while it starts a frame where it ended the last one
    // (`aimFrom_`) and the waypoint is still at `aimTarget_`.
    bool hasAim_ = false;
    Quaternion aimed_;
    Vector3 aimFrom_;
    Vector3 aimTarget_;

    // A turn under way toward `aimed_` goes along one great arc: the
    // rotation is end * cos(angle) + side * sin(angle), and each frame's
    // turn only shrinks the angle. Kept while the rotation is still the one
    // the last frame's turn set (`at`) and the aim holds.
    struct Arc {
        bool valid = false;
        Quaternion end;   // `aimed_`, or its negation on the near side
        Quaternion side;  // the unit quaternion across the arc from `end`
        float angle = 0;  // what is left of the arc, in radians
        Quaternion at;    // the rotation the last turn left
    };
    Arc arc_;
};

}  // namespace furrow
