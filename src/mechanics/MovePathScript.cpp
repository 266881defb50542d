#include "mechanics/MovePathScript.h"

#include <algorithm>
#include <cmath>

#include "mechanics/EditorPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"

namespace furrow {

namespace {

const ClassRegistration<MovePathScript> registration("MovePathScript", [](auto& c) {
    c.Field("PathFollow", &MovePathScript::PathFollow);
    c.Field("currentWayPointID", &MovePathScript::currentWayPointID);
    c.Field("speed", &MovePathScript::speed);
    c.Field("reachDisance", &MovePathScript::reachDisance);
    c.Field("rotationSpeed", &MovePathScript::rotationSpeed);
    c.Field("last_position", &MovePathScript::last_position);
    c.Field("current_position", &MovePathScript::current_position);
    c.Check([](MovePathScript& follower, std::vector<std::string>& problems) {
        if (!follower.PathFollow) {
            problems.push_back("MovePathScript on " + follower.Object().Path() + " has no route: set PathFollow");
        }
    });
});

// `length` is the distance from `from` to `to`.
Vector3 MoveTowards(Vector3 from, Vector3 to, float length, float maxStep) {
    if (length <= maxStep || length == 0) return to;
    return from + (to - from) * (maxStep / length);
}

// Quaternions as four-vectors, for the turn's arc.
float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Plus(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion Negated(Quaternion q) { return Scaled(q, -1); }

// The rotation as stored may differ from the one set by its rounding (it is
// kept normalised, and relative to a parent); a turn from outside moves it
// further than that, and the turn then starts again from there.
bool StillOnArc(const FollowerTurn& turn, Quaternion heading) {
    constexpr float kRounding = 1e-5f;
    Quaternion off = Plus(heading, Negated(turn.at));
    return Dot(off, off) <= kRounding * kRounding;
}

// The rotation after this frame's share of the turn along the arc.
Quaternion TurnAlongArc(FollowerTurn& turn, float share) {
    turn.angle *= 1 - share;
    float cosine = std::cos(turn.angle), sine = std::sin(turn.angle);
    // The last sliver of the turn: face the way exactly.
    if (cosine >= 1.0f) {
        turn.onArc = false;
        return turn.aimed;
    }
    return Plus(Scaled(turn.aimed, turn.endSign * cosine), Scaled(turn.side, sine));
}

// Lays out the arc from `heading` to the aim; false when what is left of
// the turn is below what a float can tell apart and the follower should
// face the way exactly, so later frames have no turn to make.
bool StartArc(FollowerTurn& turn, Quaternion heading) {
    turn.onArc = false;
    float cosine = Dot(heading, turn.aimed);
    if (std::abs(cosine) >= 1.0f) return false;
    // The turn goes the short way, toward whichever of the aim's two
    // quaternions lies nearer.
    turn.endSign = cosine < 0 ? -1.0f : 1.0f;
    cosine = std::abs(cosine);
    Quaternion across = Plus(heading, Scaled(turn.aimed, -turn.endSign * cosine));
    float length = std::sqrt(Dot(across, across));
    if (length == 0) return false;
    turn.side = Scaled(across, 1 / length);
    turn.angle = std::atan2(length, cosine);
    turn.onArc = true;
    return true;
}

// The rotation after this frame's turn toward `target`, from `heading`, for
// a follower that went from `from` to `moved` this frame.
Quaternion Turned(FollowerTurn& turn, Quaternion heading, Vector3 from, Vector3 moved, Vector3 target, float share) {
    Vector3 aim = target - moved;
    // On the waypoint itself there is no way to look: keep the heading.
    if (Vector3::Dot(aim, aim) == 0) {
        turn.hasAim = false;
        turn.onArc = false;
        return heading;
    }
    // Walking straight at the same waypoint keeps the line of sight, so the
    // rotation aimed at is worked out once per leg, not every frame.
    if (!turn.hasAim || !(from == turn.aimFrom) || !(target == turn.aimTarget)) {
        turn.aimed = Quaternion::LookRotation(aim, Vector3::Up());
        turn.aimTarget = target;
        turn.hasAim = true;
        turn.onArc = false;
    }
    if (share <= 0 || heading == turn.aimed) return heading;
    if (!(turn.onArc && StillOnArc(turn, heading)) && !StartArc(turn, heading)) return turn.aimed;
    return TurnAlongArc(turn, share);
}

}  // namespace

void MovePathScript::OnFirstRun() { last_position = GetTransform().Position(); }

void MovePathScript::OnFrame() {
    if (!PathFollow || PathFollow->path_objs.empty()) return;
    const auto& waypoints = PathFollow->path_objs;
    int32_t count = static_cast<int32_t>(waypoints.size());
    // A scene may start the follower anywhere; an index off the route starts it over.
    if (currentWayPointID < 0 || currentWayPointID >= count) currentWayPointID = 0;
    SceneObject* waypoint = waypoints[currentWayPointID];
    if (!waypoint) return;

    float frameTime = GetEngine().GetTime().deltaTime;
    Transform& own = GetTransform();
    Vector3 from = own.Position();
    Vector3 target = waypoint->GetTransform().Position();
    float distance = Vector3::Distance(target, from);
    Vector3 moved = MoveTowards(from, target, distance, speed * frameTime);
    Quaternion heading = own.Rotation();
    Quaternion turned = Turned(turn_, heading, from, moved, target, std::min(frameTime * rotationSpeed, 1.0f));
    // Standing still and already facing the way: the pose stays as it is,
    // so nothing downstream sees it move.
    bool walked = !(moved == from), turnedAny = !(turned == heading);
    if (walked && turnedAny) {
        own.SetPose(moved, turned);
    } else if (walked) {
        own.SetPosition(moved);
    } else if (turnedAny) {
        own.SetRotation(turned);
    }
    turn_.aimFrom = moved;
    turn_.at = turned;

    if (distance <= reachDisance) ++currentWayPointID;
    if (currentWayPointID >= count) currentWayPointID = 0;
}

void MovePathScript::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    speed = 0;
    SetAnimating(false);
}

void MovePathScript::OnTriggerLeave(Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    speed = kResumeSpeed;
    SetAnimating(true);
}

void MovePathScript::SetAnimating(bool on) {
    if (auto* animator = Object().GetComponent<Animator>()) animator->SetEnabled(on);
}

}  // namespace furrow
