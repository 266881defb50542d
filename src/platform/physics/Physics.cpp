#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

// The static colliders under one parent (or one root object). Their poses
// are looked at only when the parent's own pose, a parent's above it or
// anything below it moved since the last look, so a field of patches that
// nobody moves costs nothing per step.
struct StaticGroup {
    SceneObject* key = nullptr;
    // The GroupStamp at the last look; a different value sends SyncStatics through the members.
    uint64_t stamp = 0;
    // Not owned and in no lasting order; each slot stores its own index here as groupIndex.
    std::vector<ColliderSlot*> members;
};

namespace {

// One number stands for both counters, which works as long as they do not change by equal amounts
// in opposite directions.
uint64_t GroupStamp(const SceneObject& key) {
    const Transform& t = key.GetTransform();
    return t.WorldVersion() + t.SubtreeVersion();
}

}  // namespace

// The caller owns the shape. Its user pointer leads back to the slot, so the slot must outlive it.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, ColliderSlot& slot) {
    std::unique_ptr<btCollisionShape> shape;
    switch (g.shape) {
        case ColliderShape::Box: shape = std::make_unique<btBoxShape>(ToBullet(g.halfExtents)); break;
        case ColliderShape::Sphere: shape = std::make_unique<btSphereShape>(g.radius); break;
        case ColliderShape::Capsule:
            if (g.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfHeight);
            } else if (g.axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfHeight);
            } else {
                shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfHeight);
            }
            break;
    }
    shape->setUserPointer(&slot);
    return shape;
}

Physics::Physics(Engine& engine) : engine_(engine), bullet_(std::make_unique<BulletWorld>()) {}

Physics::~Physics() = default;

btDiscreteDynamicsWorld& Physics::World() { return bullet_->World(); }

Vector3 Physics::Gravity() const { return FromBullet(bullet_->World().getGravity()); }

void Physics::SetGravity(Vector3 gravity) {
    bullet_->World().setGravity(ToBullet(gravity));
    // Each body holds its own gravity in Bullet, and the world's setter passes over sleeping ones;
    // ApplySettings reaches them all, leaves out bodies that don't use gravity, and wakes them.
    for (BodySlot* body : bodies_) ApplySettings(*body);
}

bool Physics::AutoSync() const { return engine_.Settings().autoSyncTransforms; }

// --- colliders -------------------------------------------------------------

void Physics::Add(Collider& collider) {
    if (!collider.slot_) {
        collider.slot_ = std::make_unique<ColliderSlot>();
        collider.slot_->collider = &collider;
        collider.slot_->object = &collider.Object();
        collider.slot_->id = nextId_++;
    }
    ColliderSlot& slot = *collider.slot_;
    if (slot.inWorld) return;
    slot.inWorld = true;
    collider.physics_ = this;
    Place(slot);
}

void Physics::Remove(Collider& collider) {
    ColliderSlot* slot = collider.slot_.get();
    if (!slot || !slot->inWorld) return;
    Unplace(*slot);
    slot->inWorld = false;
    collider.physics_ = nullptr;
    std::erase_if(touches_, [slot](const auto& t) { return t.first == slot || t.second == slot; });
    report_.Forget(slot->id, unloading_);
    ++layout_;
}

void Physics::Reshape(Collider& collider) {
    ColliderSlot* slot = collider.slot_.get();
    if (!slot || !slot->inWorld) return;
    // Placing afresh reads the trigger flag, geometry and owning body again, so a change to any of
    // them is taken in here.
    Unplace(*slot);
    Place(*slot);
}

BodySlot* Physics::FindBody(SceneObject& object) const {
    // Starts at the object itself and passes over bodies that are out of the world, so a collider
    // falls to the next body up. Null means it is static.
    for (SceneObject* o = &object; o; o = o->Parent()) {
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->IsInWorld()) return body->slot_.get();
    }
    return nullptr;
}

