#include "platform/physics/Overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/BulletWorld.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

float AxisValue(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vector3 AbsVector(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// A tiny epsilon keeps near-parallel edges from producing a false axis.
constexpr float kParallelEpsilon = 1e-6f;

void ShrunkExtents(const ColliderGeometry& g, float shrink, float out[3]) {
    out[0] = std::max(g.halfExtents.x - shrink, 0.0f);
    out[1] = std::max(g.halfExtents.y - shrink, 0.0f);
    out[2] = std::max(g.halfExtents.z - shrink, 0.0f);
}

// Separating-axis test of two oriented boxes: the three face normals of
// each and the nine edge cross products. Touching counts as apart. `ea` and
// `eb` are the half extents, r[i][j] = A[i]·B[j], t the offset of b's
// centre along a's axes.
bool BoxesMeet(const float ea[3], const float eb[3], const float r[3][3], const float absR[3][3], const float t[3]) {
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) >= ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) >= ra + eb[j]) return false;
    }
    // The nine edge pairs, spelled out at compile time: a loop with the
    // indices worked out at run time was the bulk of a trigger sweep.
    auto edgesApart = [&]<int i, int j>() {
        constexpr int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
        float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
        float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
        return std::abs(distance) >= ra + rb;
    };
    return !(edgesApart.template operator()<0, 0>() || edgesApart.template operator()<0, 1>() ||
             edgesApart.template operator()<0, 2>() || edgesApart.template operator()<1, 0>() ||
             edgesApart.template operator()<1, 1>() || edgesApart.template operator()<1, 2>() ||
             edgesApart.template operator()<2, 0>() || edgesApart.template operator()<2, 1>() ||
             edgesApart.template operator()<2, 2>());
}

void CentreAlong(const OverlapVolume& a, const OverlapVolume& b, float t[3]) {
    const Vector3 d = b.center - a.center;
    t[0] = Vector3::Dot(d, a.axes[0]);
    t[1] = Vector3::Dot(d, a.axes[1]);
    t[2] = Vector3::Dot(d, a.axes[2]);
}

bool BoxesOverlap(const OverlapVolume& a, const OverlapVolume& b, float shrink) {
    float ea[3], eb[3], r[3][3], absR[3][3], t[3];
    ShrunkExtents(a.geometry, shrink, ea);
    ShrunkExtents(b.geometry, shrink, eb);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
        }
    }
    CentreAlong(a, b, t);
    return BoxesMeet(ea, eb, r, absR, t);
}

// Runs `use` with a Bullet shape of the geometry, built on the stack.
template <class Use>
bool WithShape(const ColliderGeometry& g, Use&& use) {
    // Each shape lives only until `use` returns, so `use` must not keep a reference to it.
    switch (g.shape) {
        case ColliderShape::Box: {
            btBoxShape box(ToBullet(g.halfExtents));
            return use(box);
        }
        case ColliderShape::Sphere: {
            btSphereShape sphere(g.radius);
            return use(sphere);
        }
        case ColliderShape::Capsule:
            if (g.axis == 0) {
                // Bullet wants the distance between the cap centres: radius 0.3 and halfHeight 0.5
                // pass 1 here, for a capsule 1.6 long in all.
                btCapsuleShapeX capsule(g.radius, 2 * g.halfHeight);
                return use(capsule);
            } else if (g.axis == 2) {
                btCapsuleShapeZ capsule(g.radius, 2 * g.halfHeight);
                return use(capsule);
            } else {
                btCapsuleShape capsule(g.radius, 2 * g.halfHeight);
                return use(capsule);
            }
    }
    return false;
}

