#include <gtest/gtest.h>

#include "../gameplay/DrivingStage.h"
#include "../physics/PhysicsProbe.h"
#include "mechanics/LevelActivity.h"
#include "mechanics/TriggerEvents.h"

namespace furrow::testing {
namespace {

// A cart with the given tag drives into a TriggerEvents volume, stays three
// steps and drives out again: only the "Player" tag, exactly, runs the lists.
TEST(TriggerEventsRelay, OnlyThePlayerTagEntersStaysAndLeaves) {
    struct Case {
        const char* tag;
        int enters, stays, exits;
    };
    for (Case c : {Case{"Player", 1, 4, 1}, Case{"player", 0, 0, 0}, Case{"Untagged", 0, 0, 0},
                   Case{"Sittractor", 0, 0, 0}}) {
        Engine engine;
        auto gate = ObjectAt("Gate", {});
        AddBox(*gate, {2, 2, 2}, true);
        auto& relay = gate->AddComponent<TriggerEvents>();
        int enters = 0, stays = 0, exits = 0;
        relay.EnterEvent.AddListener([&] { ++enters; });
        relay.StayEvent.AddListener([&] { ++stays; });
        relay.ExitEvent.AddListener([&] { ++exits; });
        auto cart = ObjectAt("Cart", {10, 0, 0});
        cart->SetTag(c.tag);
        AddBody(*cart, true);
        AddBox(*cart, {1, 1, 1});
        SceneObject& cartRef = *cart;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(gate));
        roots.push_back(std::move(cart));
        ActivatePhysicsScene(engine, std::move(roots));
        RunSteps(engine, 1);
        cartRef.GetTransform().SetPosition({0, 0, 0});
        RunSteps(engine, 4);
        EXPECT_EQ(enters, c.enters) << c.tag;
        EXPECT_EQ(exits, 0) << c.tag;
        cartRef.GetTransform().SetPosition({10, 0, 0});
        RunSteps(engine, 2);
        EXPECT_EQ(enters, c.enters) << c.tag;
        EXPECT_EQ(stays, c.stays) << c.tag;
        EXPECT_EQ(exits, c.exits) << c.tag;
    }
}

// A level's start points: the driver at once, the tractor one second of game
// time after the level's objects are first switched on, whether that is at
// the scene's start or later.
TEST(LevelStart, TheDriverAtOnceAndTheTractorOneSecondLater) {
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

}  // namespace
}  // namespace furrow::testing
