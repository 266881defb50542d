#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsProbe.h"
#include "platform/physics/Overlap.h"

namespace furrow::testing {
namespace {

// A static trigger carried about the field (a walker on its route) keeps its
// place in the grid while it stays near it, and its exact volume is worked
// out only when something meets it. Whatever it does, the bodies it covers
// must be exactly those a direct test of the two volumes finds.
struct WalkerShape {
    const char* name;
    void (*add)(SceneObject&);
};

const WalkerShape kShapes[] = {
    {"box", [](SceneObject& o) { AddBox(o, {2.5f, 1, 0.8f}, true); }},
    {"sphere",
     [](SceneObject& o) {
         auto& sphere = o.AddComponent<SphereCollider>();
         sphere.SetRadius(0.9f);
         sphere.SetTrigger(true);
     }},
    {"capsule",
     [](SceneObject& o) {
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.SetRadius(0.4f);
         capsule.SetHeight(2.6f);
         capsule.SetDirection(0);
         capsule.SetTrigger(true);
     }},
};

struct Leg {
    const char* what;
    Vector3 step;  // each step's move
    float turn;    // each step's yaw, degrees
    int steps;
};

// Strolls that stay inside the padded box for many steps, turns on the spot
// and while walking, jumps out of the box and back, a climb above every
// body, and a spell far off where nothing meets it while it moves and turns.
const Leg kLegs[] = {
    {"strolls", {0.04f, 0, 0}, 0, 30},     {"turns on the spot", {}, 12, 8},
    {"walks and turns", {0, 0, 0.07f}, 5, 20}, {"jumps out", {3.1f, 0, -1.3f}, 0, 3},
    {"jumps back", {-4.6f, 0, 2}, 30, 2},  {"climbs", {0, 0.6f, 0}, 0, 4},
    {"comes down", {0, -0.6f, 0}, 7, 4},   {"goes far off", {40, 0, 0}, 0, 1},
    {"wanders there", {0.3f, 0, 0.2f}, 20, 6}, {"comes back", {-40.3f, 0, -0.4f}, 0, 1},
    {"strolls on", {-0.05f, 0, -0.03f}, -4, 25},
};

TEST(CarriedTrigger, CoversExactlyTheBodiesADirectTestFinds) {
    for (const WalkerShape& shape : kShapes) {
        Engine engine;
        Log log;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(ObjectAt("Walker", {0, 0, 0}));
        SceneObject& walker = *roots.back();
        shape.add(walker);
        std::vector<SceneObject*> probes;
        for (float x = -5; x <= 5; x += 1.25f) {
            for (float z = -5; z <= 5; z += 1.25f) {
                roots.push_back(ObjectAt("Probe " + std::to_string(probes.size()), {x, 0, z}));
                AddBox(*roots.back(), {0.6f, 0.6f, 0.6f});
                AddBody(*roots.back(), true);
                AddProbe(*roots.back(), log);
                probes.push_back(roots.back().get());
            }
        }
        ActivatePhysicsScene(engine, std::move(roots));
        Collider& walkerCollider = *walker.GetComponent<Collider>();
        Vector3 at{};
        float yaw = 0;
        for (const Leg& leg : kLegs) {
            for (int i = 0; i < leg.steps; ++i) {
                at = at + leg.step;
                yaw += leg.turn;
                walker.GetTransform().SetPose(at, Quaternion::Euler({0, yaw, 0}));
                log.clear();
                RunSteps(engine, 1);
                std::set<std::string> covered, expected;
                for (const std::string& line : log) {
                    if (line.ends_with(".Stay(Walker)")) covered.insert(line.substr(0, line.find('.')));
                }
                for (SceneObject* probe : probes) {
                    if (VolumesOverlap(VolumeOf(walkerCollider), VolumeOf(*probe->GetComponent<Collider>()),
                                       Physics::kTouchTolerance)) {
                        expected.insert(probe->Name());
                    }
                }
                ASSERT_EQ(covered, expected) << shape.name << " walker " << leg.what << ", step " << i << ", at "
                                             << at.x << ", " << at.y << ", " << at.z << " turned " << yaw;
            }
        }
    }
}

// A walker that stopped where nothing met it still holds a stale volume: a
// body coming to it must meet it where it now stands, turned as it is.
TEST(CarriedTrigger, ABodyComingToAStaleWalkerMeetsItWhereItStands) {
    struct Visit {
        Vector3 at;
        bool inside;
    };
    // The walker, 3 × 1 × 0.6, ends at (20, 0, 0) turned a quarter: it now
    // stretches along z, so a visitor beside its old length stays outside.
    const Visit visits[] = {{{20, 0, 1.2f}, true}, {{21.2f, 0, 0}, false}, {{20, 0, -1.9f}, false},
                            {{20, 0, -1.2f}, true}};
    for (const Visit& visit : visits) {
        Engine engine;
        Log log;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(ObjectAt("Walker", {0, 0, 0}));
        SceneObject& walker = *roots.back();
        AddBox(walker, {3, 1, 0.6f}, true);
        roots.push_back(ObjectAt("Visitor", {0, 0, -30}));
        AddBox(*roots.back(), {0.5f, 0.5f, 0.5f});
        AddBody(*roots.back(), true);
        AddProbe(*roots.back(), log);
        SceneObject& visitor = *roots.back();
        ActivatePhysicsScene(engine, std::move(roots));
        for (int step = 1; step <= 10; ++step) {
            walker.GetTransform().SetPose({2.0f * static_cast<float>(step), 0, 0},
                                          Quaternion::Euler({0, 9.0f * static_cast<float>(step), 0}));
            RunSteps(engine, 1);
        }
        RunSteps(engine, 2);
        ASSERT_TRUE(log.empty()) << ::testing::PrintToString(log);
        visitor.GetTransform().SetPosition(visit.at);
        RunSteps(engine, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Visitor.Enter(Walker)"), visit.inside ? 1 : 0)
            << "visitor at " << visit.at.x << ", " << visit.at.z << ": " << ::testing::PrintToString(log);
    }
}

}  // namespace
}  // namespace furrow::testing
