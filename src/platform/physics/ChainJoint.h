#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btGeneric6DofSpring2Constraint;

namespace furrow {

class Physics;
class Rigidbody;

// A taut chain between the body on this object and `connectedBody`, as one
// Bullet constraint: the chain runs from `anchor` on this object, straight
// as a bar seen from above, to `connectedAnchor` on the connected body,
// which may turn freely about its end. Seen from the side it is a chain:
// the height of either end is free, so neither body lifts the other. Its
// length is the distance between the anchors when both bodies first take
// part. It comes undone while either body is out of the world and is made
// again, at the new distance, when both are back.
class ChainJoint : public Component {
public:
    ChainJoint();
    ~ChainJoint() override;

    Rigidbody* connectedBody = nullptr;
    Vector3 anchor;           // on this object, in its own space
    Vector3 connectedAnchor;  // on the connected body's object, in its space

    bool Joined() const { return joined_; }
    float Length() const { return length_; }

protected:
    void OnPhysicsStep() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Join(Rigidbody& own, Rigidbody& other);
    void Undo();
    bool StillInWorld() const;

    bool joined_ = false;
    float length_ = 0;
    Physics* physics_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
};

}  // namespace furrow
