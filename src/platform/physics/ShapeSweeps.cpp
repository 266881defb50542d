#include "platform/physics/ShapeSweeps.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// Whether any of the segment lies within the box (inside counts).
bool SegmentMeetsBox(const btVector3& p, const btVector3& d, const btVector3& half) {
    btScalar enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(p[i]) > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - p[i]) / d[i], t2 = (half[i] - p[i]) / d[i];
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        if (enter > exit) return false;
    }
    return true;
}

// Takes `hit` as the best when it is nearer; the one kept so far wins a tie.
void KeepNearer(std::optional<LocalHit>& best, const std::optional<LocalHit>& hit) {
    if (hit && (!best || hit->t < best->t)) best = hit;
}

}  // namespace

// Slabs: the ray enters the box where it has entered all three.
std::optional<LocalHit> RayBox(const btVector3& p, const btVector3& d, const btVector3& half) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(p[i]) > half[i]) return std::nullopt;
            continue;
        }
        btScalar t1 = (-half[i] - p[i]) / d[i], t2 = (half[i] - p[i]) / d[i];
        btScalar nearer = std::min(t1, t2), farther = std::max(t1, t2);
        if (nearer > enter) {
            enter = nearer;
            normal.setZero();
            normal[i] = d[i] > 0 ? -1 : 1;
        }
        exit = std::min(exit, farther);
    }
    if (enter < 0 || enter > exit || enter > 1) return std::nullopt;
    return LocalHit{enter, normal};
}

// The entry of a ray into a ball about `centre`; none from inside.
std::optional<LocalHit> RaySphere(const btVector3& p, const btVector3& d, const btVector3& centre, btScalar radius) {
    btVector3 m = p - centre;
    btScalar c = m.dot(m) - radius * radius;
    if (c < 0) return std::nullopt;
    btScalar a = d.dot(d), b = m.dot(d);
    btScalar discriminant = b * b - a * c;
    if (a == 0 || discriminant < 0) return std::nullopt;
    btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) return std::nullopt;
    return LocalHit{t, (m + d * t) / radius};
}

// A capsule is a cylinder with a ball at each end: the ray enters it where
// it first enters one of them, and not at all from inside.
std::optional<LocalHit> RayCapsule(const btVector3& p, const btVector3& d, btScalar radius, btScalar halfHeight,
                                   int axis) {
    btVector3 top(0, 0, 0);
    top[axis] = halfHeight;
    btScalar along = std::clamp(p[axis], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    if ((p - nearest).length2() < radius * radius) return std::nullopt;

    std::optional<LocalHit> best;
    KeepNearer(best, RaySphere(p, d, top, radius));
    KeepNearer(best, RaySphere(p, d, -top, radius));
    btVector3 pAcross = p, dAcross = d;
    pAcross[axis] = 0;
    dAcross[axis] = 0;
    btScalar a = dAcross.dot(dAcross), b = pAcross.dot(dAcross), c = pAcross.dot(pAcross) - radius * radius;
    btScalar discriminant = b * b - a * c;
    if (a > 0 && discriminant >= 0) {
        btScalar t = (-b - std::sqrt(discriminant)) / a;
        if (t >= 0 && t <= 1 && std::abs(p[axis] + d[axis] * t) <= halfHeight) {
            KeepNearer(best, LocalHit{t, (pAcross + dAcross * t) / radius});
        }
    }
    return best;
}

// A box grown by `radius` all round is the union of three boxes each grown
// along one axis and a capsule about each of the twelve edges; a sweep
// enters it where it first enters one of them.
std::optional<LocalHit> SweepBoxByParts(const btVector3& p, const btVector3& d, const btVector3& half,
                                        btScalar radius) {
    if (radius == 0) return RayBox(p, d, half);
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::abs(p[i]) - half[i], btScalar(0));
    if (outside.length2() < radius * radius) return std::nullopt;  // starts inside
    std::optional<LocalHit> best;
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 grown = half;
        grown[axis] += radius;
        KeepNearer(best, RayBox(p, d, grown));
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (btScalar sb : {btScalar(-1), btScalar(1)}) {
            for (btScalar sc : {btScalar(-1), btScalar(1)}) {
                btVector3 edge(0, 0, 0);
                edge[b] = sb * half[b];
                edge[c] = sc * half[c];
                KeepNearer(best, RayCapsule(p - edge, d, radius, half[axis], axis));
            }
        }
    }
    return best;
}

// The rounded box lies within the box grown square all round, and the two
// share their faces: a sweep that misses the square box misses the rounded
// one, and one that enters the square box through a face, within the
// box's own extent across it, enters the rounded one there and nowhere
// sooner. Only a sweep that comes in at an edge or a corner, or starts
// within the square box, needs the pieces.
std::optional<LocalHit> SweepBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar radius) {
    if (radius == 0) return RayBox(p, d, half);
    const btVector3 square = half + btVector3(radius, radius, radius);
    // A hair of slack, so that a sweep only grazing the square box still
    // meets the pieces in its corners, computed with their own rounding.
    btVector3 slack;
    for (int i = 0; i < 3; ++i) slack[i] = btScalar(1e-4) * (square[i] + std::abs(p[i]) + std::abs(d[i]));
    if (!SegmentMeetsBox(p, d, square + slack)) return std::nullopt;
    if (std::optional<LocalHit> face = RayBox(p, d, square)) {
        const int axis = face->normal[0] != 0 ? 0 : face->normal[1] != 0 ? 1 : 2;
        const btVector3 at = p + d * face->t;
        bool besideFace = true;
        for (int i = 0; i < 3; ++i) {
            if (i != axis && std::abs(at[i]) > half[i]) besideFace = false;
        }
        if (besideFace) return face;
    }
    return SweepBoxByParts(p, d, half, radius);
}

}  // namespace furrow
