/*
 * Keeps the local pose as the stored truth and derives the world pose from it on demand. A setter
 * that takes world values first converts them into the parent's space; each write then ends in
 * Changed(), which raises the version counts up to the root and marks kept world poses stale
 * downwards. The next read climbs through stale parents and refills them on the way back.
 */
#include "platform/core/Transform.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Transform> transformClass("Transform", [](auto& c) {
    c.template Property<Vector3>(
        "position", [](Transform& t) { return t.Position(); }, [](Transform& t, const Vector3& v) { t.SetPosition(v); });
    // Euler degrees, as scripts and scene files write rotations.
    c.template Property<Vector3>(
        "rotation", [](Transform& t) { return t.Rotation().EulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetRotation(Quaternion::Euler(v)); });
    c.template Property<Vector3>(
        "localPosition", [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
    c.template Property<Vector3>(
        "localRotation", [](Transform& t) { return t.LocalRotation().EulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalRotation(Quaternion::Euler(v)); });
    c.template Property<Vector3>(
        "localScale", [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
});

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    Changed();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Kept at unit length, so the products built from it down the hierarchy stay pure rotations.
    localRotation_ = rotation.Normalized();
    Changed();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Changed();
}

void Transform::SetPosition(Vector3 position) {
    const SceneObject* parent = Owner().Parent();
    // With a parent at (10, 0, 0), unrotated and scaled by 2, a world position of (14, 0, 0) is
    // stored as (2, 0, 0).
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    const SceneObject* parent = Owner().Parent();
    SetLocalRotation(parent ? parent->GetTransform().Rotation().Inverse() * rotation : rotation);
}

// Both halves from the parent's pose as it stands, counted as one change.
void Transform::SetPose(Vector3 position, Quaternion rotation) {
    const SceneObject* parent = Owner().Parent();
    localPosition_ = parent ? parent->GetTransform().InverseTransformPoint(position) : position;
    localRotation_ = (parent ? parent->GetTransform().Rotation().Inverse() * rotation : rotation).Normalized();
    Changed();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 scale = LossyScale();
    Vector3 local = Rotation().Inverse() * (world - Position());
    // An axis scaled to zero has lost its coordinate, so it yields 0 here instead of infinity or
    // NaN.
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {divide(local.x, scale.x), divide(local.y, scale.y), divide(local.z, scale.z)};
}

const Transform::WorldPose& Transform::DeriveWorld() const {
    if (const SceneObject* parent = Owner().Parent()) {
        // The parent is brought up to date first, so a fresh pose has no stale one above it.
        // Invalidate() relies on that when it stops early.
        const WorldPose& above = parent->GetTransform().World();
        world_.position = above.position + above.rotation * Vector3::Scale(above.scale, localPosition_);
        world_.rotation = above.rotation * localRotation_;
        // Scales multiply per axis, so the shear of a rotated child under an unevenly scaled
        // parent is dropped.
        world_.scale = Vector3::Scale(above.scale, localScale_);
        world_.version = above.version + version_;
    } else {
        world_ = {localPosition_, localRotation_, localScale_, version_};
    }
    return world_;
}

void Transform::Changed() {
    ++version_;
    // Starts at this object itself, so its own subtree count grows too.
    for (SceneObject* o = &Owner(); o; o = o->Parent()) ++o->GetTransform().subtreeVersion_;
    Invalidate();
}

void Transform::Invalidate() {
    if (world_.version == kStale) return;
    world_.version = kStale;
    for (const auto& child : Owner().Children()) child->transform_.Invalidate();
}

}  // namespace furrow
