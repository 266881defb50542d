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
    localRotation_ = rotation.Normalized();
    Changed();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Changed();
}

Vector3 Transform::Position() const {
    const SceneObject* parent = owner_.Parent();
    return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    const SceneObject* parent = owner_.Parent();
    return parent ? parent->GetTransform().Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
    const SceneObject* parent = owner_.Parent();
    return parent ? Vector3::Scale(parent->GetTransform().LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 position) {
    const SceneObject* parent = owner_.Parent();
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    const SceneObject* parent = owner_.Parent();
    SetLocalRotation(parent ? parent->GetTransform().Rotation().Inverse() * rotation : rotation);
}

void Transform::SetPose(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 scale = LossyScale();
    Vector3 local = Rotation().Inverse() * (world - Position());
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {divide(local.x, scale.x), divide(local.y, scale.y), divide(local.z, scale.z)};
}

void Transform::Changed() {
    ++version_;
    for (SceneObject* o = &owner_; o; o = o->Parent()) ++o->GetTransform().subtreeVersion_;
}

uint64_t Transform::WorldVersion() const {
    uint64_t version = 0;
    for (const SceneObject* o = &owner_; o; o = o->Parent()) version += o->GetTransform().version_;
    return version;
}

}  // namespace furrow
