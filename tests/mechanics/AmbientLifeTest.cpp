/*
 * Runs three kinds of scene component through whole engine frames and checks what a player would
 * see or hear. An animal reacts to a tagged visitor entering and leaving its trigger, a flock
 * moves to a target once told to, and arrows scroll the texture offset of their material. The two
 * fixtures build their scene in the constructor, and a test changes tags or fields before Start
 * where the starting state matters. Expected positions and offsets follow from speed times game
 * time, so stopping the time scale must stop the movement too.
 */
#include <gtest/gtest.h>

#include <string>

#include "../physics/PhysicsProbe.h"
#include "../presentation/Stage.h"
#include "mechanics/AnimalPres.h"
#include "mechanics/BirdsFlying.h"
#include "mechanics/MovingArrows.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animation.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

// An animal's trigger volume with the model and its call, and a kinematic
// visitor far away that the tests walk in and out.
class Paddock : public Stage {
public:
    Paddock() {
        SceneObject& pen = Add("Pen");
        AddBox(pen, {10, 4, 10}, true);
        SceneObject& model = pen.CreateChild("Bull");
        animation = &model.AddComponent<Animation>();
        animation->clips = {"idle1", "ramAttack"};
        call = &pen.AddComponent<AudioSource>();
        // 22050 samples a second times 5 gives a five-second call, far longer than the few frames
        // a visit lasts. A call found silent after the visitor leaves was therefore stopped, not
        // played out.
        engine.Assets().AddClip(AudioClip{"Moo", 22050, std::vector<int16_t>(22050 * 5)});
        call->SetClip(engine.Assets().FindClip("Moo"));
        animal = &pen.AddComponent<AnimalPres>();
        animal->animal = &model;
        animal->sound = call;
        visitor = &Add("Visitor");
        // With a pen 10 wide and deep around the origin, z = 500 is well outside, so no entry
        // happens until a test calls Visit.
        visitor->GetTransform().SetPosition({0, 0, 500});
        AddBody(*visitor, true, false);
        AddBox(*visitor, {1, 1, 1});
    }
    void Visit(Vector3 at) {
        TeleportBody(*visitor, at, {});
        // The teleport only moves the body; the frames after it let the trigger report the entry
        // or exit and let the animal turn before anything is checked.
        Frames(3);
    }
    // Yaw in degrees, counted from +z towards +x: a visitor at x = 3 gives 90, one at z = -3 gives
    // 180 and one at x = -3 gives 270.
    float Heading() const { return animal->animal->GetTransform().Rotation().EulerAngles().y; }

    Animation* animation = nullptr;
    AudioSource* call = nullptr;
    AnimalPres* animal = nullptr;
    SceneObject* visitor = nullptr;
};

TEST(Animal, CallsOncePerEntryAndFacesAndChargesThePlayerEveryStep) {
    Paddock s;
    s.visitor->SetTag("Player");
    s.Start();
    s.Visit({3, 0, 0});
    EXPECT_EQ(s.call->PlayCount(), 1u);
    EXPECT_TRUE(s.call->IsPlaying());
    EXPECT_EQ(s.animation->PlayingClip(), "ramAttack");
    EXPECT_NEAR(s.Heading(), 90, 1e-3);

    // Staying inside: no second call, the charge is not rewound, the
    // animal keeps turning after the player (and only about the vertical).
    double charged = s.animation->ClipTime();
    // The visitor is also raised by 1 here, which would tilt the model if it looked straight at
    // the visitor; Up().y staying at 1 shows that the height is left out.
    s.Visit({0, 1, -3});
    EXPECT_EQ(s.call->PlayCount(), 1u);
    EXPECT_GT(s.animation->ClipTime(), charged);
    EXPECT_NEAR(s.Heading(), 180, 1e-3);
    EXPECT_NEAR(s.animal->animal->GetTransform().Up().y, 1, 1e-5);

    s.Visit({0, 0, 500});
    EXPECT_EQ(s.animation->PlayingClip(), "idle1");
    EXPECT_FALSE(s.call->IsPlaying());

    s.Visit({-3, 0, 0});
    EXPECT_EQ(s.call->PlayCount(), 2u);
    EXPECT_NEAR(s.Heading(), 270, 1e-3);
}

TEST(Animal, IgnoresOthers) {
    // The visitor keeps the tag it was created with, because the reaction depends on "Player" and
    // not on any body entering.
    Paddock s;
    s.Start();
    s.Visit({3, 0, 0});
    EXPECT_EQ(s.call->PlayCount(), 0u);
    EXPECT_EQ(s.animation->PlayingClip(), "idle1");  // its default, untouched
    EXPECT_NEAR(s.Heading(), 0, 1e-3);
}

