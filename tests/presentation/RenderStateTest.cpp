/*
 * Checks the visible state that renderers and effects keep between frames: which material a
 * renderer uses, how the sky's rotation reaches the engine settings, and when a particle effect is
 * playing. No picture is examined; the tests read this state back after running frames. The
 * particle cases set their own frame rate, so that an effect's length comes to a round number of
 * frames.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/Renderers.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

TEST(Materials, TheFirstWriteGivesTheObjectItsOwnCopy) {
    Stage stage;
    MeshRenderer& arrows = stage.Add("Arrows").AddComponent<MeshRenderer>();
    MeshRenderer& other = stage.Add("OtherArrows").AddComponent<MeshRenderer>();
    arrows.material = other.material = "Arrow";
    stage.Start();
    Material& shared = stage.engine.Module<MaterialLibrary>().Shared("Arrow");
    // Written to the shared material before a copy exists; the later checks need it to keep 0.5
    // while the copy moves on to 0.9.
    shared.SetFloat("_Glossiness", 0.5f);

    EXPECT_FALSE(arrows.HasOwnMaterial());
    // Addresses are compared, since an equal copy would pass a comparison of values.
    EXPECT_EQ(&arrows.CurrentMaterial(), &shared);
    arrows.OwnMaterial().SetMainTextureOffset({-0.25f, 0});
    arrows.OwnMaterial().SetFloat("_Glossiness", 0.9f);

    EXPECT_EQ(arrows.CurrentMaterial().MainTextureOffset(), (Vector2{-0.25f, 0}));
    EXPECT_EQ(arrows.CurrentMaterial().GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(&arrows.OwnMaterial(), &arrows.OwnMaterial()) << "one copy, made once";
    EXPECT_EQ(shared.MainTextureOffset(), (Vector2{0, 0}));
    EXPECT_EQ(shared.GetFloat("_Glossiness"), 0.5f);
    // The second renderer has the same material name but never asked for its own copy, so it must
    // not see the changes.
    EXPECT_EQ(&other.CurrentMaterial(), &shared);
}

TEST(Materials, TheSkyRotationIsShownAsTheEngineSetting) {
    Stage stage;
    stage.Start();
    stage.engine.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", 42.5f);
    stage.Frames(1);
    EXPECT_EQ(stage.engine.Settings().skyRotation, 42.5f);
}

struct ParticleCase {
    const char* name;
    bool loop;
    bool playOnAwake;
    int frames;  // at 50 frames a second
    bool playingAfter;
};
void PrintTo(const ParticleCase& c, std::ostream* out) { *out << c.name; }

class Particles : public ::testing::TestWithParam<ParticleCase> {};

TEST_P(Particles, PlayAndRunOut) {
    const ParticleCase& c = GetParam();
    // At 50 frames a second the one-second effect lasts 50 frames. The cases use 49 and 51, one to
    // either side, and so avoid the exact boundary; the looping case runs 200, four full lengths.
    Stage stage({}, 50);
    ParticleSystem& effect = stage.Add("Completion").AddComponent<ParticleSystem>();
    effect.duration = 1;
    effect.loop = c.loop;
    effect.playOnAwake = c.playOnAwake;
    stage.Start();
    stage.Frames(c.frames);
    EXPECT_EQ(effect.IsPlaying(), c.playingAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Particles,
                         ::testing::Values(ParticleCase{"OnceStillRunning", false, true, 49, true},
                                           ParticleCase{"OnceRunsOut", false, true, 51, false},
                                           ParticleCase{"LoopGoesOn", true, true, 200, true},
                                           ParticleCase{"NotOnAwake", true, false, 5, false}),
                         CaseName());

TEST(Particles, DeactivatingStopsAndActivatingPlaysOnAwakeAgain) {
    Stage stage;
    SceneObject& object = stage.Add("Completion", false);
    ParticleSystem& effect = object.AddComponent<ParticleSystem>();
    stage.Start();
    // A refused Play must not be remembered as a request either way: the effect starts below
    // because activation plays it, with playOnAwake left at its default.
    effect.Play();
    EXPECT_FALSE(effect.IsPlaying()) << "an inactive effect cannot start";
    object.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
}

}  // namespace
}  // namespace furrow::testing
