#pragma once

// The physics world's records of colliders and bodies. Each is owned by its
// component (so the Bullet objects live exactly as long as it does) and
// listed by the physics module while the component takes part.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Overlap.h"
#include "platform/physics/StaticTriggerIndex.h"

namespace furrow {

class Collider;
class SceneObject;
class Rigidbody;
struct BodySlot;
struct StaticGroup;

// What a static collider's move reads and writes comes first, together in
// the first cache lines (walkers move theirs every step); the rest follows.
// Both parts are ordered so that little padding falls between members: a
// field has a slot per patch.
// What a body collider keeps of the static triggers about it: the grid's
// entries near it, and the ids of the triggers it overlapped at the last
// pair search (ascending) with the world's layout then. Those pairs are
// held, so a search tells only the triggers met or left since.
struct NearStatics {
    StaticTriggerIndex::Neighbourhood triggers;
    std::vector<uint64_t> met;
    uint64_t metLayout = 0;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's, read by every move without the collider
    StaticGroup* group = nullptr;   // static colliders: the group that watches their moves
    // Static: the object's world version when placed. In a body: its version
    // relative to the body's object, which only moves with what lies between.
    uint64_t seenVersion = 0;
    int32_t gridEntry = -1;         // static triggers: their entry in the index
    // Static triggers carried about (walkers, vehicles on their routes): a
    // move only records the new centre and rotation in `volume`; the rest of
    // it is worked out when the pair search meets the volume. The grid holds
    // such a volume in a padded box, [gridMin, gridMax], moved only once the
    // volume may have left it.
    float reach = 0;       // TurnedReach of builtGeometry
    Vector3 placedScale;   // the world scale builtGeometry was made for
    Vector3 gridMin, gridMax;
    enum class Staleness : uint8_t { None, Moved, Turned };
    Staleness staleness = Staleness::None;
    bool gridPadded = false;
    bool inWorld = false;
    bool isTrigger = false;         // as placed
    bool centerAtOrigin = false;    // the volume sits on its object's origin, as placed
    OverlapVolume volume;           // where it is, for trigger tests
    ColliderGeometry builtGeometry; // what `shape` was made for
    int childIndex = -1;            // in the body's compound
    // Given the first time it takes part and kept: callbacks run in id order.
    uint64_t id = 0;
    BodySlot* body = nullptr;       // the body it is part of; null while static
    // Solid colliders: a child of the body's compound, or the static object's.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> staticObject;
    // Body colliders: the static triggers near them (made at the first
    // search, so a field's thousands of patches carry none), and the world
    // version `volume` was taken at (it is taken again only when that changed).
    std::unique_ptr<NearStatics> near;
    uint64_t volumeVersion = 0;
    size_t groupIndex = 0;
};

// The collider's volume as it stands now, worked out if a move left it stale.
void RefreshVolume(ColliderSlot& slot);
inline const OverlapVolume& CurrentVolume(ColliderSlot& slot) {
    if (slot.staleness != ColliderSlot::Staleness::None) RefreshVolume(slot);
    return slot.volume;
}

struct BodySlot {
    Rigidbody* body = nullptr;
    uint64_t id = 0;
    bool inWorld = false;
    int depth = 0;  // parents above the body's object: parents are written back first
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderSlot*> colliders;  // solid and trigger, in id order
    bool shapeDirty = true;
    bool kinematicInWorld = false;  // the flag the world holds it with
    uint64_t seenVersion = 0;       // the object's world version the body was placed at
    bool hasMoveTarget = false;     // kinematic moves asked for the next step
    btTransform moveTarget;
    bool keepAwake = false;         // a vehicle while driven never sleeps
};

// A collider's own Bullet shape for its geometry, carrying its slot.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry, ColliderSlot& slot);
// The body's frame in the world: its object's pose moved to the centre of mass.
btTransform BodyFrame(const Rigidbody& body);

}  // namespace furrow
