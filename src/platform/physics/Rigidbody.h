#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;

namespace furrow {

class Physics;
struct BodySlot;

// A body moved by physics. The colliders on its object and below it (down
// to the next body) are its shape. A kinematic body is held where its object
// is placed and pushes others without being pushed.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    // Switching it on stops the body where it is.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Slowing per second, as 1 / (1 + drag) of the speed would be lost.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // In the object's own space.
    Vector3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 center);

    // Metres per second and radians per second, in world space.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // A push for the next step, in newtons through the centre of mass.
    void AddForce(Vector3 force);
    // A force that only slows the body (drag, rolling resistance): unlike a
    // push it leaves a sleeping body asleep.
    void AddDrag(Vector3 force);
    // Moves the body there over the next step (a kinematic body carries and
    // pushes what it meets on the way).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // The object's pose as physics holds it.
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool IsInWorld() const;
    // At rest, left out of the steps until something wakes it.
    bool IsSleeping() const;
    // For the vehicle package; null until the body first takes part.
    btRigidBody* BulletBody() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Physics;
    void Changed();
    void ReportInvalidMass();
    // The mass physics uses: a scene's invalid mass was reported and counts as 1.
    float UsableMass() const;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector3 centerOfMass_;
    // Velocities set before the body takes part, given to it when it does.
    Vector3 startVelocity_, startAngularVelocity_;
    bool massReported_ = false;

    std::unique_ptr<BodySlot> slot_;
    Physics* physics_ = nullptr;  // set while it takes part
};

}  // namespace furrow
