#pragma once

// Rays and ball sweeps against the solid colliders of a Bullet world, with
// exact tests for our three shapes. Bullet's own ray test treats every
// shape as a general convex one, and on a field-sized box it misses or
// falls centimetres short (a wheel would drop through the ground); its
// sweep runs a penetration solver, dear for a test made every frame. The
// broadphase still finds the candidates.

#include <btBulletCollisionCommon.h>

#include <optional>
#include <vector>

namespace furrow {

struct RayHit {
    const btCollisionObject* object = nullptr;
    int part = -1;        // the compound child struck, or -1
    btScalar fraction = 1;  // of the way from `from` to `to`
    btVector3 point;
    btVector3 normal;
};

// The first collider with contact response along the segment, leaving out
// `ignore`. A collider the ray starts in does not count.
std::optional<RayHit> CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              const btCollisionObject* ignore = nullptr);
// The first such collider a ball of `radius` meets moving its centre along
// the segment: the ray against each shape grown by the radius. `point` is
// where it touches the collider. A collider the ball starts in does not count.
std::optional<RayHit> CastSphere(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius,
                                 const btCollisionObject* ignore = nullptr);

// The colliders with contact response, but for `ignore`, that the
// broadphase holds anywhere within a box, in the order its rays meet them:
// rays that lie within the box can then be cast against these alone.
class RayCandidates {
public:
    void Gather(btCollisionWorld& world, const btVector3& min, const btVector3& max,
                const btCollisionObject* ignore = nullptr);
    void Clear() { gathered_ = false; }
    // CastRay's answer for a ray within the box last gathered over; without
    // one, or outside it, CastRay itself.
    std::optional<RayHit> Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                               const btCollisionObject* ignore = nullptr) const;

private:
    struct Candidate {
        const btCollisionObject* object;
        btVector3 bounds[2];  // the box the broadphase tests a ray against
    };
    std::vector<Candidate> candidates_;
    btVector3 min_, max_;
    bool gathered_ = false;
};

}  // namespace furrow
