/*
 * Pulls, sinks and switches off two chained crates to see what the chain holds and what it leaves
 * free. Every test builds its own ChainedCrates, whose constructor has already stepped the world
 * so that the chain is joined, and then works through the bodies and steps on. Positions are read
 * back from the transforms, and distances are judged between the crates' centres.
 */
#include <gtest/gtest.h>

#include "PhysicsProbe.h"
#include "platform/physics/ChainJoint.h"

namespace furrow::testing {
namespace {

// Two floating crates three metres apart (their facing sides' middles
// chained), with no gravity and nothing else in the world.
struct ChainedCrates {
    Engine engine;
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
    Rigidbody* nearBody = nullptr;
    Rigidbody* farBody = nullptr;
    ChainJoint* chain = nullptr;

    ChainedCrates() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        auto a = ObjectAt("Near", {0, 1, 0});
        nearBody = &AddBody(*a, false, false, 1000);
        AddBox(*a, {1, 1, 1});
        auto b = ObjectAt("Far", {0, 1, 4});
        farBody = &AddBody(*b, false, false, 1000);
        AddBox(*b, {1, 1, 1});
        chain = &b->AddComponent<ChainJoint>();
        chain->connectedBody = nearBody;
        // The anchors sit half a metre out from the centres at z 0 and 4, so the chain runs from z
        // 0.5 to 3.5 and is 3 m long.
        chain->anchor = {0, 0, -0.5f};
        chain->connectedAnchor = {0, 0, 0.5f};
        // Taken before the moves below: ownership goes to the engine, while these pointers go on
        // naming the same objects.
        near = a.get();
        far = b.get();
        roots.push_back(std::move(a));
        roots.push_back(std::move(b));
        ActivatePhysicsScene(engine, std::move(roots));
        RunSteps(engine, 2);
    }
    // Measured between the centres, so a taut chain of length 3 gives 3 + 0.5 + 0.5 = 4.
    float Gap() const { return Vector3::Distance(near->GetTransform().Position(), far->GetTransform().Position()); }
};

TEST(ChainJoint, TheFarCrateDragsTheNearOneAtTheChainsLength) {
    ChainedCrates w;
    ASSERT_TRUE(w.chain->Joined());
    EXPECT_NEAR(w.chain->Length(), 3, 1e-4);
    for (int step = 0; step < 100; ++step) {
        w.farBody->AddForce({0, 0, 20000});
        RunSteps(w.engine, 1);
    }
    EXPECT_GT(w.near->GetTransform().Position().z, 1.0f) << "the near crate was pulled along";
    EXPECT_NEAR(w.Gap(), 4, 0.05f);
}

TEST(ChainJoint, EitherEndMayRiseOrFallFreely) {
    ChainedCrates w;
    for (int step = 0; step < 50; ++step) {
        // Only the near crate is pushed down; the far one must keep its height while the distance
        // along z stays 4.
        w.nearBody->AddForce({0, -5000, 0});
        RunSteps(w.engine, 1);
    }
    EXPECT_LT(w.near->GetTransform().Position().y, 0.0f) << "the near crate sank without lifting the chain";
    EXPECT_NEAR(w.far->GetTransform().Position().y, 1, 0.01f);
    EXPECT_NEAR(w.far->GetTransform().Position().z - w.near->GetTransform().Position().z, 4, 0.05f);
}

TEST(ChainJoint, ComesUndoneWhileABodyIsAwayAndIsMadeAgainAtTheNewDistance) {
    ChainedCrates w;
    w.near->SetActive(false);
    RunSteps(w.engine, 1);
    EXPECT_FALSE(w.chain->Joined());
    // Fifty steps at 2 m/s carry the free crate from z 4 to 6, that is 1 s.
    w.farBody->SetVelocity({0, 0, 2});
    RunSteps(w.engine, 50);
    EXPECT_NEAR(w.far->GetTransform().Position().z, 6, 0.05f) << "nothing held it";

    w.near->SetActive(true);
    RunSteps(w.engine, 2);
    ASSERT_TRUE(w.chain->Joined());
    // The centres are now 6 m apart, less half a metre at each end: 5. The far crate still drifts
    // during the two joining steps, hence the wider tolerance.
    EXPECT_NEAR(w.chain->Length(), 5, 0.1f);
    w.farBody->SetVelocity({0, 0, 0});
    for (int step = 0; step < 50; ++step) {
        w.farBody->AddForce({0, 0, 20000});
        RunSteps(w.engine, 1);
    }
    EXPECT_NEAR(w.Gap(), 6, 0.05f);
}

TEST(ChainJoint, GoesWithItsSceneWhicheverEndGoesFirst) {
    for (bool nearFirst : {true, false}) {
        ChainedCrates w;
        (nearFirst ? w.near : w.far)->SetActive(false);
        RunSteps(w.engine, 1);
        (nearFirst ? w.far : w.near)->SetActive(false);
        RunSteps(w.engine, 1);
        EXPECT_FALSE(w.chain->Joined());
    }
}

}  // namespace
}  // namespace furrow::testing
