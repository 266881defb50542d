#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace furrow {

class SceneObject;

// An object's pose: local position, rotation and scale relative to its
// parent; the world pose is derived on demand through the parents.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPose(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

    // Grows whenever this pose or a parent's changes, so a reader can tell
    // cheaply whether the world pose moved since it last looked.
    uint64_t WorldVersion() const;
    // Grows whenever this pose or a pose anywhere below it changes, so a
    // reader watching many objects under one parent can skip them all while
    // nothing there moved (a parent's own moves show in WorldVersion()).
    uint64_t SubtreeVersion() const { return subtreeVersion_; }

    SceneObject& Owner() const { return owner_; }

private:
    friend class SceneObject;
    // Counts a change of this pose, here and in every parent's subtree count.
    void Changed();

    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    uint64_t version_ = 0;
    uint64_t subtreeVersion_ = 0;
};

}  // namespace furrow
