/*
 * Keeps a body's settings in plain fields and passes them on to a Bullet rigid body held in its
 * slot. Enabling hands the component to Physics; while `physics_` is set, most setters store their
 * value and then have Physics reconfigure the body, and otherwise they only store it. Velocities,
 * forces and poses go straight to Bullet when the body is in the world, and fall back to start
 * values or the transform when it is not. Bullet's frame sits at the centre of mass, so poses are
 * shifted by the scaled, rotated `centerOfMass_` on the way in and out.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

#include "platform/physics/BulletWorld.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// Properties write through the setters, so a value set by name gets the same checks and
// reconfiguring as one set from code.
const ClassRegistration<Rigidbody> registration("Rigidbody", [](auto& c) {
    using R = Rigidbody;
    c.template Property<float>("mass", [](R& r) { return r.Mass(); }, [](R& r, const float& v) { r.SetMass(v); });
    c.template Property<bool>("isKinematic", [](R& r) { return r.IsKinematic(); },
                              [](R& r, const bool& v) { r.SetKinematic(v); });
    c.template Property<bool>("useGravity", [](R& r) { return r.UseGravity(); },
                              [](R& r, const bool& v) { r.SetUseGravity(v); });
    c.template Property<bool>("freezeRotation", [](R& r) { return r.FreezeRotation(); },
                              [](R& r, const bool& v) { r.SetFreezeRotation(v); });
    c.template Property<float>("drag", [](R& r) { return r.Drag(); }, [](R& r, const float& v) { r.SetDrag(v); });
    c.template Property<float>("angularDrag", [](R& r) { return r.AngularDrag(); },
                               [](R& r, const float& v) { r.SetAngularDrag(v); });
    c.template Property<Vector3>("centerOfMass", [](R& r) { return r.CenterOfMass(); },
                                 [](R& r, const Vector3& v) { r.SetCenterOfMass(v); });
    c.template Property<Vector3>("velocity", [](R& r) { return r.Velocity(); },
                                 [](R& r, const Vector3& v) { r.SetVelocity(v); });
    c.template Property<Vector3>("angularVelocity", [](R& r) { return r.AngularVelocity(); },
                                 [](R& r, const Vector3& v) { r.SetAngularVelocity(v); });
    // For scene events: freezing and releasing a body, switching its gravity.
    c.Operation("SetKinematic", &R::SetKinematic);
    c.Operation("SetUseGravity", &R::SetUseGravity);
});

// The finite test is there for infinity, which is above 0; NaN would already fail the comparison.
bool ValidMass(float mass) { return std::isfinite(mass) && mass > 0; }

}  // namespace

// Defined here rather than in the header, where BodySlot is only declared: the `unique_ptr` needs
// the whole type to delete it.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::Changed() {
    if (!physics_) return;
    ReportInvalidMass();
    physics_->Reconfigure(*this);
}

void Rigidbody::ReportInvalidMass() {
    // One report per component: the flag is not cleared when the mass becomes valid again.
    if (ValidMass(mass_) || massReported_) return;
    massReported_ = true;
    std::ostringstream text;
    text << "Rigidbody on \"" << Object().Path() << "\": mass must be above 0, found " << mass_ << " (1 is used)";
    GetEngine().ReportFault(text.str());
}

float Rigidbody::UsableMass() const { return ValidMass(mass_) ? mass_ : 1.0f; }

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again does not reconfigure the body.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}

void Rigidbody::SetCenterOfMass(Vector3 center) {
    if (center == centerOfMass_) return;
    centerOfMass_ = center;
    // Only marks the shape as out of date; without a slot the stored field is enough.
    if (slot_) slot_->shapeDirty = true;
}

Vector3 Rigidbody::Velocity() const { return IsInWorld() ? FromBullet(slot_->rigid->getLinearVelocity()) : startVelocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!IsInWorld()) {
        startVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;  // held where it is placed
    slot_->rigid->setLinearVelocity(ToBullet(velocity));
    // Bullet does not wake a sleeping body for a new velocity, and would leave it where it lies.
    slot_->rigid->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return IsInWorld() ? FromBullet(slot_->rigid->getAngularVelocity()) : startAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!IsInWorld()) {
        startAngularVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    slot_->rigid->setAngularVelocity(ToBullet(velocity));
    slot_->rigid->activate(true);
}

void Rigidbody::AddForce(Vector3 force) {
    // Outside the world a force is dropped, not kept for later as a velocity is.
    if (!IsInWorld() || isKinematic_) return;
    slot_->rigid->applyCentralForce(ToBullet(force));
    slot_->rigid->activate(true);
}

void Rigidbody::AddDrag(Vector3 force) {
    if (!IsInWorld() || isKinematic_) return;
    // No `activate` here: it would also restart Bullet's sleep timer, so drag applied every frame
    // would keep the body awake.
    slot_->rigid->applyCentralForce(ToBullet(force));
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!IsInWorld()) {
        GetTransform().SetPosition(position);
        return;
    }
    // Starts from a target already waiting, so a rotation asked for earlier is kept.
    btTransform target = slot_->hasMoveTarget ? slot_->moveTarget : slot_->rigid->getWorldTransform();
    Vector3 offset = Rotation() * Vector3::Scale(GetTransform().LossyScale(), centerOfMass_);
    target.setOrigin(ToBullet(position + offset));
    slot_->moveTarget = target;
    slot_->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!IsInWorld()) {
        GetTransform().SetRotation(rotation);
        return;
    }
    Vector3 position = Position();
    btTransform target = slot_->hasMoveTarget ? slot_->moveTarget : slot_->rigid->getWorldTransform();
    // With a target waiting, the object's position comes from it, not from the body, or an earlier
    // MovePosition would be lost.
    if (slot_->hasMoveTarget) {
        Quaternion current = FromBullet(target.getRotation());
        position = FromBullet(target.getOrigin()) - current * Vector3::Scale(GetTransform().LossyScale(), centerOfMass_);
    }
    target.setRotation(ToBullet(rotation));
    // The object's origin stays put and the centre of mass swings round it: with the centre at (0,
    // 0, 1), unit scale and the object at zero, a half turn about y takes Bullet's origin from (0,
    // 0, 1) to (0, 0, -1).
    target.setOrigin(ToBullet(position + rotation * Vector3::Scale(GetTransform().LossyScale(), centerOfMass_)));
    slot_->moveTarget = target;
    slot_->hasMoveTarget = true;
}

Vector3 Rigidbody::Position() const {
    if (!IsInWorld()) return GetTransform().Position();
    const btTransform& frame = slot_->rigid->getWorldTransform();
    Quaternion rotation = FromBullet(frame.getRotation());
    // With the centre at (0, 1, 0), a scale of 2 and no rotation, a Bullet origin of (5, 3, 0)
    // gives the object (5, 1, 0).
    return FromBullet(frame.getOrigin()) - rotation * Vector3::Scale(GetTransform().LossyScale(), centerOfMass_);
}

Quaternion Rigidbody::Rotation() const {
    return IsInWorld() ? FromBullet(slot_->rigid->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool Rigidbody::IsInWorld() const { return slot_ && slot_->inWorld; }

bool Rigidbody::IsSleeping() const { return IsInWorld() && !slot_->rigid->isActive(); }

// Can be non-null while the body is out of the world, so it does not stand in for IsInWorld.
btRigidBody* Rigidbody::BulletBody() const { return slot_ ? slot_->rigid.get() : nullptr; }

void Rigidbody::OnEnabled() {
    // A bad mass set before `physics_` was there has not been reported, since Changed returns
    // early then.
    ReportInvalidMass();
    GetEngine().Module<Physics>().Add(*this);
}

void Rigidbody::OnDisabled() {
    if (physics_) physics_->Remove(*this);
}

void Rigidbody::OnDestroyed() {
    if (physics_) physics_->Remove(*this);
}

}  // namespace furrow