void Physics::Place(ColliderSlot& slot) {
    ++layout_;
    Collider& collider = *slot.collider;
    slot.isTrigger = collider.IsTrigger();
    slot.volume = VolumeOf(collider);
    slot.volumeVersion = collider.GetTransform().WorldVersion();
    slot.builtGeometry = slot.volume.geometry;
    slot.placedScale = collider.GetTransform().LossyScale();
    slot.centerAtOrigin = collider.Center() == Vector3{};
    slot.staleness = ColliderSlot::Staleness::None;
    slot.gridPadded = false;
    slot.body = FindBody(collider.Object());
    if (!slot.body) {
        PlaceStatic(slot);
        return;
    }
    BodySlot& body = *slot.body;
    auto at = std::lower_bound(body.colliders.begin(), body.colliders.end(), &slot,
                               [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
    body.colliders.insert(at, &slot);
    slot.seenVersion = collider.GetTransform().WorldVersion() - body.body->GetTransform().WorldVersion();
    if (!slot.isTrigger) {
        slot.shape = MakeShape(slot.builtGeometry, slot);
        body.shapeDirty = true;
    }
}

void Physics::Unplace(ColliderSlot& slot) {
    ++layout_;
    if (!slot.body) {
        UnplaceStatic(slot);
        return;
    }
    LetGoStaticTriggers(slot);
    BodySlot& body = *slot.body;
    std::erase(body.colliders, &slot);
    if (slot.shape) {
        // The compound must not keep the shape that goes now.
        body.compound->removeChildShape(slot.shape.get());
        body.shapeDirty = true;
        slot.shape.reset();
    }
    slot.childIndex = -1;
    slot.body = nullptr;
}

void Physics::PlaceStatic(ColliderSlot& slot) {
    // For a static this is the plain world version, not the difference kept for a body's collider.
    slot.seenVersion = slot.collider->GetTransform().WorldVersion();
    JoinGroup(slot);
    if (slot.isTrigger) {
        // A trigger gets no Bullet object. Its entry has tight bounds until it first moves, when
        // MoveStaticTrigger pads them.
        slot.gridEntry = staticTriggers_.Insert(&slot, slot.volume.boundsMin, slot.volume.boundsMax);
        return;
    }
    slot.shape = MakeShape(slot.builtGeometry, slot);
    slot.staticObject = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *slot.staticObject;
    object.setCollisionShape(slot.shape.get());
    object.setWorldTransform(ToBullet(slot.volume.center, slot.volume.rotation));
    // Bullet calls its contact-added callback only for pairs in which an object carries the custom
    // material flag.
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    object.setUserIndex(kStaticSolid);
    object.setUserPointer(&slot);
    // Asleep, the world's per-step box update passes it by.
    object.setActivationState(ISLAND_SLEEPING);
    bullet_->World().addCollisionObject(&object, kStaticGroup, kDynamicGroup);
}

void Physics::UnplaceStatic(ColliderSlot& slot) {
    LeaveGroup(slot);
    if (slot.gridEntry >= 0) {
        staticTriggers_.Remove(slot.gridEntry);
        slot.gridEntry = -1;
    }
    if (slot.staticObject) {
        WakeBodiesAround(*slot.staticObject);
        bullet_->World().removeCollisionObject(slot.staticObject.get());
        slot.staticObject.reset();
    }
    slot.shape.reset();
}

void Physics::JoinGroup(ColliderSlot& slot) {
    SceneObject& object = slot.collider->Object();
    SceneObject* key = object.Parent() ? object.Parent() : &object;
    // A reference into the map: a key seen for the first time gives a null entry, which the
    // assignment below fills in.
    StaticGroup*& group = groupByKey_[key];
    if (!group) {
        groups_.push_back(std::make_unique<StaticGroup>());
        group = groups_.back().get();
        group->key = key;
        group->stamp = GroupStamp(*key);
    }
    slot.group = group;
    slot.groupIndex = group->members.size();
    group->members.push_back(&slot);
}

void Physics::LeaveGroup(ColliderSlot& slot) {
    StaticGroup* group = slot.group;
    if (!group) return;
    // The last member takes the freed place, which avoids shifting the rest. When the slot is
    // itself the last, it is written over itself and then popped.
    ColliderSlot* last = group->members.back();
    group->members[slot.groupIndex] = last;
    last->groupIndex = slot.groupIndex;
    group->members.pop_back();
    slot.group = nullptr;
    if (!group->members.empty()) return;
    // The map entry goes first, because the key is read from the group that the next line
    // destroys.
    groupByKey_.erase(group->key);
    std::erase_if(groups_, [group](const auto& g) { return g.get() == group; });
}

// --- the step ----------------------------------------------------------------

void Physics::SyncTransforms() {
    // Bodies come first. A collider leaving a body here may become static, and a static given a
    // new parent in SyncStatics may join a body, which the loop below then rebuilds.
    SyncBodies();
    SyncStatics();
    // Colliders that changed bodies on the way leave shapes to rebuild.
    for (BodySlot* body : bodies_) {
        if (body->shapeDirty) RebuildShape(*body);
    }
}

void Physics::SyncBodies() {
    for (BodySlot* body : bodies_) {
        if (body->shapeDirty) RebuildShape(*body);
        uint64_t version = body->body->GetTransform().WorldVersion();
        // WriteBack stores the versions of its own writes, so a difference here means something
        // else moved the object.
        if (version != body->seenVersion) TeleportSlot(*body);
        // Colliders moved within the body (an implement lowered, a child
        // turned) move their part of the compound.
        bool partsMoved = false;
        // Gathered first, because Unplace erases from the list being walked.
        std::vector<ColliderSlot*> leaving;
        for (ColliderSlot* collider : body->colliders) {
            uint64_t relative = collider->collider->GetTransform().WorldVersion() - version;
            if (relative == collider->seenVersion) continue;
            collider->seenVersion = relative;
            // Moved to another parent, it may belong to another body now.
            if (FindBody(collider->collider->Object()) != body) {
                leaving.push_back(collider);
                continue;
            }
            collider->volume = VolumeOf(*collider->collider);
            // Adding the body's version back gives the collider's own world version.
            collider->volumeVersion = relative + version;
            if (collider->isTrigger) continue;
            // A moved child shape cannot take a new size; the rebuild below makes a new one.
            if (!(collider->volume.geometry == collider->builtGeometry)) {
                body->shapeDirty = true;
                continue;
            }
            // Children are placed relative to the body's centre of mass, which is the origin of
            // its Bullet frame, not relative to the object's origin.
            btTransform child = BodyFrame(*body->body).inverse() * ToBullet(collider->volume.center, collider->volume.rotation);
            body->compound->updateChildTransform(collider->childIndex, child, true);
            partsMoved = true;
        }
        for (ColliderSlot* collider : leaving) {
            Unplace(*collider);
            Place(*collider);
        }
        if (body->shapeDirty) {
            RebuildShape(*body);
        } else if (partsMoved && body->rigid->isInWorld()) {
            // The compound may have grown past the body's old box, which the broadphase would
            // otherwise still use.
            bullet_->World().updateSingleAabb(body->rigid.get());
        }
    }
}

void Physics::SyncStatics() {
    // Moving a collider may regroup it (it has a new parent): first find
    // what moved, then move it.
    movedStatics_.clear();
    for (const auto& group : groups_) {
        uint64_t stamp = GroupStamp(*group->key);
        if (stamp == group->stamp) continue;
        group->stamp = stamp;
        for (ColliderSlot* slot : group->members) {
            uint64_t version = slot->object->GetTransform().WorldVersion();
            if (version != slot->seenVersion) movedStatics_.emplace_back(slot, version);
        }
    }
    for (auto [slot, version] : movedStatics_) MoveStatic(*slot, version);
}

void Physics::MoveStatic(ColliderSlot& slot, uint64_t version) {
    // What a move reads is the slot's and the object's: a walker's step need
    // not reach the collider, unless its volume sits off the origin.
    SceneObject& object = *slot.object;
    SceneObject* key = object.Parent() ? object.Parent() : &object;
    const Transform& t = object.GetTransform();
    // The world pose read once: the centre is worked out as TransformPoint does.
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    Vector3 scale = t.LossyScale();
    if (key != slot.group->key ||
        (!(scale == slot.placedScale) && !(slot.collider->GeometryFor(scale) == slot.builtGeometry))) {
        Unplace(slot);
        Place(slot);
        return;
    }
    slot.placedScale = scale;
    slot.seenVersion = version;
    Vector3 center = slot.centerAtOrigin ? position : position + rotation * Vector3::Scale(scale, slot.collider->Center());
    OverlapVolume& volume = slot.volume;
    if (slot.gridEntry >= 0) {
        MoveStaticTrigger(slot, center, rotation);
        return;
    }
    if (rotation == volume.rotation) {
        // Carried along without a turn: the volume keeps its axes and extents.
        volume.center = center;
        volume.boundsMin = center - volume.extents;
        volume.boundsMax = center + volume.extents;
    } else {
        volume = PlaceVolume(slot.builtGeometry, center, rotation);
    }
    // What rested on it or stands where it goes must feel the move, asleep or not.
    WakeBodiesAround(*slot.staticObject);
    slot.staticObject->setWorldTransform(ToBullet(center, rotation));
    bullet_->World().updateSingleAabb(slot.staticObject.get());
    WakeBodiesAround(*slot.staticObject);
}

void Physics::WakeBodiesAround(const btCollisionObject& solid) {
    // Bullet leaves a sleeping body asleep when the solid under it goes or
    // moves: wake every body whose box meets the solid's.
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!other->isStaticOrKinematicObject()) other->activate(true);
            return true;
        }
    } wake;
    btVector3 min, max;
    solid.getCollisionShape()->getAabb(solid.getWorldTransform(), min, max);
    bullet_->Broadphase().aabbTest(min, max, wake);
}

