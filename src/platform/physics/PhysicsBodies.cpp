// Rigid bodies in the physics world: taking part, their shape from their
// colliders, their settings, and placing them.

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// Counts ancestors, so a root object gives 0 and its grandchild 2. Physics::Add sorts bodies_ by
// this number.
int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Bullet damps by a factor (1 - d) per second; a drag of k loses speed as
// e^(-k t), so d = 1 - e^(-k).
float DampingOf(float drag) { return drag > 0 ? std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f) : 0.0f; }

// Wakes the body; one not kept awake may fall asleep again once at rest.
void ApplyActivation(btRigidBody& rigid, bool keepAwake) {
    if (keepAwake) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
        // The forced setter is needed here: Bullet's plain setActivationState refuses to leave
        // DISABLE_DEACTIVATION.
        rigid.forceActivationState(ACTIVE_TAG);
    }
    // Without the true, Bullet would skip kinematic objects. The call also restarts the rest
    // timer, and leaves DISABLE_DEACTIVATION in force.
    rigid.activate(true);
}

}  // namespace

// Bullet takes a body's origin as its centre of mass, so the rigid body gets this frame and not
// the object's own pose.
btTransform BodyFrame(const Rigidbody& body) {
    const Transform& t = body.GetTransform();
    return ToBullet(t.TransformPoint(body.CenterOfMass()), t.Rotation());
}

void Physics::Add(Rigidbody& rigidbody) {
    // The slot is made once and outlives Remove, so a body added again keeps its id and its Bullet
    // object.
    if (!rigidbody.slot_) {
        auto slot = std::make_unique<BodySlot>();
        slot->body = &rigidbody;
        slot->id = nextId_++;
        slot->compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(rigidbody.UsableMass(), nullptr, slot->compound.get());
        slot->rigid = std::make_unique<btRigidBody>(info);
        slot->rigid->setUserIndex(kBodySolid);
        slot->rigid->setUserPointer(slot.get());
        rigidbody.slot_ = std::move(slot);
    }
    BodySlot& slot = *rigidbody.slot_;
    if (slot.inWorld) return;
    // Must be set before RebuildShape below, which puts the Bullet body into the world only when
    // this is true.
    slot.inWorld = true;
    slot.depth = DepthOf(rigidbody.Object());
    rigidbody.physics_ = this;
    // Depth decides first and id breaks ties: a body at depth 1 with id 9 goes before one at depth
    // 2 with id 3.
    auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &slot, [](const BodySlot* a, const BodySlot* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    bodies_.insert(at, &slot);
    slot.shapeDirty = true;
    // Colliders already placed under this object are handed over first, so the shape built next
    // includes them.
    ReplaceSubtree(rigidbody.Object());
    RebuildShape(slot);
    TeleportSlot(slot);
    // Comes after TeleportSlot, which zeroes both velocities. The exchange empties the stored
    // start velocity, so it is applied once and a later Add starts at rest unless it is set again.
    slot.rigid->setLinearVelocity(ToBullet(std::exchange(rigidbody.startVelocity_, {})));
    slot.rigid->setAngularVelocity(ToBullet(std::exchange(rigidbody.startAngularVelocity_, {})));
}

void Physics::Remove(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_.get();
    if (!slot || !slot->inWorld) return;
    // Joints on the body come undone with it (their owners notice and let go).
    btRigidBody& rigid = *slot->rigid;
    while (rigid.getNumConstraintRefs() > 0) bullet_->World().removeConstraint(rigid.getConstraintRef(0));
    bullet_->World().removeRigidBody(&rigid);
    slot->inWorld = false;
    slot->hasMoveTarget = false;
    rigidbody.physics_ = nullptr;
    std::erase(bodies_, slot);
    // Its colliders join the next body up, or become static.
    std::vector<ColliderSlot*> colliders = slot->colliders;
    // Runs over a copy, so changes to the body's own list during re-placing cannot disturb the
    // loop.
    for (ColliderSlot* collider : colliders) {
        Unplace(*collider);
        Place(*collider);
    }
    report_.Forget(slot->id, unloading_);
}

void Physics::Reconfigure(Rigidbody& rigidbody) {
    if (BodySlot* slot = rigidbody.slot_.get(); slot && slot->inWorld) ApplySettings(*slot);
}

void Physics::KeepAwake(Rigidbody& rigidbody, bool awake) {
    if (!rigidbody.slot_) return;
    BodySlot& slot = *rigidbody.slot_;
    // Stored even while the body is out of the world; ApplySettings applies it when the body is
    // added. A kinematic body stays awake even when `awake` is false.
    slot.keepAwake = awake;
    if (slot.inWorld) ApplyActivation(*slot.rigid, awake || slot.body->IsKinematic());
}

void Physics::Teleport(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_.get();
    if (!slot || !slot->inWorld) return;
    // A pending rebuild goes first, as it may put the body back into the world. It does not clear
    // a dynamic body's velocity, so TeleportSlot is still needed.
    if (slot->shapeDirty) RebuildShape(*slot);
    TeleportSlot(*slot);
}

void Physics::ReplaceSubtree(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& object) {
        for (const auto& component : object.Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->slot_ || !collider->slot_->inWorld) continue;
            // A collider whose body is unchanged is left alone; only the others pay for being
            // placed again.
            if (FindBody(object) == collider->slot_->body) continue;
            Unplace(*collider->slot_);
            Place(*collider->slot_);
        }
    });
}


