#pragma once

// Overlap tests between collider volumes placed in the world, for trigger
// volumes: exact for two boxes, Bullet's GJK for every other pair.

#include <optional>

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
    bool square = false;  // its axes are the world's (a field patch, as most are)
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

// One volume tested against many, with what the box test needs of it worked
// out once: against a box square to the world the rotation between the two
// is the volume's own, the same for every such box. Answers as
// VolumesOverlap(volume, other, tolerance) does. The volume must outlive it
// and stay where it is.
class OverlapProbe {
public:
    OverlapProbe(const OverlapVolume& volume, float tolerance);
    bool Overlaps(const OverlapVolume& other) const;

private:
    // Thinner than this, a box leaves the edge axes of the test too little
    // to stand on, and the whole test decides.
    static constexpr float kLeastExtent = 1e-4f;
    // Within this share of the sizes and offsets of an axis's limit, the
    // whole test decides: some hundred times what rounding and the parallel
    // epsilon move its sums.
    static constexpr float kEdgeRoom = 1e-4f;

    // The answer for an upright volume, unless an axis is too near its limit to tell.
    std::optional<bool> UprightOverlap(const OverlapVolume& other) const;

    const OverlapVolume& volume_;
    float tolerance_;
    float extents_[3];                    // a box's half extents less half the tolerance
    float rotation_[3][3], absRotation_[3][3];  // against a square box
    bool upright_ = false;                // a box turned about the vertical alone
    float reachX_ = 0, reachZ_ = 0;       // upright: its half widths along the world's x and z
    float across_[4] = {}, acrossAbs_[4] = {};  // upright: its x and z axes across the ground, and their sizes
    float extentSum_ = 0;
};

}  // namespace furrow
