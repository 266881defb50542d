#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/RayCast.h"

namespace furrow::testing {
namespace {

// A bare collision world: two ground slabs meeting at a seam, a ball, a
// capsule, a turned box, a two-box compound, a trigger-like object with no
// contact response and a chassis left out of every cast.
struct CastWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCollisionObject* chassis = nullptr;
    btCollisionObject* ball = nullptr;

    btCollisionObject& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& where) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(where);
        world.addCollisionObject(object.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
        return *objects.back();
    }

    CastWorld() {
        auto place = [](btVector3 origin, btQuaternion turn = btQuaternion::getIdentity()) {
            return btTransform(turn, origin);
        };
        Add(std::make_unique<btBoxShape>(btVector3(5, 0.5f, 10)), place({-5, -0.5f, 0}));
        Add(std::make_unique<btBoxShape>(btVector3(5, 0.5f, 10)), place({5, -0.5f, 0}));
        ball = &Add(std::make_unique<btSphereShape>(0.6f), place({2, 0.4f, 3}));
        Add(std::make_unique<btCapsuleShape>(0.3f, 1.2f), place({-2, 0.5f, -3}, btQuaternion(btVector3(0, 0, 1), 1.2f)));
        Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.4f, 0.8f)), place({-3, 0.3f, 4}, btQuaternion(btVector3(0, 1, 0), 0.7f)));
        auto compound = std::make_unique<btCompoundShape>();
        auto left = std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
        auto right = std::make_unique<btBoxShape>(btVector3(0.3f, 0.6f, 0.3f));
        compound->addChildShape(place({-0.5f, 0, 0}), left.get());
        compound->addChildShape(place({0.5f, 0, 0}), right.get());
        shapes.push_back(std::move(left));
        shapes.push_back(std::move(right));
        Add(std::move(compound), place({3, 0.5f, -4}));
        btCollisionObject& ghost = Add(std::make_unique<btBoxShape>(btVector3(2, 2, 2)), place({0, 1, -6}));
        ghost.setCollisionFlags(ghost.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        chassis = &Add(std::make_unique<btBoxShape>(btVector3(1, 0.6f, 2)), place({0, 1.5f, 0}));
        // Settled objects move to the broadphase's fixed tree; one moved since goes back.
        for (int i = 0; i < 4; ++i) world.performDiscreteCollisionDetection();
        ball->setWorldTransform(place({1.5f, 0.5f, 2.5f}));
        world.updateSingleAabb(ball);
    }
};

std::string Describe(const btVector3& from, const btVector3& to) {
    auto v = [](const btVector3& x) {
        return "(" + std::to_string(x.x()) + ", " + std::to_string(x.y()) + ", " + std::to_string(x.z()) + ")";
    };
    return "from " + v(from) + " to " + v(to);
}

void ExpectSameAsCastRay(CastWorld& w, const RayCandidates& candidates, const btVector3& from, const btVector3& to) {
    std::optional<RayHit> general = CastRay(w.world, from, to, w.chassis);
    std::optional<RayHit> among = candidates.Cast(w.world, from, to, w.chassis);
    ASSERT_EQ(general.has_value(), among.has_value()) << Describe(from, to);
    if (!general) return;
    EXPECT_EQ(general->object, among->object) << Describe(from, to);
    EXPECT_EQ(general->part, among->part) << Describe(from, to);
    EXPECT_EQ(general->fraction, among->fraction) << Describe(from, to);
    EXPECT_EQ(general->point, among->point) << Describe(from, to);
    EXPECT_EQ(general->normal, among->normal) << Describe(from, to);
}

// Rays within the gathered box find against the candidates alone exactly
// what the whole world's cast finds: the same object and part, the same
// fraction, point and normal, the same winner where two slabs meet at a
// seam, and nothing from the chassis or the object without response.
TEST(RayCandidates, FindWhatTheWholeWorldsCastFinds) {
    CastWorld w;
    const btVector3 min(-8, -1, -8), max(8, 3, 8);
    RayCandidates candidates;
    candidates.Gather(w.world, min, max, w.chassis);
    struct Case {
        const char* name;
        btVector3 from, to;
    };
    for (const Case& c : std::vector<Case>{
             {"down onto a slab", {-3, 2, 1}, {-3, -0.5f, 1}},
             {"down onto the seam", {0, 2, 1}, {0, -0.5f, 1}},
             {"along the seam", {0, 0, -7}, {0, 0, 7}},
             {"down through the chassis", {0.2f, 2.5f, 0.3f}, {0.2f, -0.5f, 0.3f}},
             {"into the ball moved since", {1.5f, 2.5f, 2.5f}, {1.5f, 0, 2.5f}},
             {"across the compound", {1, 0.5f, -4}, {5, 0.5f, -4}},
             {"onto the turned box", {-3, 2, 4}, {-3, 0, 4}},
             {"into the capsule", {-4, 0.5f, -3}, {0, 0.5f, -3}},
             {"through the object without response", {0, 2.9f, -7}, {0, 2.9f, -5}},
             {"short of everything", {6, 2.9f, 6}, {6, 2, 6}},
         }) {
        SCOPED_TRACE(c.name);
        ExpectSameAsCastRay(w, candidates, c.from, c.to);
    }
    std::mt19937 random(17);
    std::uniform_real_distribution<float> x(min.x(), max.x()), y(min.y(), max.y()), z(min.z(), max.z());
    for (int i = 0; i < 2000; ++i) {
        ExpectSameAsCastRay(w, candidates, {x(random), y(random), z(random)}, {x(random), y(random), z(random)});
    }
}

// Before any gathering, after clearing and beyond the box, the cast is the
// whole world's.
TEST(RayCandidates, CastOverTheWholeWorldBeyondTheBoxGathered) {
    CastWorld w;
    RayCandidates candidates;
    const btVector3 from(-3, 2, 1), to(3, -0.5f, 1);
    ExpectSameAsCastRay(w, candidates, from, to);
    candidates.Gather(w.world, {-1, -1, -1}, {1, 1, 1}, w.chassis);
    ExpectSameAsCastRay(w, candidates, from, to);
    ExpectSameAsCastRay(w, candidates, {1.5f, 2.5f, 2.5f}, {1.5f, 0, 2.5f});
    ExpectSameAsCastRay(w, candidates, {0.5f, 0.5f, 0.5f}, {0.5f, -0.9f, 0.5f});
    candidates.Clear();
    ExpectSameAsCastRay(w, candidates, {0.5f, 0.5f, 0.5f}, {0.5f, -0.9f, 0.5f});
}

}  // namespace
}  // namespace furrow::testing