// GJK finds the distance between the shapes' cores (without their margins,
// which round them); the volumes overlap by more than the tolerance when the
// cores meet or lie closer than the margins less the tolerance.
bool ConvexOverlap(const OverlapVolume& a, const OverlapVolume& b, float tolerance) {
    return WithShape(a.geometry, [&](const btConvexShape& shapeA) {
        return WithShape(b.geometry, [&](const btConvexShape& shapeB) {
            btGjkEpaSolver2::sResults results;
            btVector3 guess = ToBullet(b.center - a.center);
            // GJK needs a direction to start from, and coinciding centres give none.
            if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
            bool apart = btGjkEpaSolver2::Distance(&shapeA, ToBullet(a.center, a.rotation), &shapeB,
                                                    ToBullet(b.center, b.rotation), guess, results);
            // Distance also returns false when GJK fails; only a real penetration counts as
            // overlap.
            if (!apart) return results.status == btGjkEpaSolver2::sResults::Penetrating;
            // Bullet treats a sphere as a point with its radius as margin, so two spheres of
            // radius 0.5 with tolerance 0.01 overlap when their centres are less than 0.99 apart.
            return results.distance < shapeA.getMargin() + shapeB.getMargin() - tolerance;
        });
    });
}

}  // namespace

OverlapVolume PlaceVolume(const ColliderGeometry& geometry, Vector3 center, Quaternion rotation) {
    OverlapVolume volume{geometry, center, rotation,
                         {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()}, {}, {}, {}};
    Vector3 extents;
    switch (geometry.shape) {
        case ColliderShape::Box: {
            for (int i = 0; i < 3; ++i) {
                float extent = 0;
                for (int j = 0; j < 3; ++j) {
                    extent += std::abs(AxisValue(volume.axes[j], i)) * AxisValue(geometry.halfExtents, j);
                }
                (i == 0 ? extents.x : i == 1 ? extents.y : extents.z) = extent;
            }
            break;
        }
        case ColliderShape::Sphere:
            extents = {geometry.radius, geometry.radius, geometry.radius};
            break;
        case ColliderShape::Capsule: {
            Vector3 along = AbsVector(volume.axes[geometry.axis]) * geometry.halfHeight;
            extents = along + Vector3{geometry.radius, geometry.radius, geometry.radius};
            break;
        }
    }
    volume.boundsMin = center - extents;
    volume.boundsMax = center + extents;
    volume.extents = extents;
    volume.square = volume.axes[0] == Vector3::Right() && volume.axes[1] == Vector3::Up() &&
                    volume.axes[2] == Vector3::Forward();
    return volume;
}

float TurnedReach(const ColliderGeometry& geometry) {
    float reach = 0;
    switch (geometry.shape) {
        // The corner is the farthest point from the centre: half extents (3, 4, 0) reach 5,
        // returned as 5.0005 with the rounding allowance.
        case ColliderShape::Box: reach = geometry.halfExtents.Length(); break;
        case ColliderShape::Sphere: reach = geometry.radius; break;
        case ColliderShape::Capsule: reach = geometry.halfHeight + geometry.radius; break;
    }
    // The rotated axes are unit length only to a few units in the last place.
    constexpr float kRounding = 1e-4f;
    return reach * (1 + kRounding);
}

OverlapVolume VolumeOf(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    return PlaceVolume(collider.Geometry(), t.TransformPoint(collider.Center()), t.Rotation());
}

bool VolumesOverlap(const OverlapVolume& a, const OverlapVolume& b, float tolerance) {
    // A cheap rejection that ignores the tolerance; pairs whose bounds just touch go on to the
    // finer test.
    if (!BoundsOverlap(a, b)) return false;
    if (a.geometry.shape == ColliderShape::Box && b.geometry.shape == ColliderShape::Box) {
        // Each box gives up half, so the pair gives up the whole tolerance: aligned boxes with
        // half extents of 1 and a tolerance of 0.01 part at a centre distance of about 1.99.
        return BoxesOverlap(a, b, tolerance / 2);
    }
    return ConvexOverlap(a, b, tolerance);
}

