/*
 * Loads small scene files from a temporary project and checks what reaches the components. One
 * test reads a valid file, activates the scene, runs a frame and looks at the values through the
 * components' getters. The other names a clip that the engine's assets lack and expects a fault
 * instead of a scene.
 */
#include <gtest/gtest.h>

#include "../platform/TempProject.h"
#include "platform/presentation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"

namespace furrow::testing {
namespace {

// The presentation components as scene files set them, by their reflected names.
TEST(PresentationSceneFields, AreReadFromSceneFiles) {
    TempProject project;
    auto file = project.Write("scenes/Menu.json", R"({"objects": [
        {"name": "Music", "components": [
            {"class": "AudioSource", "clip": "MenuMusic", "volume": 0.4, "loop": true, "playOnAwake": true}]},
        {"name": "Dog", "components": [
            {"class": "Animator", "states": ["Idle", "Walk"], "floatParameters": ["Speed"]}]},
        {"name": "Fuel", "components": [
            {"class": "Slider", "minValue": 0, "maxValue": 100, "value": 250},
            {"class": "Image", "sprite": "Flag_1", "fillAmount": 0.25}]}
    ]})");
    Engine engine;
    AudioClip music;
    music.name = "MenuMusic";
    // Silence is enough, but the clip needs samples for the source to be still playing after the
    // frame.
    music.samples.assign(22050, 0);
    engine.Assets().AddClip(music);
    engine.Assets().AddPicture(Picture{"Flag_1", {}});
    // The clip and the picture are registered before this, as asset names are checked during the
    // read: an unknown clip is already a fault in the result.
    SceneLoadResult result = ReadSceneFile(file, project.Dir(), engine.Assets());
    ASSERT_TRUE(result.scene) << (result.faults.empty() ? "" : result.faults[0]);
    // The scene is moved out of the result here, so everything below reaches it through Current().
    engine.Scenes().Activate(std::move(result.scene));
    engine.RunFrame();

    Scene& scene = *engine.Scenes().Current();
    AudioSource* source = scene.FindRoot("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(source->ClipName(), "MenuMusic");
    EXPECT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->IsPlaying()) << "played on awake";
    EXPECT_EQ(scene.FindRoot("Dog")->GetComponent<Animator>()->CurrentState(), "Idle");
    // The file asks for 250, which the range 0 to 100 cuts to 100.
    EXPECT_EQ(scene.FindRoot("Fuel")->GetComponent<Slider>()->Value(), 100);
    Image* image = scene.FindRoot("Fuel")->GetComponent<Image>();
    EXPECT_EQ(image->sprite, engine.Assets().FindPicture("Flag_1"));
    EXPECT_EQ(image->FillAmount(), 0.25f);
}

TEST(PresentationSceneFields, AnUnknownClipIsAFaultOfTheFile) {
    TempProject project;
    auto file = project.Write("scenes/Bad.json",
                              R"({"objects": [{"name": "Music", "components": [{"class": "AudioSource", "clip": "Nope"}]}]})");
    Engine engine;
    SceneLoadResult result = ReadSceneFile(file, project.Dir(), engine.Assets());
    EXPECT_FALSE(result.scene);
    ASSERT_EQ(result.faults.size(), 1u);
    // The place in the file is a path of zero-based indices: first object, first component, its
    // clip. Only this prefix is compared, so the wording after it can change.
    EXPECT_TRUE(result.faults[0].starts_with("scenes/Bad.json: /objects/0/components/0/clip: ")) << result.faults[0];
}

}  // namespace
}  // namespace furrow::testing
