// Ray, line and sphere casts against the solid colliders.

#include <algorithm>
#include <optional>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RayCast.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

namespace {

// Either lookup may find nothing, in which case that field of the hit keeps its default.
RaycastHit HitOn(const btCollisionObject& object, int part, const btVector3& point, const btVector3& normal,
                 float distance) {
    RaycastHit hit;
    if (ColliderSlot* slot = ColliderOfPart(object, part)) hit.collider = slot->collider;
    if (BodySlot* body = BodyOf(object)) hit.rigidbody = body->body;
    hit.point = FromBullet(point);
    // A normal of nearly no length is passed on unchanged, since normalising it would divide by
    // about zero.
    hit.normal = FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    return hit;
}

}  // namespace

void Physics::PrepareQuery() {
    if (AutoSync()) {
        SyncTransforms();
        return;
    }
    // Without synchronisation poses wait for the step, but colliders added
    // or reshaped count at once.
    for (BodySlot* body : bodies_) {
        if (body->shapeDirty) RebuildShape(*body);
    }
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
    Vector3 unit = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is turned away too; `maxDistance <=
    // 0` would let it through.
    if (unit.Length() == 0 || !(maxDistance > 0)) return std::nullopt;
    // The cap keeps the end point finite: an infinite distance times a zero component of `unit`
    // would give NaN.
    return Linecast(origin, origin + unit * std::min(maxDistance, kFar));
}

std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to) {
    PrepareQuery();
    std::optional<RayHit> hit = CastRay(bullet_->World(), ToBullet(from), ToBullet(to));
    if (!hit) return std::nullopt;
    return HitOn(*hit->object, hit->part, hit->point, hit->normal, hit->fraction * Vector3::Distance(from, to));
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance) {
    Vector3 unit = direction.Normalized();
    if (unit.Length() == 0 || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    PrepareQuery();
    // Capped before use, because both the end point and the distance returned below are worked out
    // from it.
    maxDistance = std::min(maxDistance, kFar);
    std::optional<RayHit> hit =
        CastSphere(bullet_->World(), ToBullet(origin), ToBullet(origin + unit * maxDistance), radius);
    if (!hit) return std::nullopt;
    // This is how far the ball's centre travelled, not the distance to the struck point. With
    // radius 0.5, a wall 10 ahead and maxDistance 20, the fraction is 0.475 and the distance 9.5.
    return HitOn(*hit->object, hit->part, hit->point, hit->normal, hit->fraction * maxDistance);
}

}  // namespace furrow
