/*
 * Drops or rests a crate on static ground and reads what the probes on both sides were told. The
 * probes write lines such as "Crate.CollisionEnter(Ground)" into one shared log, in the order the
 * calls arrive, and keep the last collision for a closer look. Tests count lines or compare the
 * whole log after a number of steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsProbe.h"

namespace furrow::testing {
namespace {

std::unique_ptr<SceneObject> Ground(Log& log) {
    auto ground = ObjectAt("Ground", {0, -0.5f, 0});
    AddBox(*ground, {20, 1, 20});
    // The ground's stays are left out, so the log holds only its enters and leaves.
    AddProbe(*ground, log).recordStays = false;
    return ground;
}

// Counts whole lines that match exactly, so a doubled call shows as 2.
int Count(const Log& log, const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

TEST(Collisions, AFallingBoxEntersWithTheOtherSidesObjectAndTheNormalTowardsIt) {
    Engine engine;
    Log log;
    auto crate = ObjectAt("Crate", {0, 1, 0});
    AddBody(*crate, false, true, 10);
    // The body is on the crate and the collider on its child. Both objects must hear of the
    // contact, while the ground is told of the body's object, the crate, along with the shell's
    // collider.
    SceneObject& shell = crate->CreateChild("Shell");
    AddBox(shell, {1, 1, 1});
    PhysicsProbe& onCrate = AddProbe(*crate, log);
    onCrate.recordStays = false;
    PhysicsProbe& onShell = AddProbe(shell, log);
    onShell.recordStays = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(Ground(log));
    roots.push_back(std::move(crate));
    // Taken before the vector is moved into the engine, after which roots can no longer be
    // indexed.
    SceneObject& ground = *roots[0];
    SceneObject& crateRef = *roots[1];
    ActivatePhysicsScene(engine, std::move(roots));
    RunSteps(engine, 50);

    EXPECT_EQ(Count(log, "Crate.CollisionEnter(Ground)"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(Count(log, "Shell.CollisionEnter(Ground)"), 1);
    EXPECT_EQ(Count(log, "Ground.CollisionEnter(Crate)"), 1);
    EXPECT_EQ(onCrate.lastCollision.object, &ground);
    EXPECT_EQ(onCrate.lastCollision.rigidbody, nullptr);
    EXPECT_EQ(onCrate.lastCollision.collider, ground.GetComponent<BoxCollider>());
    // The normal points towards the side being told: up for the crate, down for the ground.
    EXPECT_NEAR(onCrate.lastCollision.normal.y, 1, 1e-3);
    PhysicsProbe& onGround = *ground.GetComponent<PhysicsProbe>();
    EXPECT_EQ(onGround.lastCollision.object, &crateRef);
    EXPECT_EQ(onGround.lastCollision.rigidbody, crateRef.GetComponent<Rigidbody>());
    EXPECT_EQ(onGround.lastCollision.collider, shell.GetComponent<BoxCollider>());
    EXPECT_NEAR(onGround.lastCollision.normal.y, -1, 1e-3);
    EXPECT_NEAR(crateRef.GetTransform().Position().y, 0.5f, 0.05f) << "the crate rests on the ground";

    log.clear();
    crateRef.GetComponent<Rigidbody>()->SetUseGravity(false);
    TeleportBody(crateRef, {0, 5, 0}, {});
    RunSteps(engine, 2);
    // Comparing the whole log also fixes the order, the ground first, then the body's object, then
    // the collider's, and rules out any new enter.
    EXPECT_EQ(log, (Log{"Ground.CollisionLeave(Crate)", "Crate.CollisionLeave(Ground)", "Shell.CollisionLeave(Ground)"}));
}

// A 1 m crate resting on the ground, its body kinematic or not.
void CrateOnGround(Engine& engine, Log& log, bool kinematic) {
    // With its centre at y 0.5 the underside lies at y 0, on the ground's top, so there is no fall
    // to wait for.
    auto crate = ObjectAt("Crate", {0, 0.5f, 0});
    AddBody(*crate, kinematic);
    AddBox(*crate, {1, 1, 1});
    AddProbe(*crate, log);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(Ground(log));
    roots.push_back(std::move(crate));
    ActivatePhysicsScene(engine, std::move(roots));
}

TEST(Collisions, StayEveryStepWhileTouching) {
    Engine engine;
    Log log;
    CrateOnGround(engine, log, false);
    RunSteps(engine, 10);
    EXPECT_EQ(Count(log, "Crate.CollisionEnter(Ground)"), 1);
    // Ten steps must give ten stays, so the step that brings the enter brings a stay as well.
    EXPECT_EQ(Count(log, "Crate.CollisionStay(Ground)"), 10) << ::testing::PrintToString(log);
}

TEST(Collisions, AKinematicBodyOnStaticGroundMakesNone) {
    Engine engine;
    Log log;
    CrateOnGround(engine, log, true);
    RunSteps(engine, 5);
    // Both sides carry a probe, so an empty log means neither was told anything.
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace furrow::testing
