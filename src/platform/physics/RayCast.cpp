#include "platform/physics/RayCast.h"

#include "platform/physics/ShapeSweeps.h"

namespace furrow {

namespace {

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
