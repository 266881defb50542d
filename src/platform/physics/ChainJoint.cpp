#include "platform/physics/ChainJoint.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

namespace {

const ClassRegistration<ChainJoint> registration("ChainJoint", [](auto& c) {
    c.Field("connectedBody", &ChainJoint::connectedBody);
    c.Field("anchor", &ChainJoint::anchor);
    c.Field("connectedAnchor", &ChainJoint::connectedAnchor);
    c.Check([](ChainJoint& joint, std::vector<std::string>& problems) {
        if (!joint.connectedBody) problems.push_back("connectedBody is not set: the chain needs a body at its other end");
        if (!joint.Object().template GetComponent<Rigidbody>()) {
            problems.push_back("ChainJoint needs a Rigidbody on its own object");
        }
        if (joint.connectedBody && &joint.connectedBody->Object() == &joint.Object()) {
            problems.push_back("connectedBody is this object's own body: a chain joins two bodies");
        }
    });
});

// A point given in an object's own space, in its body's frame (the centre
// of mass, where Bullet measures from).
btVector3 InBodyFrame(const Rigidbody& body, Vector3 local) { return ToBullet(local - body.CenterOfMass()); }

}  // namespace

ChainJoint::ChainJoint() = default;
ChainJoint::~ChainJoint() { Undo(); }

void ChainJoint::OnPhysicsStep() {
    if (joined_ && !StillInWorld()) Undo();
    if (joined_) return;
    Rigidbody* own = Object().GetComponent<Rigidbody>();
    if (!own || !connectedBody || own == connectedBody) return;
    if (!own->IsInWorld() || !connectedBody->IsInWorld() || !own->BulletBody() || !connectedBody->BulletBody()) return;
    Join(*own, *connectedBody);
}

void ChainJoint::OnDisabled() { Undo(); }
void ChainJoint::OnDestroyed() { Undo(); }

void ChainJoint::Join(Rigidbody& own, Rigidbody& other) {
    physics_ = &GetEngine().Module<Physics>();
    Vector3 end = other.GetTransform().TransformPoint(connectedAnchor);
    length_ = Vector3::Distance(GetTransform().TransformPoint(anchor), end);
    // The far end of the bar, held in this object's own space, in a frame
    // whose y axis is the world's up: the one direction the chain leaves free.
    Quaternion upright = GetTransform().Rotation().Inverse();
    btTransform here(ToBullet(upright), InBodyFrame(own, GetTransform().InverseTransformPoint(end)));
    Quaternion otherUpright = other.GetTransform().Rotation().Inverse();
    btTransform there(ToBullet(otherUpright), InBodyFrame(other, connectedAnchor));
    // Turning about the middle axis is the one with a blind spot; roll stays small.
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(*own.BulletBody(), *other.BulletBody(), here,
                                                                   there, RO_XZY);
    constraint_->setLinearLowerLimit(btVector3(0, 1, 0));
    constraint_->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint_->setAngularLowerLimit(btVector3(1, 1, 1));
    constraint_->setAngularUpperLimit(btVector3(0, 0, 0));
    physics_->World().addConstraint(constraint_.get(), true);
    own.BulletBody()->activate(true);
    other.BulletBody()->activate(true);
    joined_ = true;
}

// A body leaving the world takes the constraints on it out with it.
bool ChainJoint::StillInWorld() const {
    btDiscreteDynamicsWorld& world = physics_->World();
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        if (world.getConstraint(i) == constraint_.get()) return true;
    }
    return false;
}

void ChainJoint::Undo() {
    if (!joined_) return;
    if (StillInWorld()) physics_->World().removeConstraint(constraint_.get());
    constraint_.reset();
    joined_ = false;
}

}  // namespace furrow
