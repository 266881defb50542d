#pragma once

#include "platform/core/Math.h"

namespace furrow {

class Collider;
class Rigidbody;
class SceneObject;

// A contact between two solid colliders, as one side sees it: everything
// here describes the other side, and the normal points from it towards
// this side (up, for a body resting on the ground).
struct Collision {
    // The other side's body's object, or its collider's object when it has
    // no body.
    SceneObject* object = nullptr;
    Collider* collider = nullptr;     // the other side's collider of the first contact
    Rigidbody* rigidbody = nullptr;   // the other side's body, if it has one
    Vector3 point;                    // the first contact, in world space
    Vector3 normal;
    Vector3 relativeVelocity;         // this side's velocity minus the other's
};

}  // namespace furrow
