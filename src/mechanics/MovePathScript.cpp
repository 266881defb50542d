#include "mechanics/MovePathScript.h"

#include <algorithm>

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

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    Vector3 way = to - from;
    float length = way.Length();
    if (length <= maxStep || length == 0) return to;
    return from + way * (maxStep / length);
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
    Vector3 target = waypoint->GetTransform().Position();
    float distance = Vector3::Distance(target, own.Position());
    Vector3 moved = MoveTowards(own.Position(), target, speed * frameTime);
    // On the waypoint itself there is no way to look: keep the heading.
    Quaternion heading = own.Rotation();
    Vector3 aim = target - moved;
    if (aim.Length() > 0) {
        Quaternion aimed = Quaternion::LookRotation(aim, Vector3::Up());
        heading = Quaternion::Slerp(heading, aimed, std::min(frameTime * rotationSpeed, 1.0f));
    }
    own.SetPose(moved, heading);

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