class Flock : public Stage {
public:
    Flock() {
        SceneObject& flockObject = Add("Flock");
        flock = &flockObject.AddComponent<BirdsFlying>();
        for (const char* name : {"Crow", "Sparrow"}) {
            SceneObject& bird = flockObject.CreateChild(name);
            auto& animation = bird.AddComponent<Animation>();
            animation.clips = {"sit", "fly"};
            // The birds are children of the flock object, so moving the flock carries them along;
            // the list is what gives FlyBirdsStart their animations.
            flock->Birds.push_back(&bird);
        }
        flock->target = &Add("Tree");
        flock->target->GetTransform().SetPosition({0, 0, 10});
        flock->speed = 3;
    }
    Animation& Bird(size_t i) const { return *flock->Birds[i]->GetComponent<Animation>(); }
    Vector3 At() const { return flock->GetTransform().Position(); }
    BirdsFlying* flock = nullptr;
};

TEST(Birds, SitUntilStartedThenFlyToTheTargetAndStayOnIt) {
    Flock s;
    s.flock->check = true;  // a scene value; the flock still starts idle
    s.Start();
    s.Seconds(1);
    EXPECT_FALSE(s.flock->check);
    EXPECT_EQ(s.At(), (Vector3{}));

    s.flock->FlyBirdsStart();
    EXPECT_TRUE(s.flock->check);
    EXPECT_EQ(s.Bird(0).PlayingClip(), "fly");
    EXPECT_EQ(s.Bird(1).PlayingClip(), "fly");
    s.Seconds(1);
    EXPECT_NEAR(s.At().z, 3, 1e-3);
    // Six seconds at speed 3 would reach z = 18, so ending exactly on 10 shows that the flock
    // stops at the target instead of overshooting.
    s.Seconds(5);
    EXPECT_EQ(s.At(), (Vector3{0, 0, 10}));
    // The target moves only 0.04 after the arrival, and one frame has to bring the flock exactly
    // onto it: arriving does not end the following.
    s.flock->target->GetTransform().SetPosition({0, 0, 10.04f});
    s.Frames(1);
    EXPECT_EQ(s.At(), (Vector3{0, 0, 10.04f}));
}

TEST(Birds, StartedTwiceKeepFlyingWithoutRewinding) {
    Flock s;
    s.Start();
    s.flock->FlyBirdsStart();
    s.Seconds(1);
    double flown = s.Bird(0).ClipTime();
    s.flock->FlyBirdsStart();
    EXPECT_TRUE(s.flock->check);
    EXPECT_EQ(s.Bird(0).PlayingClip(), "fly");
    // The clip time is compared with no frame in between, so a restart of the clip would show as a
    // drop to zero.
    EXPECT_DOUBLE_EQ(s.Bird(0).ClipTime(), flown);
    s.Seconds(1);
    EXPECT_NEAR(s.At().z, 6, 1e-3);
}

TEST(Birds, HoldStillWhileTheGameIsStopped) {
    Flock s;
    s.Start();
    s.flock->FlyBirdsStart();
    // The flock is already flying when time stops, so only the time scale can hold it at the
    // origin.
    s.engine.SetTimeScale(0);
    s.Frames(30);
    EXPECT_EQ(s.At(), (Vector3{}));
}

TEST(Arrows, ScrollAQuarterTextureASecondOnTheirOwnMaterialOnly) {
    Stage s;
    // All three renderers name the same material, so a scroll written to the shared one would also
    // move the signpost, which has no MovingArrows.
    auto addRenderer = [&](const char* name) -> MeshRenderer& {
        auto& renderer = s.Add(name).AddComponent<MeshRenderer>();
        renderer.material = "Arrows";
        return renderer;
    };
    MeshRenderer& first = addRenderer("Arrows 1");
    MeshRenderer& second = addRenderer("Arrows 2");
    MeshRenderer& plain = addRenderer("Signpost");
    first.Object().AddComponent<MovingArrows>();
    second.Object().AddComponent<MovingArrows>();
    s.Start();
    s.Seconds(2);
    // The offset follows the engine's total game time, which is read here instead of being taken
    // as exactly 2 s. At t = 2 the expected x offset is -0.5.
    double t = s.engine.GetTime().time;
    for (MeshRenderer* arrows : {&first, &second}) {
        ASSERT_TRUE(arrows->HasOwnMaterial());
        EXPECT_NEAR(arrows->CurrentMaterial().MainTextureOffset().x, -0.25 * t, 1e-5);
        EXPECT_EQ(arrows->CurrentMaterial().MainTextureOffset().y, 0);
    }
    EXPECT_FALSE(plain.HasOwnMaterial());
    EXPECT_EQ(plain.CurrentMaterial().MainTextureOffset(), (Vector2{}));

    // Stopped game time stops the scrolling.
    s.engine.SetTimeScale(0);
    // The value t dates from before the stop, so matching it again shows that ten frames added
    // nothing.
    s.Frames(10);
    EXPECT_NEAR(first.CurrentMaterial().MainTextureOffset().x, -0.25 * t, 1e-5);
}

}  // namespace
}  // namespace furrow::testing
