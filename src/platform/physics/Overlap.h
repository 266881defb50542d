#pragma once

// Overlap tests between collider volumes placed in the world, for trigger
// volumes: exact for two boxes, Bullet's GJK for every other pair.

#include "platform/physics/Collider.h"
#include "platform/core/Math.h"

namespace furrow {

struct OverlapVolume {
    ColliderGeometry geometry;
    Vector3 center;
    Quaternion rotation;
    Vector3 axes[3];  // the rotated x, y and z axes
    Vector3 boundsMin, boundsMax;
    Vector3 extents;  // half the bounds' size: a volume carried along without a turn keeps it
};

OverlapVolume PlaceVolume(const ColliderGeometry& geometry, Vector3 center, Quaternion rotation);
// Half the side of a cube about the centre that holds the placed volume's
// bounds however it is turned, with room for the rounding of the bounds.
float TurnedReach(const ColliderGeometry& geometry);
// Where the collider's volume is as its object is placed now.
OverlapVolume VolumeOf(const Collider& collider);

inline bool BoundsOverlap(const OverlapVolume& a, const OverlapVolume& b) {
    return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x && a.boundsMin.y <= b.boundsMax.y &&
           b.boundsMin.y <= a.boundsMax.y && a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

// True when the volumes overlap by more than `tolerance`, so that faces
// which only touch (or barely graze) do not count.
bool VolumesOverlap(const OverlapVolume& a, const OverlapVolume& b, float tolerance);

}  // namespace furrow
