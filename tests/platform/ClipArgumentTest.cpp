/*
 * Checks how a scene file's event list hands an audio clip to a component's operation. A scene
 * text with one object and one event is built around a given argument, written into a temporary
 * project and read against a catalog of two clips. A known name must come out as a pointer to the
 * catalog's own clip. An unknown name, a number or no argument at all must leave no scene and
 * exactly one fault that gives the file and the JSON pointer.
 */
#include <gtest/gtest.h>

#include "TempProject.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A component whose operation takes a clip, as a jukebox button would.
class Jukebox : public Component {
public:
    const AudioClip* playing = nullptr;
    int calls = 0;
    void Play(const AudioClip* clip) {
        playing = clip;
        ++calls;
    }
    EventList onPress;
};

const ClassRegistration<Jukebox> jukeboxClass("Jukebox", [](auto& c) {
    c.Field("onPress", &Jukebox::onPress);
    c.Operation("Play", &Jukebox::Play);
});

// `arg` is raw JSON, so a clip name has to bring its own quotes. An empty string leaves the key
// out altogether: "3" ends the event with `"arg": 3}`, "" ends it right after the call.
std::string SceneWithArgument(const std::string& arg) {
    return R"({"objects": [{"name": "Box", "components": [{"class": "Jukebox", "onPress": [)"
           R"({"target": "Box", "call": "Jukebox.Play")" +
           (arg.empty() ? std::string() : ", \"arg\": " + arg) + "}]}]}]}";
}

TEST(ClipArgument, AnEventListPassesTheClipItNamesResolvedAtLoad) {
    TempProject project;
    AssetCatalog assets;
    // `tune` is held while a second clip is added, so the address comparison below also needs the
    // catalog to keep its clips in place as it grows.
    const AudioClip& tune = assets.AddClip(AudioClip{"Tune", 22050, {}});
    assets.AddClip(AudioClip{"Other", 22050, {}});
    SceneLoadResult result =
        ReadSceneFile(project.Write("scenes/Test.json", SceneWithArgument("\"Tune\"")), project.Dir(), assets);
    ASSERT_NE(result.scene, nullptr) << (result.faults.empty() ? "" : result.faults[0]);
    auto* box = result.scene->roots[0]->GetComponent<Jukebox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->onPress.calls[0].operation->argument, ArgumentKind::AudioClip);
    EXPECT_EQ(std::get<const AudioClip*>(box->onPress.calls[0].argument), &tune) << "resolved when the scene loads";
}

struct ClipFault {
    const char* name;
    const char* arg;  // the event's "arg", "" for none
    const char* fault;
};
void PrintTo(const ClipFault& c, std::ostream* out) { *out << c.name; }

const ClipFault kClipFaults[] = {
    {"UnknownClip", "\"Nope\"",
     "scenes/Test.json: /objects/0/components/0/onPress/0/arg: unknown audio clip \"Nope\" (known: Other, Tune)"},
    {"NotAName", "3",
     "scenes/Test.json: /objects/0/components/0/onPress/0/arg: Jukebox.Play takes an audio clip name, found 3"},
    {"Missing", "",
     "scenes/Test.json: /objects/0/components/0/onPress/0/arg: Jukebox.Play takes an audio clip name, and none was given"},
};

class ClipArgumentFaults : public ::testing::TestWithParam<ClipFault> {};

TEST_P(ClipArgumentFaults, StopTheSceneWithFileAndPointer) {
    TempProject project;
    AssetCatalog assets;
    assets.AddClip(AudioClip{"Tune", 22050, {}});
    assets.AddClip(AudioClip{"Other", 22050, {}});
    SceneLoadResult result =
        ReadSceneFile(project.Write("scenes/Test.json", SceneWithArgument(GetParam().arg)), project.Dir(), assets);
    EXPECT_EQ(result.scene, nullptr);
    // Asserted, not just expected, because the next line reads faults[0].
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_EQ(result.faults[0], GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Engine, ClipArgumentFaults, ::testing::ValuesIn(kClipFaults), CaseName());

}  // namespace
}  // namespace furrow::testing
