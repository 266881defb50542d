#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace furrow {

class SceneObject;

// An object's pose: local position, rotation and scale relative to its
// parent. The world pose is derived through the parents and kept until a
// pose above or here changes, so reading it costs one look, not a walk.
class Transform {
public:
    // A transform lives inside its object and is never copied out of it.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const { return World().position; }
    Quaternion Rotation() const { return World().rotation; }
    Vector3 LossyScale() const { return World().scale; }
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
    uint64_t WorldVersion() const { return World().version; }
    // Grows whenever this pose or a pose anywhere below it changes, so a
    // reader watching many objects under one parent can skip them all while
    // nothing there moved (a parent's own moves show in WorldVersion()).
    uint64_t SubtreeVersion() const { return subtreeVersion_; }

    SceneObject& Owner() const { return owner_; }

private:
    friend class SceneObject;
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    // Marks a kept world pose that must be derived again.
    static constexpr uint64_t kStale = UINT64_MAX;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        uint64_t version = kStale;  // the sum of the versions from here to the root
    };

    const WorldPose& World() const {
        if (world_.version != kStale) return world_;
        return DeriveWorld();
    }
    // Works the world pose out again from the parent's.
    const WorldPose& DeriveWorld() const;
    // Counts a change of this pose, here and in every parent's subtree count.
    void Changed();
    // The kept world pose of this object and of everything below it is stale
    // (a pose above changed, or the object moved to another parent). A stale
    // pose has only stale poses below it, so the walk stops at the first one.
    void Invalidate();

    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    uint64_t version_ = 0;
    uint64_t subtreeVersion_ = 0;
    mutable WorldPose world_;
};

}  // namespace furrow
