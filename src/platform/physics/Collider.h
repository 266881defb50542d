#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class Physics;
class Rigidbody;
struct ColliderSlot;

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's volume with its object's scale applied, centred on the
// collider's centre and turned with its object.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    Vector3 halfExtents;   // box
    float radius = 0;      // sphere and capsule
    float halfHeight = 0;  // capsule: half the distance between its end spheres' centres
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

// A volume on an object: solid, or a trigger volume that only reports what
// enters it. It follows its object's pose, and below a rigid body (on the
// same object or a parent) it is part of that body. Switching it off,
// deactivating or destroying its object takes it out of the world.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // The volume's centre in the object's own space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    // The material. The solver has one coefficient per contact: the mean of
    // both sides, each side being the mean of its static and dynamic friction.
    float DynamicFriction() const { return dynamicFriction_; }
    void SetDynamicFriction(float friction);
    float StaticFriction() const { return staticFriction_; }
    void SetStaticFriction(float friction);

    // The body this collider is part of now; null while it is static or out
    // of the world.
    Rigidbody* AttachedRigidbody() const;
    // The box around the volume as its object is placed now.
    Bounds GetBounds() const;
    ColliderGeometry Geometry() const;

protected:
    Collider();

    // The volume for an object scale; negative sizes count as their size.
    virtual ColliderGeometry GeometryFor(Vector3 scale) const = 0;
    // What is wrong with the scene's size values, or "".
    virtual std::string SizeProblem() const = 0;
    // Called by the setters of the size values.
    void GeometryChanged();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Physics;
    void MaterialChanged();

    // The physics world's record, kept from the first time the collider
    // takes part until it is destroyed.
    std::unique_ptr<ColliderSlot> slot_;
    Physics* physics_ = nullptr;  // set while it takes part
    // Pointers first and the flags last: no padding between them, and the
    // shapes' sizes fill what is left (a field has a collider per patch).
    Vector3 center_;
    float dynamicFriction_ = 0.6f;
    float staticFriction_ = 0.6f;
    bool isTrigger_ = false;
    bool sizeReported_ = false;
};

class BoxCollider final : public Collider {
public:
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    ColliderGeometry GeometryFor(Vector3 scale) const override;
    std::string SizeProblem() const override;

private:
    Vector3 size_ = Vector3::One();
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ColliderGeometry GeometryFor(Vector3 scale) const override;
    std::string SizeProblem() const override;

private:
    float radius_ = 0.5f;
};

// A cylinder with round ends along one of the object's axes; `height`
// includes the ends.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // 0 along x, 1 along y, 2 along z.
    int32_t Direction() const { return direction_; }
    void SetDirection(int32_t direction);

protected:
    ColliderGeometry GeometryFor(Vector3 scale) const override;
    std::string SizeProblem() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int32_t direction_ = 1;
};

}  // namespace furrow
