#pragma once

// The Bullet side of the physics world: its objects, the conversions between
// our math types and Bullet's, and the broadphase groups.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/core/Math.h"

namespace furrow {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w())}
        .Normalized();
}

// Broadphase groups: static and kinematic objects only meet dynamic bodies.
enum CollisionGroup : int {
    kDynamicGroup = 1,
    kKinematicGroup = 2,
    kStaticGroup = 4,
    kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup,
};

// What a collision object of the world stands for (its user index); its
// user pointer is the BodySlot or the ColliderSlot.
enum SolidKind : int { kBodySolid = 1, kStaticSolid = 2 };

struct BodySlot;
struct ColliderSlot;
BodySlot* BodyOf(const btCollisionObject& object);
ColliderSlot* StaticColliderOf(const btCollisionObject& object);
// The collider whose shape this is (every shape we make carries its slot).
ColliderSlot* ColliderOfShape(const btCollisionShape& shape);
// The collider of a body's compound child, or of a static object.
ColliderSlot* ColliderOfPart(const btCollisionObject& object, int childIndex);

class BulletWorld {
public:
    // Bullet's world, telling whether anything in it needs the whole step.
    class DynamicsWorld final : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Steps the world. With nothing in it that moves by its own forces
        // (no dynamic body, no vehicle, no joint) a step only gives the
        // kinematic bodies the velocities of their moves, and that is all
        // it does: kinematic and static objects never meet each other.
        void Step(btScalar step);
        bool OnlyKinematic() const;
    };

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    DynamicsWorld& World() { return *world_; }
    btBroadphaseInterface& Broadphase() { return *broadphase_; }
    btCollisionDispatcher& Dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
};

}  // namespace furrow