void Physics::MoveStaticTrigger(ColliderSlot& slot, Vector3 center, Quaternion rotation) {
    OverlapVolume& volume = slot.volume;
    // Only centre and rotation are kept current here. The bounds and axes stay old until
    // RefreshVolume, which must run before they are read.
    volume.center = center;
    if (!(rotation == volume.rotation)) {
        volume.rotation = rotation;
        slot.staleness = ColliderSlot::Staleness::Turned;
    } else if (slot.staleness == ColliderSlot::Staleness::None) {
        // Turned is never lowered to Moved, since its axes would then not be worked out again.
        slot.staleness = ColliderSlot::Staleness::Moved;
    }
    // However it turned, its bounds lie within `reach` of the centre: while
    // that cube stays inside the padded box, the grid need not hear of it.
    Vector3 reach{slot.reach, slot.reach, slot.reach};
    Vector3 min = center - reach, max = center + reach;
    if (slot.gridPadded && min.x >= slot.gridMin.x && min.y >= slot.gridMin.y && min.z >= slot.gridMin.z &&
        max.x <= slot.gridMax.x && max.y <= slot.gridMax.y && max.z <= slot.gridMax.z) {
        return;
    }
    if (!slot.gridPadded) {
        slot.gridPadded = true;
        // Needed once per placement: the built geometry stays the same until Place, which also
        // clears gridPadded.
        slot.reach = TurnedReach(slot.builtGeometry);
        reach = {slot.reach, slot.reach, slot.reach};
    }
    Vector3 padded = reach + Vector3{kCarriedTriggerPadding, kCarriedTriggerPadding, kCarriedTriggerPadding};
    // A sphere of radius 1 has a reach of 1.0001 and gets a box of half side 1.5001: a drift of
    // 0.4 from here stays inside, one of 0.6 moves the entry.
    slot.gridMin = center - padded;
    slot.gridMax = center + padded;
    staticTriggers_.Move(slot.gridEntry, slot.gridMin, slot.gridMax);
}

