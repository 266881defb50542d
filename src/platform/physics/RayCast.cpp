#include "platform/physics/RayCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/ShapeSweeps.h"

namespace furrow {

namespace {

// A segment as the broadphase's ray test sees it.
struct BroadphaseRay {
    btVector3 inverse;  // of the unit direction, huge where it is zero
    unsigned signs[3];
    btScalar length;

    BroadphaseRay(const btVector3& from, const btVector3& to) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
        length = direction.dot(to - from);
    }
};

// Hands `visit` every object whose box the segment crosses, as the
// broadphase meets it (nothing is gathered, so a cast allocates nothing).
template <class Visit>
struct Candidates : btBroadphaseRayCallback {
    Visit& visit;

    Candidates(const btVector3& from, const btVector3& to, Visit& visitor) : visit(visitor) {
        BroadphaseRay ray(from, to);
        m_rayDirectionInverse = ray.inverse;
        for (int i = 0; i < 3; ++i) m_signs[i] = ray.signs[i];
        m_lambda_max = ray.length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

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

// The nearest hit among the objects shown to it; the first shown wins a tie.
struct Sweeper {
    const btVector3& from;
    const btVector3& to;
    btScalar radius;
    std::optional<RayHit> best;

    void Consider(const btCollisionObject* object, int part, std::optional<LocalHit> hit) {
        if (!hit || (best && hit->t >= best->fraction)) return;
        // The point struck lies on the shape, a radius short of the ball's centre.
        best = RayHit{object, part, hit->t, from.lerp(to, hit->t) - hit->normal * radius, hit->normal};
    }
    void Visit(const btCollisionObject* object) {
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& where = object->getWorldTransform();
        if (!shape.isCompound()) {
            Consider(object, -1, SweepShape(shape, where, from, to, radius));
            return;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Consider(object, i,
                     SweepShape(*compound.getChildShape(i), where * compound.getChildTransform(i), from, to, radius));
        }
    }
};

bool Counts(const btCollisionObject* object, const btCollisionObject* ignore) {
    return object != ignore && object->hasContactResponse();
}

}  // namespace

std::optional<RayHit> CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              const btCollisionObject* ignore) {
    return CastSphere(world, from, to, 0, ignore);
}

std::optional<RayHit> CastSphere(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius,
                                 const btCollisionObject* ignore) {
    if ((to - from).fuzzyZero()) return std::nullopt;
    Sweeper sweeper{from, to, radius, std::nullopt};
    auto visit = [&](const btCollisionObject* object) {
        if (Counts(object, ignore)) sweeper.Visit(object);
    };
    Candidates candidates(from, to, visit);
    btVector3 reach(radius, radius, radius);
    world.getBroadphase()->rayTest(from, to, candidates, -reach, reach);
    return sweeper.best;
}

void RayCandidates::Gather(btCollisionWorld& world, const btVector3& min, const btVector3& max,
                           const btCollisionObject* ignore) {
    candidates_.clear();
    gathered_ = false;
    // The leaves' own boxes, which the tree's ray test meets, are only kept by its own broadphase.
    auto* tree = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    if (!tree) return;
    struct Collect : btBroadphaseAabbCallback {
        std::vector<Candidate>& out;
        const btCollisionObject* ignore;
        Collect(std::vector<Candidate>& list, const btCollisionObject* left) : out(list), ignore(left) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!Counts(object, ignore)) return true;
            const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
            out.push_back({object, {box.Mins(), box.Maxs()}});
            return true;
        }
    } collect(candidates_, ignore);
    // Both the box test and the ray test walk the tree alike, so the
    // candidates come in the order a ray would meet them.
    tree->aabbTest(min, max, collect);
    min_ = min;
    max_ = max;
    gathered_ = true;
}

std::optional<RayHit> RayCandidates::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                          const btCollisionObject* ignore) const {
    auto within = [this](const btVector3& p) {
        return min_.x() <= p.x() && p.x() <= max_.x() && min_.y() <= p.y() && p.y() <= max_.y() &&
               min_.z() <= p.z() && p.z() <= max_.z();
    };
    if (!gathered_ || !within(from) || !within(to)) return CastRay(world, from, to, ignore);
    if ((to - from).fuzzyZero()) return std::nullopt;
    BroadphaseRay ray(from, to);
    Sweeper sweeper{from, to, 0, std::nullopt};
    for (const Candidate& candidate : candidates_) {
        btScalar entry;
        if (candidate.object == ignore) continue;
        if (btRayAabb2(from, ray.inverse, ray.signs, candidate.bounds, entry, 0, ray.length)) {
            sweeper.Visit(candidate.object);
        }
    }
    return sweeper.best;
}

}  // namespace furrow
