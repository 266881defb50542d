#pragma once

// Exact entries of a ray, or of a ball swept along a segment, into our three
// shapes, in the shape's own frame: the segment runs from `p` to `p + d`,
// `t` is the fraction of the way, and the normal points out of the shape at
// the entry. A segment that starts inside a shape does not enter it.

#include <btBulletCollisionCommon.h>

#include <optional>

namespace furrow {

struct LocalHit {
    btScalar t;
    btVector3 normal;
};

// A box of half-extents `half` about the origin.
std::optional<LocalHit> RayBox(const btVector3& p, const btVector3& d, const btVector3& half);
// A ball about `centre`.
std::optional<LocalHit> RaySphere(const btVector3& p, const btVector3& d, const btVector3& centre, btScalar radius);
// A capsule about the origin whose segment runs `halfHeight` each way along `axis`.
std::optional<LocalHit> RayCapsule(const btVector3& p, const btVector3& d, btScalar radius, btScalar halfHeight,
                                   int axis);

// A ball of `radius` swept against a box: the ray against the box grown by
// the radius all round, its edges and corners rounded.
std::optional<LocalHit> SweepBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar radius);
// The same from every piece of the rounded box at once, with no shortcut:
// the reference the quick path is held to.
std::optional<LocalHit> SweepBoxByParts(const btVector3& p, const btVector3& d, const btVector3& half,
                                        btScalar radius);

}  // namespace furrow