void RefreshVolume(ColliderSlot& slot) {
    OverlapVolume& volume = slot.volume;
    if (slot.staleness == ColliderSlot::Staleness::Turned) {
        volume = PlaceVolume(slot.builtGeometry, volume.center, volume.rotation);
    } else {
        // Carried along without a turn: the volume keeps its axes and extents.
        volume.boundsMin = volume.center - volume.extents;
        volume.boundsMax = volume.center + volume.extents;
    }
    slot.staleness = ColliderSlot::Staleness::None;
}

void Physics::ApplyMoveTargets() {
    for (BodySlot* body : bodies_) {
        // The flag stays set through the step, as WriteBack uses it to tell which kinematic bodies
        // moved.
        if (!body->hasMoveTarget) continue;
        btRigidBody& rigid = *body->rigid;
        // A kinematic body keeps its last pose as the step's start, so Bullet
        // gives it the velocity of the move; a dynamic one just goes there.
        rigid.setWorldTransform(body->moveTarget);
        if (!body->body->IsKinematic()) rigid.setInterpolationWorldTransform(body->moveTarget);
        rigid.activate(true);
    }
}

void Physics::WriteBack() {
    for (BodySlot* body : bodies_) {
        btRigidBody& rigid = *body->rigid;
        // Sleeping bodies and kinematic ones without a target have nothing new to write, so their
        // objects' versions stay as they are.
        bool moved = body->hasMoveTarget || (!body->body->IsKinematic() && rigid.isActive());
        body->hasMoveTarget = false;
        if (!moved) continue;
        const btTransform& frame = rigid.getWorldTransform();
        Quaternion rotation = FromBullet(frame.getRotation());
        Transform& t = body->body->GetTransform();
        // Bullet's origin is the centre of mass. With a centre of mass of (0, 1, 0), scale 1 and
        // no turn, a frame at (5, 3, 0) puts the object at (5, 2, 0).
        Vector3 offset = rotation * Vector3::Scale(t.LossyScale(), body->body->CenterOfMass());
        t.SetPose(FromBullet(frame.getOrigin()) - offset, rotation);
    }
    // Writing a parent moves its child bodies' objects too: look at the
    // versions once every body is written.
    for (BodySlot* body : bodies_) body->seenVersion = body->body->GetTransform().WorldVersion();
    // Casts before the next step meet the bodies where they are now.
    bullet_->World().updateAabbs();
}