void Physics::RebuildShape(BodySlot& body) {
    btRigidBody& rigid = *body.rigid;
    // The body is out of the world while its shape changes, so Bullet drops the contacts and
    // broadphase box made for the old one.
    if (rigid.isInWorld()) bullet_->World().removeRigidBody(&rigid);
    auto compound = std::make_unique<btCompoundShape>(false);
    btTransform frameInverse = BodyFrame(*body.body).inverse();
    uint64_t bodyVersion = body.body->GetTransform().WorldVersion();
    for (ColliderSlot* collider : body.colliders) {
        collider->volume = VolumeOf(*collider->collider);
        collider->volumeVersion = collider->collider->GetTransform().WorldVersion();
        // Equal growth on both sides cancels out: 12 - 10 and 15 - 13 both give 2. Unsigned
        // wrap-around does no harm, since the same pair of versions gives the same difference.
        collider->seenVersion = collider->volumeVersion - bodyVersion;
        // Triggers get a fresh volume above but no child shape, so they add neither contacts nor
        // inertia.
        if (collider->isTrigger) continue;
        // A collider that only moved within the body keeps its shape and just gets a new child
        // transform.
        if (!(collider->volume.geometry == collider->builtGeometry)) {
            collider->builtGeometry = collider->volume.geometry;
            collider->shape = MakeShape(collider->builtGeometry, *collider);
        }
        collider->childIndex = compound->getNumChildShapes();
        compound->addChildShape(frameInverse * ToBullet(collider->volume.center, collider->volume.rotation),
                                collider->shape.get());
    }
    // The rigid body must point at the new compound before the next line frees the old one.
    rigid.setCollisionShape(compound.get());
    body.compound = std::move(compound);
    body.shapeDirty = false;
    // Needs the new compound in place, because inertia is computed from it. The body is out of the
    // world here, so the re-adding at the end of ApplySettings does not run.
    ApplySettings(body);
    if (body.inWorld) {
        // The centre of mass may have moved within the object.
        btTransform frame = BodyFrame(*body.body);
        rigid.setWorldTransform(frame);
        rigid.setInterpolationWorldTransform(frame);
        AddToWorld(body);
    }
}

void Physics::ApplySettings(BodySlot& body) {
    const Rigidbody& settings = *body.body;
    btRigidBody& rigid = *body.rigid;
    bool kinematic = settings.IsKinematic();
    if (kinematic) {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        float mass = settings.UsableMass();
        btVector3 inertia(0, 0, 0);
        if (body.compound->getNumChildShapes() > 0) {
            body.compound->calculateLocalInertia(mass, inertia);
        } else {
            // No solid collider: a half-metre ball's inertia keeps it turnable.
            float i = 0.4f * mass * 0.25f;
            // This is 0.4 * m * r^2 with r = 0.5: a mass of 10 gives 1 about each axis.
            inertia.setValue(i, i, i);
        }
        rigid.setMassProps(mass, inertia);
    }
    // Bullet marks a body of no mass static; a kinematic one must stay
    // moving so the world gives it the velocity of its moves.
    int flags = (rigid.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &
                ~btCollisionObject::CF_STATIC_OBJECT;
    flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor.
    rigid.updateInertiaTensor();
    rigid.setDamping(DampingOf(settings.Drag()), DampingOf(settings.AngularDrag()));
    rigid.setFlags(settings.UseGravity() ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                         : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns the acceleration into a force using the mass, so this follows setMassProps. The
    // flag above keeps a later change of world gravity from reaching a body that opted out.
    rigid.setGravity(settings.UseGravity() ? bullet_->World().getGravity() : btVector3(0, 0, 0));
    float turn = settings.FreezeRotation() ? 0.0f : 1.0f;
    rigid.setAngularFactor(btVector3(turn, turn, turn));
    // A zero angular factor blocks new turning impulses but does not stop a spin already under
    // way.
    if (settings.FreezeRotation()) rigid.setAngularVelocity(btVector3(0, 0, 0));
    ApplyActivation(rigid, kinematic || body.keepAwake);
    // Bullet fixes the collision group and mask when a body is added, so switching kinematic on or
    // off means adding it again. With a dirty shape this is left to RebuildShape.
    if (body.inWorld && !body.shapeDirty && body.kinematicInWorld != kinematic && rigid.isInWorld()) {
        bullet_->World().removeRigidBody(&rigid);
        AddToWorld(body);
    }
}

void Physics::AddToWorld(BodySlot& body) {
    body.kinematicInWorld = body.body->IsKinematic();
    int group = body.kinematicInWorld ? kKinematicGroup : kDynamicGroup;
    // Kinematic bodies meet dynamic ones only, not static solids or each other.
    int mask = body.kinematicInWorld ? kDynamicGroup : kAllGroups;
    bullet_->World().addRigidBody(body.rigid.get(), group, mask);
    // Adding resets the gravity of a body to the world's.
    if (!body.body->UseGravity()) body.rigid->setGravity(btVector3(0, 0, 0));
}

void Physics::TeleportSlot(BodySlot& body) {
    btRigidBody& rigid = *body.rigid;
    btTransform frame = BodyFrame(*body.body);
    rigid.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms; setting both keeps the jump from counting as motion.
    rigid.setInterpolationWorldTransform(frame);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
    rigid.activate(true);
    // Refreshes the broadphase box at once, so a cast made before the next step finds the body in
    // its new place.
    if (rigid.isInWorld()) bullet_->World().updateSingleAabb(&rigid);
    body.seenVersion = body.body->GetTransform().WorldVersion();
    // A move asked for before the teleport is dropped, or it would pull the body away from its new
    // pose.
    body.hasMoveTarget = false;
}

}  // namespace furrow
