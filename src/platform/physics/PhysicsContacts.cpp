// Finding each step's trigger overlaps and solid contacts.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// The last entry is the object of the rigidbody the collider is part of, and null for a static
// collider.
ContactReport::TriggerSide TriggerSideOf(const ColliderSlot& slot) {
    return {slot.collider, &slot.collider->Object(), slot.body ? &slot.body->body->Object() : nullptr};
}

// The static solid colliders whose boxes overlap a query box.
struct StaticSolidsInBox : btBroadphaseAabbCallback {
    std::vector<ColliderSlot*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Objects that have no static collider, such as those of bodies, are passed over here;
        // FindTriggerPairs meets the bodies' colliders in a loop of its own.
        if (ColliderSlot* slot = StaticColliderOf(*object)) found.push_back(slot);
        return true;
    }
};

struct SolidSide {
    ContactReport::ContactSide side;
    uint64_t id = 0;
    // Stays zero for a static collider, so the relative velocity in FindContacts can be a plain
    // subtraction.
    btVector3 velocity{0, 0, 0};
};

// Fills `out` for one side of a manifold. A body is known by its body's id and a static collider
// by its own; an object that is neither gives false, and the caller then drops the contact.
bool SideOf(const btCollisionObject& object, int part, SolidSide& out) {
    ColliderSlot* collider = ColliderOfPart(object, part);
    if (BodySlot* body = BodyOf(object)) {
        out.id = body->id;
        out.side.object = &body->body->Object();
        out.side.body = body->body;
        out.velocity = body->rigid->getLinearVelocity();
    } else if (ColliderSlot* slot = StaticColliderOf(object)) {
        out.id = slot->id;
        out.side.object = &slot->collider->Object();
    } else {
        return false;
    }
    // The collider is looked up apart from the body, so a side can name its object and still have
    // a null collider.
    out.side.collider = collider ? collider->collider : nullptr;
    out.side.colliderObject = collider ? &collider->collider->Object() : nullptr;
    return true;
}

}  // namespace

void Physics::ReportTrigger(ColliderSlot& a, ColliderSlot& b, bool held) {
    report_.FoundTrigger(a.id, b.id, {TriggerSideOf(a), TriggerSideOf(b)}, held);
}

void Physics::MeetStaticTriggers(ColliderSlot& collider) {
    // The neighbourhood keeps its order from step to step, so the hits come
    // nearly sorted.
    for (size_t i = 1; i < staticHits_.size(); ++i) {
        for (size_t k = i; k > 0 && staticHits_[k].first < staticHits_[k - 1].first; --k) {
            std::swap(staticHits_[k], staticHits_[k - 1]);
        }
    }
    // Across a change of layout every pair is found again, so that a pair
    // dropped or a side moved to another body is told afresh.
    NearStatics& near = *collider.near;
    const bool refound = near.metLayout != layout_;
    std::vector<uint64_t>& met = near.met;
    size_t m = 0;
    for (auto [id, other] : staticHits_) {
        for (; m < met.size() && met[m] < id; ++m) report_.LetGoTrigger(collider.id, met[m]);
        bool held = m < met.size() && met[m] == id;
        if (held) ++m;
        if (!held || refound) ReportTrigger(collider, *other, true);
    }
    for (; m < met.size(); ++m) report_.LetGoTrigger(collider.id, met[m]);
    met.clear();
    for (auto [id, other] : staticHits_) met.push_back(id);
    near.metLayout = layout_;
}

void Physics::LetGoStaticTriggers(ColliderSlot& collider) {
    if (!collider.near) return;
    for (uint64_t id : collider.near->met) report_.LetGoTrigger(collider.id, id);
    collider.near->met.clear();
}

void Physics::FindTriggerPairs() {
    // Every pair with a trigger has a body collider on one side: the bodies'
    // colliders ask the grid for static triggers, and their triggers also
    // meet the other bodies' colliders and the static solids.
    for (BodySlot* body : bodies_) {
        for (ColliderSlot* collider : body->colliders) {
            uint64_t version = collider->collider->GetTransform().WorldVersion();
            if (version == collider->volumeVersion) continue;
            collider->volume = VolumeOf(*collider->collider);
            collider->volumeVersion = version;
        }
    }
    StaticSolidsInBox solids;
    for (BodySlot* body : bodies_) {
        for (ColliderSlot* collider : body->colliders) {
            const OverlapVolume& volume = collider->volume;
            const OverlapProbe probe(volume, kTouchTolerance);
            if (!collider->near) collider->near = std::make_unique<NearStatics>();
            staticHits_.clear();
            staticTriggers_.Query(volume.boundsMin, volume.boundsMax, collider->near->triggers, [&](ColliderSlot* other) {
                if (probe.Overlaps(CurrentVolume(*other))) staticHits_.emplace_back(other->id, other);
            });
            // A volume with nothing under it, now or at the last search, has nothing to tell.
            if (!staticHits_.empty() || !collider->near->met.empty()) MeetStaticTriggers(*collider);
            if (!collider->isTrigger) continue;
            for (BodySlot* otherBody : bodies_) {
                if (otherBody == body) continue;
                for (ColliderSlot* other : otherBody->colliders) {
                    if (VolumesOverlap(volume, other->volume, kTouchTolerance)) ReportTrigger(*collider, *other);
                }
            }
            solids.found.clear();
            bullet_->Broadphase().aabbTest(ToBullet(volume.boundsMin), ToBullet(volume.boundsMax), solids);
            for (ColliderSlot* other : solids.found) {
                if (VolumesOverlap(volume, other->volume, kTouchTolerance)) ReportTrigger(*collider, *other);
            }
        }
    }
    for (auto [trigger, other] : std::exchange(touches_, {})) ReportTrigger(*trigger, *other);
}

void Physics::FindContacts() {
    btCollisionDispatcher& dispatcher = bullet_->Dispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Any point at all: "closer than zero" flickers while one body pushes another.
        if (manifold->getNumContacts() == 0) continue;
        // The first point stands for the whole manifold: a box resting on four points gives one
        // contact, not four.
        const btManifoldPoint& point = manifold->getContactPoint(0);
        SolidSide a, b;
        // The point's indices name the compound child struck on each side, which is how a contact
        // finds its collider within a body.
        if (!SideOf(*manifold->getBody0(), point.m_index0, a) || !SideOf(*manifold->getBody1(), point.m_index1, b)) {
            continue;
        }
        // At least one side must have a rigidbody.
        if (!a.side.body && !b.side.body) continue;
        // The normal points from b towards a, and the velocity is that of a seen from b: 3 against
        // 1 along an axis gives 2.
        report_.FoundContact(a.id, b.id,
                             {a.side, b.side, FromBullet(point.getPositionWorldOnB()),
                              FromBullet(point.m_normalWorldOnB), FromBullet(a.velocity - b.velocity)});
    }
}

}  // namespace furrow
