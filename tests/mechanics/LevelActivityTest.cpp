#include <gtest/gtest.h>

#include "../gameplay/DrivingStage.h"
#include "mechanics/LevelActivity.h"
#include "platform/physics/Rigidbody.h"

namespace furrow::testing {
namespace {

// A level switched off until a test switches it on, with its two start
// points away from where the driver and the tractor stand.
class LevelStart : public DrivingStage {
public:
    LevelStart() {
        level = &Add("Level", false);
        activity = &level->AddComponent<LevelActivity>();
        activity->PlayerCharacterPos = &level->CreateChild("DriverStart");
        activity->PlayerCharacterPos->GetTransform().SetPosition({5, 0, 8});
        activity->TractorPos = &level->CreateChild("TractorStart");
        activity->TractorPos->GetTransform().SetPosition({-12, 0.05f, 20});
    }

    SceneObject* level = nullptr;
    LevelActivity* activity = nullptr;
};

// Where a body stands on the ground: it settles a little once placed.
void ExpectOnGroundAt(const Vector3& at, float x, float z) {
    EXPECT_NEAR(at.x, x, 1e-3f);
    EXPECT_NEAR(at.z, z, 1e-3f);
}

TEST(LevelStartPoints, TheDriverIsPlacedAtOnceAndTheTractorASecondLater) {
    LevelStart stage;
    stage.Start();
    const Vector3 tractorBefore = stage.tractor->GetTransform().Position();

    stage.level->SetActive(true);
    EXPECT_EQ(stage.playerCharacter->GetTransform().Position(), Vector3(5, 0, 8));
    EXPECT_EQ(stage.tractor->GetTransform().Position(), tractorBefore);

    stage.Seconds(0.9);
    ExpectOnGroundAt(stage.TractorBody().Position(), tractorBefore.x, tractorBefore.z);
    stage.Seconds(0.15);
    ExpectOnGroundAt(stage.TractorBody().Position(), -12, 20);
    EXPECT_TRUE(stage.engine.Faults().empty());
}

TEST(LevelStartPoints, WithTheControllerGoneNothingMoves) {
    LevelStart stage;
    stage.Start();
    stage.engine.Destroy(stage.manager->Object());
    stage.Frames(1);
    const Vector3 driverBefore = stage.playerCharacter->GetTransform().Position();
    const Vector3 tractorBefore = stage.TractorBody().Position();

    stage.level->SetActive(true);
    stage.Seconds(1.05);
    EXPECT_EQ(stage.playerCharacter->GetTransform().Position(), driverBefore);
    ExpectOnGroundAt(stage.TractorBody().Position(), tractorBefore.x, tractorBefore.z);
}

}  // namespace
}  // namespace furrow::testing
