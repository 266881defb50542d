#include <gtest/gtest.h>

#include "../gameplay/DrivingStage.h"
#include "mechanics/LevelActivity.h"
#include "platform/physics/Physics.h"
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

// A level's start points: the driver at once, the tractor one second of game
// time after the level's objects are first switched on, whether that is at
// the scene's start or later.
TEST(LevelStartPoints, TheDriverAtOnceAndTheTractorOneSecondLater) {
    struct Case {
        const char* name;
        double switchedOnAt;  // 0: on when the scene starts
    };
    for (Case c : {Case{"on at the start", 0}, Case{"switched on later", 2}}) {
        DrivingStage stage;
        stage.TractorBody().SetKinematic(true);  // stays where it is put
        SceneObject& level = stage.Add("Level", c.switchedOnAt == 0);
        SceneObject& driverMark = level.CreateChild("DriverStart");
        driverMark.GetTransform().SetPosition({10, 0.05f, 20});
        driverMark.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
        SceneObject& tractorMark = level.CreateChild("TractorStart");
        tractorMark.GetTransform().SetPosition({-15, 0.05f, 30});
        tractorMark.GetTransform().SetRotation(Quaternion::Euler({0, 180, 0}));
        auto& activity = level.AddComponent<LevelActivity>();
        activity.PlayerCharacterPos = &driverMark;
        activity.TractorPos = &tractorMark;
        int inits = 0;
        activity.Init.AddListener([&] { ++inits; });
        auto at = [](SceneObject& object, SceneObject& mark) {
            return Vector3::Distance(object.GetTransform().Position(), mark.GetTransform().Position()) < 0.05f &&
                   DegreesBetween(object.GetTransform().Rotation(), mark.GetTransform().Rotation()) < 1;
        };
        stage.Start();
        if (c.switchedOnAt > 0) {
            stage.Seconds(c.switchedOnAt);
            EXPECT_FALSE(at(*stage.playerCharacter, driverMark)) << c.name;
            EXPECT_EQ(inits, 0) << c.name;
            level.SetActive(true);
            stage.Frames(1);
        }
        const double on = stage.engine.GetTime().time;
        EXPECT_TRUE(at(*stage.playerCharacter, driverMark)) << c.name;
        EXPECT_EQ(inits, 1) << c.name;
        EXPECT_FALSE(at(*stage.tractor, tractorMark)) << c.name;
        stage.Seconds(on + 0.95 - stage.engine.GetTime().time);
        EXPECT_FALSE(at(*stage.tractor, tractorMark)) << c.name << ": the tractor came too early";
        stage.Seconds(0.1);
        EXPECT_TRUE(at(*stage.tractor, tractorMark)) << c.name << ": the tractor is not at its start";

        // Switched off and on again, the level runs its list again but
        // leaves the driver where the player walked it.
        TeleportBody(*stage.playerCharacter, {0, 0.05f, -5}, {});
        level.SetActive(false);
        stage.Frames(1);
        level.SetActive(true);
        stage.Frames(1);
        EXPECT_EQ(inits, 2) << c.name;
        EXPECT_FALSE(at(*stage.playerCharacter, driverMark)) << c.name;
    }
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
