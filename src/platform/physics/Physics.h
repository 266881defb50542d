#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/ContactReport.h"
#include "platform/core/Math.h"
#include "platform/physics/StaticTriggerIndex.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace furrow {

class BulletWorld;
class Collider;
class Engine;
class Rigidbody;
class SceneObject;
struct Scene;
struct BodySlot;
struct ColliderSlot;
struct OverlapVolume;
struct StaticGroup;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

// The physics world. Bodies, solid contacts, casts and vehicles live in
// Bullet; static trigger volumes (field patches, areas) live in a grid of
// our own, so the cost of a step follows the overlaps, not the field.
//
// Each fixed step: poses moved from outside since the last step are taken
// in (a moved body goes there with zero velocity), Bullet steps, the bodies'
// new poses are written to their objects, and the trigger and collision
// callbacks run. A pair of colliders makes trigger callbacks when at least
// one is a trigger volume and at least one belongs to a body; a pair of
// solid colliders of which one belongs to a moving body makes collision
// callbacks. Enter, stay (every step of the overlap, the first included)
// and leave come from comparing each step's pairs with the last step's;
// a collider switched off, deactivated or destroyed leaves. Callbacks go to
// the behaviours on each collider's object and on its body's object, after
// the step, over a snapshot: they may switch colliders, deactivate objects
// or change tags. Trigger volumes count overlaps deeper than
// kTouchTolerance, so faces that only touch do not enter.
class Physics final {
public:
    static constexpr float kTouchTolerance = 0.01f;
    static constexpr float kFar = 100000.0f;
    // How far a static trigger that moves may wander before its place in the
    // grid moves with it: a walker at a stroll does so every dozen steps.
    static constexpr float kCarriedTriggerPadding = 0.5f;

    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // The first solid collider along the way; trigger volumes are ignored,
    // and so is a collider the cast starts inside. With the engine's
    // automatic transform synchronisation on, poses moved since the last
    // step are taken in first.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kFar);
    std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to);
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance = kFar);

    // Takes in every pose moved from outside since the last step.
    void SyncTransforms();
    // `other` enters `trigger` at the next step, and leaves at the one after
    // unless they really overlap (tests of one callback).
    void TouchTrigger(Collider& trigger, Collider& other);
    uint64_t StepCount() const { return stepCount_; }
    size_t StaticTriggerCount() const { return staticTriggers_.Size(); }

    // Used by colliders, bodies and the vehicle package.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Reshape(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Reconfigure(Rigidbody& body);
    // Places the body where its object is now, with zero velocity.
    void Teleport(Rigidbody& body);
    void KeepAwake(Rigidbody& body, bool awake);
    btDiscreteDynamicsWorld& World();

    void Simulate(float step);
    void SceneUnloading(Scene& scene);
    void SceneLoaded(Scene& scene);

private:
    void Place(ColliderSlot& slot);
    void Unplace(ColliderSlot& slot);
    void PlaceStatic(ColliderSlot& slot);
    void UnplaceStatic(ColliderSlot& slot);
    void ReplaceSubtree(SceneObject& root);
    BodySlot* FindBody(SceneObject& object) const;
    void RebuildShape(BodySlot& body);
    void ApplySettings(BodySlot& body);
    void AddToWorld(BodySlot& body);
    void TeleportSlot(BodySlot& body);
    void SyncBodies();
    void SyncStatics();
    // Moves a static collider to where its object is now, at world version `version`.
    void MoveStatic(ColliderSlot& slot, uint64_t version);
    void MoveStaticTrigger(ColliderSlot& slot, Vector3 center, Quaternion rotation);
    void WakeBodiesAround(const btCollisionObject& solid);
    void ApplyMoveTargets();
    void WriteBack();
    void FindTriggerPairs();
    void FindContacts();
    void ReportTrigger(ColliderSlot& a, ColliderSlot& b, bool held = false);
    // Tells the pair set what the body collider met or left among the static
    // triggers in `staticHits_`.
    void MeetStaticTriggers(ColliderSlot& collider);
    void LetGoStaticTriggers(ColliderSlot& collider);
    void JoinGroup(ColliderSlot& slot);
    void LeaveGroup(ColliderSlot& slot);
    bool AutoSync() const;
    void PrepareQuery();

    Engine& engine_;
    std::unique_ptr<BulletWorld> bullet_;
    StaticTriggerIndex staticTriggers_;
    ContactReport report_;
    std::vector<BodySlot*> bodies_;  // parents before children, then by id
    std::vector<std::unique_ptr<StaticGroup>> groups_;
    std::unordered_map<const SceneObject*, StaticGroup*> groupByKey_;
    // The static colliders found moved in a step and their new world versions;
    // kept between steps so finding them allocates nothing.
    std::vector<std::pair<ColliderSlot*, uint64_t>> movedStatics_;
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> touches_;
    // The static triggers one body collider overlaps this step, by id; kept
    // between searches for its buffer.
    std::vector<std::pair<uint64_t, ColliderSlot*>> staticHits_;
    // Grows whenever a collider is placed, unplaced or forgotten: a pair held
    // across it may have lost its collider or changed its body.
    uint64_t layout_ = 1;
    uint64_t nextId_ = 1;
    uint64_t stepCount_ = 0;
    bool unloading_ = false;
};

// Places the object at a pose; its rigid body, if it has one, goes there at
// once with zero velocity.
void TeleportBody(SceneObject& object, Vector3 position, Quaternion rotation);

}  // namespace furrow
