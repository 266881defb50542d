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
    Quaternion turned = Turned(heading, from, moved, target, std::min(frameTime * rotationSpeed, 1.0f));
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
    aimFrom_ = moved;
    // The next turn goes on along the arc only from the rotation this one left.
    if (arc_.valid) arc_.at = own.Rotation();

    if (distance <= reachDisance) ++currentWayPointID;
    if (currentWayPointID >= count) currentWayPointID = 0;
}

Quaternion MovePathScript::Turned(Quaternion heading, Vector3 from, Vector3 moved, Vector3 target, float share) {
    Vector3 aim = target - moved;
    // On the waypoint itself there is no way to look: keep the heading.
    if (Vector3::Dot(aim, aim) == 0) {
        hasAim_ = false;
        arc_.valid = false;
        return heading;
    }
    // Walking straight at the same waypoint keeps the line of sight, so the
    // rotation aimed at is worked out once per leg, not every frame.
    if (!hasAim_ || !(from == aimFrom_) || !(target == aimTarget_)) {
        aimed_ = Quaternion::LookRotation(aim, Vector3::Up());
        aimTarget_ = target;
        hasAim_ = true;
        arc_.valid = false;
    }
    if (share <= 0 || heading == aimed_) return heading;
    if (arc_.valid && heading == arc_.at) return TurnAlongArc(share);
    float cosine = Dot(heading, aimed_);
    // What is left of the turn is below what a float can tell apart: face
    // the way exactly, so later frames have no turn to make.
    if (std::abs(cosine) >= 1.0f) {
        arc_.valid = false;
        return aimed_;
    }
    // The turn goes the short way, toward whichever of the aim's two
    // quaternions lies nearer.
    arc_.end = cosine < 0 ? Negated(aimed_) : aimed_;
    cosine = std::abs(cosine);
    Quaternion across = Plus(heading, Scaled(arc_.end, -cosine));
    float length = std::sqrt(Dot(across, across));
    if (length == 0) {
        arc_.valid = false;
        return aimed_;
    }
    arc_.side = Scaled(across, 1 / length);
    arc_.angle = std::atan2(length, cosine);
    arc_.valid = true;
    return TurnAlongArc(share);
}

Quaternion MovePathScript::TurnAlongArc(float share) {
    arc_.angle *= 1 - share;
    float cosine = std::cos(arc_.angle), sine = std::sin(arc_.angle);
    if (cosine >= 1.0f) {
        arc_.valid = false;
        return aimed_;
    }
    return Plus(Scaled(arc_.end, cosine), Scaled(arc_.side, sine));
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
