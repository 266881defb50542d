#include "platform/physics/RayCast.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

struct LocalHit {
    btScalar t;
    btVector3 normal;
};

// Hands `visit` every object whose box the segment crosses, as the
// broadphase meets it (nothing is gathered, so a cast allocates nothing).
template <class Visit>
struct Candidates : btBroadphaseRayCallback {
    Visit& visit;

    Candidates(const btVector3& from, const btVector3& to, Visit& visitor) : visit(visitor) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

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
std::optional<LocalHit> RayCapsule(const btVector3& p, const btVector3& d, btScalar radius, btScalar halfHeight, int axis) {
    btVector3 top(0, 0, 0);
    top[axis] = halfHeight;
    btScalar along = std::clamp(p[axis], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    if ((p - nearest).length2() < radius * radius) return std::nullopt;

    std::optional<LocalHit> best;
    auto keep = [&best](std::optional<LocalHit> hit) {
        if (hit && (!best || hit->t < best->t)) best = hit;
    };
    keep(RaySphere(p, d, top, radius));
    keep(RaySphere(p, d, -top, radius));
    btVector3 pAcross = p, dAcross = d;
    pAcross[axis] = 0;
    dAcross[axis] = 0;
    btScalar a = dAcross.dot(dAcross), b = pAcross.dot(dAcross), c = pAcross.dot(pAcross) - radius * radius;
    btScalar discriminant = b * b - a * c;
    if (a > 0 && discriminant >= 0) {
        btScalar t = (-b - std::sqrt(discriminant)) / a;
        if (t >= 0 && t <= 1 && std::abs(p[axis] + d[axis] * t) <= halfHeight) {
            keep(LocalHit{t, (pAcross + dAcross * t) / radius});
        }
    }
    return best;
}

// A box grown by `radius` all round is the union of three boxes each grown
// along one axis and a capsule about each of the twelve edges; a sweep
// enters it where it first enters one of them.
std::optional<LocalHit> SweepBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar radius) {
    if (radius == 0) return RayBox(p, d, half);
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::abs(p[i]) - half[i], btScalar(0));
    if (outside.length2() < radius * radius) return std::nullopt;  // starts inside
    std::optional<LocalHit> best;
    auto keep = [&best](std::optional<LocalHit> hit) {
        if (hit && (!best || hit->t < best->t)) best = hit;
    };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 grown = half;
        grown[axis] += radius;
        keep(RayBox(p, d, grown));
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (btScalar sb : {btScalar(-1), btScalar(1)}) {
            for (btScalar sc : {btScalar(-1), btScalar(1)}) {
                btVector3 edge(0, 0, 0);
                edge[b] = sb * half[b];
                edge[c] = sc * half[c];
                keep(RayCapsule(p - edge, d, radius, half[axis], axis));
            }
        }
    }
    return best;
}

// The sweep of a ball of `radius` (0: a ray) against one shape placed at
// `where`; the normal points from the shape to the ball's centre.
std::optional<LocalHit> SweepShape(const btCollisionShape& shape, const btTransform& where, const btVector3& from,
                                   const btVector3& to, btScalar radius) {
    btTransform inverse = where.inverse();
    btVector3 p = inverse * from;
    btVector3 d = inverse * to - p;
    std::optional<LocalHit> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = SweepBox(p, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), radius);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(p, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius() + radius);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = RayCapsule(p, d, capsule.getRadius() + radius, capsule.getHalfHeight(), capsule.getUpAxis());
            break;
        }
        default:
            break;  // the physics world holds no other shapes
    }
    if (hit) hit->normal = (where.getBasis() * hit->normal).normalized();
    return hit;
}

}  // namespace

std::optional<RayHit> CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              const btCollisionObject* ignore) {
    return CastSphere(world, from, to, 0, ignore);
}

std::optional<RayHit> CastSphere(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius,
                                 const btCollisionObject* ignore) {
    if ((to - from).fuzzyZero()) return std::nullopt;
    std::optional<RayHit> best;
    auto consider = [&](const btCollisionObject* object, int part, std::optional<LocalHit> hit) {
        if (!hit || (best && hit->t >= best->fraction)) return;
        // The point struck lies on the shape, a radius short of the ball's centre.
        best = RayHit{object, part, hit->t, from.lerp(to, hit->t) - hit->normal * radius, hit->normal};
    };
    auto visit = [&](const btCollisionObject* object) {
        if (object == ignore || !object->hasContactResponse()) return;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& where = object->getWorldTransform();
        if (!shape.isCompound()) {
            consider(object, -1, SweepShape(shape, where, from, to, radius));
            return;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            consider(object, i,
                     SweepShape(*compound.getChildShape(i), where * compound.getChildTransform(i), from, to, radius));
        }
    };
    Candidates candidates(from, to, visit);
    btVector3 reach(radius, radius, radius);
    world.getBroadphase()->rayTest(from, to, candidates, -reach, reach);
    return best;
}

}  // namespace furrow
