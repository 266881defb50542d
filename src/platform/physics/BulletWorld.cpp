#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSlots.h"

namespace furrow {

namespace {

float SideFriction(const btCollisionObjectWrapper* wrapper) {
    const ColliderSlot* slot = ColliderOfShape(*wrapper->getCollisionShape());
    if (!slot) return 0.6f;
    return 0.5f * (slot->collider->StaticFriction() + slot->collider->DynamicFriction());
}

// Every contact point of our objects takes the mean friction of its two
// colliders, read again each step so a material changed at run time counts
// for contacts that already touch.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    point.m_combinedFriction = 0.5f * (SideFriction(a) + SideFriction(b));
    point.m_combinedRestitution = 0;
    return true;
}

}  // namespace

BodySlot* BodyOf(const btCollisionObject& object) {
    return object.getUserIndex() == kBodySolid ? static_cast<BodySlot*>(object.getUserPointer()) : nullptr;
}

ColliderSlot* StaticColliderOf(const btCollisionObject& object) {
    return object.getUserIndex() == kStaticSolid ? static_cast<ColliderSlot*>(object.getUserPointer()) : nullptr;
}

ColliderSlot* ColliderOfShape(const btCollisionShape& shape) { return static_cast<ColliderSlot*>(shape.getUserPointer()); }

ColliderSlot* ColliderOfPart(const btCollisionObject& object, int childIndex) {
    if (ColliderSlot* slot = StaticColliderOf(object)) return slot;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
        // A point without a part index can still only be the single child's.
        if (compound->getNumChildShapes() != 1) return nullptr;
        childIndex = 0;
    }
    return ColliderOfShape(*compound->getChildShape(childIndex));
}

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects need new boxes each step; static ones are updated when moved.
    world_->setForceUpdateAllAabbs(false);
    gContactAddedCallback = CombineMaterials;
}

BulletWorld::~BulletWorld() = default;

bool BulletWorld::DynamicsWorld::OnlyKinematic() const {
    if (m_actions.size() > 0 || m_constraints.size() > 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (!m_nonStaticRigidBodies[i]->isKinematicObject()) return false;
    }
    return true;
}

void BulletWorld::DynamicsWorld::Step(btScalar step) {
    if (!OnlyKinematic()) {
        stepSimulation(step, 0, step);
        return;
    }
    // What the full step would do for kinematic bodies, and no more.
    saveKinematicState(step);
    clearForces();
}

}  // namespace furrow