OverlapProbe::OverlapProbe(const OverlapVolume& volume, float tolerance) : volume_(volume), tolerance_(tolerance) {
    ShrunkExtents(volume.geometry, tolerance / 2, extents_);
    // A[i]·B[j] with B[j] the world's axis j is A[i]'s own component j.
    for (int i = 0; i < 3; ++i) {
        const float along[3] = {volume.axes[i].x, volume.axes[i].y, volume.axes[i].z};
        for (int j = 0; j < 3; ++j) {
            rotation_[i][j] = along[j];
            absRotation_[i][j] = std::abs(along[j]) + kParallelEpsilon;
        }
    }
    // Upright: turned about the vertical alone, its axes unit and square to
    // one another to within rounding.
    const Vector3* axes = volume.axes;
    upright_ = volume.geometry.shape == ColliderShape::Box && axes[1] == Vector3::Up() && axes[0].y == 0 &&
               axes[2].y == 0 && std::min({extents_[0], extents_[1], extents_[2]}) >= kLeastExtent &&
               std::abs(Vector3::Dot(axes[0], axes[0]) - 1) < 1e-6f && std::abs(Vector3::Dot(axes[2], axes[2]) - 1) < 1e-6f &&
               std::abs(Vector3::Dot(axes[0], axes[2])) < 1e-6f;
    if (!upright_) return;
    reachX_ = extents_[0] * std::abs(axes[0].x) + extents_[2] * std::abs(axes[2].x);
    reachZ_ = extents_[0] * std::abs(axes[0].z) + extents_[2] * std::abs(axes[2].z);
    extentSum_ = extents_[0] + extents_[1] + extents_[2];
    const float across[4] = {axes[0].x, axes[0].z, axes[2].x, axes[2].z};
    for (int i = 0; i < 4; ++i) {
        across_[i] = across[i];
        acrossAbs_[i] = std::abs(across[i]);
    }
}

// Upright against a square box, every edge axis of the box test lies along
// a face axis or is none, so five axes decide: the world's three and the
// volume's own two across the ground. Worked out without the test's
// parallel epsilon and in fewer steps, each differs from the test's own sum
// by far less than `room`: an axis that clears or misses its limit by more
// gives the test's answer, and one nearer its limit leaves it to the test.
std::optional<bool> OverlapProbe::UprightOverlap(const OverlapVolume& other) const {
    const float shrink = tolerance_ / 2;
    const Vector3 half = other.geometry.halfExtents;
    const float eb0 = std::max(half.x - shrink, 0.0f), eb1 = std::max(half.y - shrink, 0.0f),
                eb2 = std::max(half.z - shrink, 0.0f);
    if (eb0 < kLeastExtent || eb1 < kLeastExtent || eb2 < kLeastExtent) return std::nullopt;
    const Vector3 d = other.center - volume_.center;
    const float dx = std::abs(d.x), dy = std::abs(d.y), dz = std::abs(d.z);
    // How far each axis is past its limit (positive: apart along it).
    const float past[5] = {
        dy - (extents_[1] + eb1),
        dx - (reachX_ + eb0),
        dz - (reachZ_ + eb2),
        std::abs(d.x * across_[0] + d.z * across_[1]) - (extents_[0] + eb0 * acrossAbs_[0] + eb2 * acrossAbs_[1]),
        std::abs(d.x * across_[2] + d.z * across_[3]) - (extents_[2] + eb0 * acrossAbs_[2] + eb2 * acrossAbs_[3]),
    };
    const float furthest = std::max({past[0], past[1], past[2], past[3], past[4]});
    const float room = kEdgeRoom * (dx + dy + dz + extentSum_ + eb0 + eb1 + eb2);
    if (furthest > room) return false;
    if (furthest >= -room) return std::nullopt;
    return true;
}

bool OverlapProbe::Overlaps(const OverlapVolume& other) const {
    if (!other.square || volume_.geometry.shape != ColliderShape::Box || other.geometry.shape != ColliderShape::Box) {
        return VolumesOverlap(volume_, other, tolerance_);
    }
    if (!BoundsOverlap(volume_, other)) return false;
    if (upright_) {
        if (std::optional<bool> answer = UprightOverlap(other)) return *answer;
    }
    float eb[3], t[3];
    ShrunkExtents(other.geometry, tolerance_ / 2, eb);
    CentreAlong(volume_, other, t);
    return BoxesMeet(extents_, eb, rotation_, absRotation_, t);
}

}  // namespace furrow