void Physics::Simulate(float step) {
    unloading_ = false;
    SyncTransforms();
    ApplyMoveTargets();
    // Every engine has a world; one with nothing in it costs nothing to step.
    if (bullet_->World().getNumCollisionObjects() > 0) bullet_->World().Step(step);
    WriteBack();
    FindTriggerPairs();
    FindContacts();
    ++stepCount_;
    report_.Dispatch();
}

void Physics::TouchTrigger(Collider& trigger, Collider& other) {
    // Touches hold slot pointers, so both colliders must be in the world; otherwise the call does
    // nothing.
    if (!trigger.slot_ || !trigger.slot_->inWorld || !other.slot_ || !other.slot_->inWorld) return;
    touches_.emplace_back(trigger.slot_.get(), other.slot_.get());
}

void Physics::SceneUnloading(Scene&) {
    // Remove passes this flag to the report for each collider taken out until SceneLoaded or the
    // next Simulate clears it.
    unloading_ = true;
    touches_.clear();
    report_.DropPendingLeaves();
}

void Physics::SceneLoaded(Scene&) { unloading_ = false; }

void TeleportBody(SceneObject& object, Vector3 position, Quaternion rotation) {
    // The pose is set first because Teleport reads it from the transform. Without a body in the
    // world, this is all that happens.
    object.GetTransform().SetPose(position, rotation);
    Rigidbody* body = object.GetComponent<Rigidbody>();
    if (!body || !body->IsInWorld()) return;
    if (Physics* physics = object.GetEngine() ? object.GetEngine()->FindModule<Physics>() : nullptr) {
        physics->Teleport(*body);
    }
}

}  // namespace furrow
