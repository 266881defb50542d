/*
 * Turns the size, centre and scale of a scene's colliders into volumes, and keeps the physics
 * world in step with them. The setters of trigger flag, centre and sizes store a changed value and
 * call GeometryChanged, which passes it on to Physics while the collider takes part. Nothing
 * scaled is stored: Geometry() asks the shape's GeometryFor with the object's current scale each
 * time, and GetBounds() builds on that. Enabling adds the collider to the Physics module;
 * disabling or destroying takes it out.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

// Writes go through the setters, so a value changed by reflection on a collider in the world
// reshapes it just as a call from code does.
const ClassRegistration<Collider> colliderClass("Collider", [](auto& c) {
    c.template Property<bool>("isTrigger", [](Collider& s) { return s.IsTrigger(); },
                              [](Collider& s, const bool& v) { s.SetTrigger(v); });
    c.template Property<Vector3>("center", [](Collider& s) { return s.Center(); },
                                 [](Collider& s, const Vector3& v) { s.SetCenter(v); });
    c.template Property<float>("dynamicFriction", [](Collider& s) { return s.DynamicFriction(); },
                               [](Collider& s, const float& v) { s.SetDynamicFriction(v); });
    c.template Property<float>("staticFriction", [](Collider& s) { return s.StaticFriction(); },
                               [](Collider& s, const float& v) { s.SetStaticFriction(v); });
});

const ClassRegistration<BoxCollider> boxClass("BoxCollider", [](auto& c) {
    c.template BaseClass<Collider>();
    c.template Property<Vector3>("size", [](BoxCollider& s) { return s.Size(); },
                                 [](BoxCollider& s, const Vector3& v) { s.SetSize(v); });
});

const ClassRegistration<SphereCollider> sphereClass("SphereCollider", [](auto& c) {
    c.template BaseClass<Collider>();
    c.template Property<float>("radius", [](SphereCollider& s) { return s.Radius(); },
                               [](SphereCollider& s, const float& v) { s.SetRadius(v); });
});

const ClassRegistration<CapsuleCollider> capsuleClass("CapsuleCollider", [](auto& c) {
    c.template BaseClass<Collider>();
    c.template Property<float>("radius", [](CapsuleCollider& s) { return s.Radius(); },
                               [](CapsuleCollider& s, const float& v) { s.SetRadius(v); });
    c.template Property<float>("height", [](CapsuleCollider& s) { return s.Height(); },
                               [](CapsuleCollider& s, const float& v) { s.SetHeight(v); });
    c.template Property<int32_t>("direction", [](CapsuleCollider& s) { return s.Direction(); },
                                 [](CapsuleCollider& s, const int32_t& v) { s.SetDirection(v); });
});

// Signs are dropped, so a mirrored object counts by its size: (-3, 1, 2) gives 3.
float Largest(Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Any axis other than 0 or 2 reads y, the same fallback CapsuleCollider::GeometryFor uses.
float Along(Vector3 v, int axis) { return std::abs(axis == 0 ? v.x : axis == 2 ? v.z : v.y); }

// NaN fails every comparison, so "not at least zero" catches it too.
bool NotNegative(float v) { return v >= 0; }

std::string Text(Vector3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::string Text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() = default;

// The volume itself stays the same here, but the physics world has to hear of the switch, so it
// takes the same way as a change of size.
void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    GeometryChanged();
}

void Collider::SetCenter(Vector3 center) {
    if (center_ == center) return;
    center_ = center;
    GeometryChanged();
}

void Collider::SetDynamicFriction(float friction) { dynamicFriction_ = friction; }

void Collider::SetStaticFriction(float friction) { staticFriction_ = friction; }

Rigidbody* Collider::AttachedRigidbody() const {
    // The slot outlives the collider's time in the world, so its presence alone says nothing:
    // inWorld has to hold before the body counts, and a static collider has no body.
    return slot_ && slot_->inWorld && slot_->body ? slot_->body->body : nullptr;
}

ColliderGeometry Collider::Geometry() const { return GeometryFor(GetTransform().LossyScale()); }

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    // The centre is still in object space and needs the full transform, while Geometry() already
    // carries the scale and needs only position and rotation.
    OverlapVolume volume = PlaceVolume(Geometry(), t.TransformPoint(center_), t.Rotation());
    // Corners to centre and half size: a minimum of (1, 0, 0) and a maximum of (3, 2, 2) give
    // centre (2, 1, 1) and extents (1, 1, 1).
    return {(volume.boundsMin + volume.boundsMax) * 0.5f, (volume.boundsMax - volume.boundsMin) * 0.5f};
}

void Collider::GeometryChanged() {
    // Without physics_ the collider takes no part and there is nothing to update; the new value
    // counts as soon as Geometry() is next asked.
    if (physics_) physics_->Reshape(*this);
}

void Collider::OnEnabled() {
    std::string problem = SizeProblem();
    // Reported once in the collider's life, however often it is switched off and on again.
    if (!problem.empty() && !sizeReported_) {
        sizeReported_ = true;
        GetEngine().ReportFault(Class().name + " on \"" + Object().Path() + "\": " + problem);
    }
    // A collider with a bad size is added all the same: GeometryFor takes negative sizes by their
    // absolute value.
    GetEngine().Module<Physics>().Add(*this);
}

void Collider::OnDisabled() {
    if (physics_) physics_->Remove(*this);
}

void Collider::OnDestroyed() {
    // A collider that was disabled before has already been taken out and has no physics_ any more,
    // so it is not removed twice.
    if (physics_) physics_->Remove(*this);
}

void BoxCollider::SetSize(Vector3 size) {
    if (size_ == size) return;
    size_ = size;
    GeometryChanged();
}

ColliderGeometry BoxCollider::GeometryFor(Vector3 scale) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    // Halved because the geometry measures from the centre: size (2, 4, -6) at scale (1, 0.5, 1)
    // gives half extents (1, 1, 3), the sign going in the next step.
    Vector3 scaled = Vector3::Scale(size_, scale) * 0.5f;
    g.halfExtents = {std::abs(scaled.x), std::abs(scaled.y), std::abs(scaled.z)};
    return g;
}

std::string BoxCollider::SizeProblem() const {
    if (NotNegative(size_.x) && NotNegative(size_.y) && NotNegative(size_.z)) return "";
    return "size must not be negative, found " + Text(size_);
}

void SphereCollider::SetRadius(float radius) {
    // NaN never equals itself, so setting it again always counts as a change.
    if (radius_ == radius) return;
    radius_ = radius;
    GeometryChanged();
}

ColliderGeometry SphereCollider::GeometryFor(Vector3 scale) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    // A sphere stays round under uneven scale by following the largest axis: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    g.radius = std::abs(radius_) * Largest(scale);
    return g;
}

std::string SphereCollider::SizeProblem() const {
    return NotNegative(radius_) ? "" : "radius must not be negative, found " + Text(radius_);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    GeometryChanged();
}

void CapsuleCollider::SetDirection(int32_t direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    GeometryChanged();
}

ColliderGeometry CapsuleCollider::GeometryFor(Vector3 scale) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    // GeometryFor must always yield a usable axis, so a direction out of range stands the capsule
    // along y; SizeProblem is what reports it.
    g.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    // The scale along the capsule's own axis is zeroed so that only the two axes across it can
    // decide the radius; stretching a capsule lengthwise must not make it thicker.
    Vector3 across = scale;
    (g.axis == 0 ? across.x : g.axis == 2 ? across.z : across.y) = 0;
    g.radius = std::abs(radius_) * Largest(across);
    float height = std::abs(height_) * Along(scale, g.axis);
    // The height includes both round ends, so one radius comes off each half: height 2 and radius
    // 0.5, stretched to twice the length, give 4 * 0.5 - 0.5 = 1.5. Where the ends take up more
    // than the height, the result stops at 0 and the capsule is a sphere.
    g.halfHeight = std::max(height * 0.5f - g.radius, 0.0f);
    return g;
}

// Names only the first problem it meets, radius before height before direction.
std::string CapsuleCollider::SizeProblem() const {
    if (!NotNegative(radius_)) return "radius must not be negative, found " + Text(radius_);
    if (!NotNegative(height_)) return "height must not be negative, found " + Text(height_);
    if (direction_ < 0 || direction_ > 2) {
        return "direction must be 0 (x), 1 (y) or 2 (z), found " + std::to_string(direction_);
    }
    return "";
}

}  // namespace furrow
