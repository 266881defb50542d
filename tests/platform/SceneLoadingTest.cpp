/*
 * Drives an engine frame by frame over small temporary projects to check how one scene replaces
 * another. A shared fixture writes the scenes, reads the build list and logs each load; the tests
 * then request scenes and run frames. A request takes effect only in a later frame, so what counts
 * as the current scene depends on the RunFrame calls made before the check.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "TempProject.h"

#include <chrono>
#include <thread>

namespace furrow::testing {
namespace {

constexpr const char* kOneRecorder = R"({"objects": [{"name": "Thing", "components": [{"class": "Recorder"}]}]})";

// Members are destroyed in reverse order, so the connection goes before the list its callback
// writes to, and the engine before the project. The callback captures this, so an instance must
// stay where it was built.
struct Loading {
    TempProject project;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> loaded;
    Connection connection;

    explicit Loading(const std::vector<std::pair<std::string, std::string>>& scenes) {
        project.Scenes(scenes);
        engine = std::make_unique<Engine>(EngineOptions{project.Dir(), {}, 1, true});
        // Drops the messages sent here; they can still be read through Faults(), as the broken
        // scene test does.
        engine->faultSink = [](const std::string&) {};
        EXPECT_TRUE(engine->Scenes().ReadBuildList());
        connection = engine->Scenes().sceneLoaded.Connect(
            [this](Scene& scene, const std::string& mode) { loaded.push_back(scene.name + " " + mode); });
    }
    std::string Current() const {
        Scene* scene = engine->Scenes().Current();
        return scene ? scene->name : "";
    }
};

TEST(SceneLoading, AtOnceTakesEffectAtTheStartOfTheNextFrame) {
    Loading l({{"First", kOneRecorder}, {"Second", kOneRecorder}});
    ASSERT_TRUE(l.engine->Scenes().LoadScene("Second"));
    EXPECT_EQ(l.Current(), "");
    l.engine->RunFrame();
    EXPECT_EQ(l.Current(), "Second");
    // Build indices are zero-based in the order given to the fixture, so Second is 1 and
    // LoadScene(0) below means First.
    EXPECT_EQ(l.engine->Scenes().Current()->buildIndex, 1);
    ASSERT_TRUE(l.engine->Scenes().LoadScene(0));
    l.engine->RunFrame();
    EXPECT_EQ(l.Current(), "First");
    EXPECT_EQ(l.loaded, (std::vector<std::string>{"Second Single", "First Single"}));
}

TEST(SceneLoading, UnknownNamesAndIndicesAreRefusedAndTheSceneGoesOn) {
    Loading l({{"First", kOneRecorder}, {"Second", kOneRecorder}});
    std::vector<std::string> faults;
    l.engine->faultSink = [&](const std::string& message) { faults.push_back(message); };
    l.engine->Scenes().LoadScene("First");
    l.engine->RunFrame();
    EXPECT_FALSE(l.engine->Scenes().LoadScene("Gameplay"));
    EXPECT_FALSE(l.engine->Scenes().LoadScene(7));
    EXPECT_EQ(l.engine->Scenes().LoadSceneAsync("Nope"), nullptr);
    l.engine->RunFrame();
    EXPECT_EQ(l.Current(), "First");
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0],
              "scene \"Gameplay\" is not in the build's scene list; known scenes: \"First\" (0), \"Second\" (1)");
    EXPECT_EQ(faults[1].substr(0, 14), "scene index 7 ");
}

TEST(SceneLoading, BrokenSceneFileLeavesTheCurrentSceneRunning) {
    Loading l({{"First", kOneRecorder}, {"Broken", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})"}});
    l.engine->Scenes().LoadScene("First");
    l.engine->RunFrame();
    l.engine->Scenes().LoadScene("Broken");
    l.engine->RunFrame();
    EXPECT_EQ(l.Current(), "First");
    // The fault found in the file comes first and the summary last, hence at least two.
    ASSERT_GE(l.engine->Faults().size(), 2u);
    EXPECT_NE(l.engine->Faults()[0].find("unknown component class \"Nope\""), std::string::npos);
    EXPECT_EQ(l.engine->Faults().back(), "scene \"Broken\" was not loaded; the current scene goes on");
}

TEST(SceneLoading, InTheBackgroundWithHeldActivation) {
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 2000; ++i) big += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
    big += "]}";
    Loading l({{"First", kOneRecorder}, {"Big", big}});
    l.engine->Scenes().LoadScene("First");
    l.engine->RunFrame();
    auto operation = l.engine->Scenes().LoadSceneAsync("Big");
    ASSERT_NE(operation, nullptr);
    operation->allowSceneActivation = false;
    float last = 0;
    // Frames of the virtual clock take no time: let the worker have some.
    for (int frame = 0; frame < 100000 && operation->Progress() < 0.9f; ++frame) {
        // At 100 microseconds a turn, the limit of 100000 frames gives the worker at least 10
        // seconds before the loop gives up and the progress check below fails.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        l.engine->RunFrame();
        EXPECT_GE(operation->Progress(), last);
        last = operation->Progress();
    }
    for (int i = 0; i < 30; ++i) l.engine->RunFrame();
    // With activation held back, progress waits at 0.9; the rest comes only with the switch
    // itself.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(l.Current(), "First");
    operation->allowSceneActivation = true;
    // Setting the flag switches nothing by itself; the next frame does.
    EXPECT_EQ(l.Current(), "First");
    l.engine->RunFrame();
    EXPECT_EQ(l.Current(), "Big");
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(l.engine->Scenes().Current()->roots.size(), 2000u);
    EXPECT_EQ(l.loaded.back(), "Big Single");
}

TEST(SceneLoading, SurvivorsCarryOverAndKeepTheirState) {
    Loading l({{"First", kOneRecorder}, {"Second", kOneRecorder}});
    l.engine->Scenes().LoadScene("First");
    l.engine->RunFrame();
    SceneObject* thing = l.engine->Scenes().Current()->FindRoot("Thing");
    Log log;
    RecorderOf(*thing).log = &log;
    l.engine->KeepAcrossScenes(*thing);
    l.engine->Scenes().LoadScene("Second");
    l.engine->RunFrame();
    EXPECT_TRUE(thing->ActiveInScene());
    // The log was attached after the first frame, so it holds just the survivor's calls from the
    // frame that brought in Second: an ordinary frame, with no entry for a new start.
    EXPECT_EQ(log, (Log{"Thing.Frame", "Thing.Late"}));
    // The survivor and the new scene's own copy are both found.
    size_t things = 0;
    for (SceneObject* root : l.engine->LoadedRoots()) things += root->Name() == "Thing";
    EXPECT_EQ(things, 2u);
    // The log is declared after l and so destroyed first; the recorder must let go of it before
    // the engine is torn down. An ASSERT returning early above would skip this.
    RecorderOf(*thing).log = nullptr;
}

}  // namespace
}  // namespace furrow::testing
