/*
 * Starts small driving scenes from JSON text and checks which tractor, level and steering controls
 * the start-up picks from the saved keys, and what it writes back. The scene goes through the real
 * scene reader, so broken references come back as faults just as they do for a full scene. Saved
 * values are written before the scene is activated, because the choice is made by the time the
 * first frame has run. The sound service is tested the same way, with two scenes that each carry a
 * copy of it.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../platform/TempProject.h"
#include "frontend/SoundManager.h"
#include "gameplay/ActivityManager.h"
#include "platform/audio/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "progression/LoadingPercent.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// A driving scene cut down to what the start-up reads: `cargo` cargo levels,
// `cultivation` cultivation levels, six tractors with their level props and
// (unless `drivable` is false) their controllers, opponents and a harvester.
std::string SmallDrivingScene(int cargo, int cultivation, bool drivable = true) {
    // Objects refer to each other by path, so each list of objects has a list of paths built in
    // the same order. Index i must mean the same level in both: levels[2] is named L2 and
    // levelPaths[2] is "Cargo/L2".
    Json levels = Json::array(), fields = Json::array(), tractors = Json::array(), props = Json::array();
    Json levelPaths = Json::array(), fieldPaths = Json::array(), tractorPaths = Json::array();
    for (int i = 0; i < cargo; ++i) {
        // Levels, props and tractors are written inactive, so the ones found active later were
        // switched on by the start-up.
        levels.push_back({{"name", "L" + std::to_string(i)}, {"active", false}});
        levelPaths.push_back("Cargo/L" + std::to_string(i));
        props.push_back({{"name", "P" + std::to_string(i)}, {"active", false}});
    }
    for (int i = 0; i < cultivation; ++i) {
        fields.push_back({{"name", "F" + std::to_string(i)}, {"active", false}});
        fieldPaths.push_back("Cultivation/F" + std::to_string(i));
    }
    // These six are patterns. Their name and prop paths are replaced below, once the root they
    // stand under is known: "T/Props/P0" becomes "Tractors/T0/Props/P0".
    for (int i = 0; i < 6; ++i) {
        Json propPaths = Json::array();
        for (int p = 0; p < cargo; ++p) propPaths.push_back("T/Props/P" + std::to_string(p));
        // The braces carry meaning to the JSON library: a list of name and value pairs becomes an
        // object, and one more pair of braces around it makes an array holding that object, which
        // components and children need.
        Json tractor = {{"name", "T"}, {"active", false},
                        {"components", {{{"class", "Equipments"}, {"LevelsProps", propPaths}}}},
                        {"children", {{{"name", "Props"}, {"children", props}}}}};
        tractors.push_back(std::move(tractor));
    }
    // Tractor prefab-like copies need their own names at the top level.
    Json roots = Json::array();
    // The controller must stay the first root. Later lines fill in its references through
    // roots[0], and the expected fault texts name it as /objects/0/components/0.
    roots.push_back({{"name", "Controller"},
                     {"components",
                      {{{"class", "ActivityManager"}, {"Levels", levelPaths}, {"LevelsCultivation", fieldPaths},
                        {"CargoLevels", "Cargo"}, {"CultivationLevels", "Cultivation"}}}}});
    roots.push_back({{"name", "Cargo"}, {"children", levels}});
    roots.push_back({{"name", "Cultivation"}, {"children", fields}});
    Json tractorRoots = Json::array();
    for (int i = 0; i < 6; ++i) {
        // A copy, so the new name and paths do not reach back into the pattern.
        Json tractor = tractors[i];
        std::string name = "T" + std::to_string(i);
        tractor["name"] = name;
        Json propPaths = Json::array();
        for (int p = 0; p < cargo; ++p) propPaths.push_back("Tractors/" + name + "/Props/P" + std::to_string(p));
        tractor["components"][0]["LevelsProps"] = propPaths;
        tractorRoots.push_back(tractor);
        tractorPaths.push_back("Tractors/" + name);
    }
    if (drivable) {
        // An array of two components, appended one by one to each tractor and used whole for the
        // harvester.
        Json vehicle = {{{"class", "Rigidbody"}, {"isKinematic", true}}, {{"class", "VehicleController"}}};
        for (auto& tractor : tractorRoots) {
            for (const auto& component : vehicle) tractor["components"].push_back(component);
        }
        // One opponent for each of the six tractors, since a different number is a fault of its
        // own.
        Json opponents = Json::array(), opponentPaths = Json::array();
        for (int i = 0; i < 6; ++i) {
            opponents.push_back({{"name", "O" + std::to_string(i)}, {"active", false}});
            opponentPaths.push_back("Opponents/O" + std::to_string(i));
        }
        roots.push_back({{"name", "Opponents"}, {"children", opponents}});
        roots.push_back({{"name", "Harvester"}, {"active", false}, {"components", vehicle}});
        roots[0]["components"][0]["OponnentTractor"] = opponentPaths;
        roots[0]["components"][0]["Harvester"] = "Harvester";
    }
    roots.push_back({{"name", "Tractors"}, {"children", tractorRoots}});
    // Set whether or not the tractors can be driven, so that the undrivable scene is faulted for
    // its tractors and not for an empty list.
    roots[0]["components"][0]["TruckPlayer"] = tractorPaths;
    return Json{{"objects", roots}}.dump();
}

// A loaded scene with its own project folder, engine and store. The folder is declared before the
// engine, so it is made first and removed last, after the engine is gone.
struct DrivingScene {
    TempProject project;
    Engine engine;
    ActivityManager* manager = nullptr;

    DrivingScene(int cargo, int cultivation, const std::function<void(SaveStore&)>& store, uint32_t seed = 1)
        : DrivingScene(SmallDrivingScene(cargo, cultivation), store, seed) {}
    DrivingScene(const std::string& sceneText, const std::function<void(SaveStore&)>& store, uint32_t seed = 1)
        : engine(EngineOptions{{}, {}, seed, true}) {
        // The saved values have to be in the store before the scene is activated and the frame
        // runs; written later, they would miss the start-up's choice.
        store(engine.Store());
        SceneLoadResult result =
            ReadSceneFile(project.Write("scenes/Drive.json", sceneText), project.Dir(), engine.Assets());
        // EXPECT and not ASSERT, because ASSERT returns from the function it stands in and a
        // constructor does not allow that.
        EXPECT_TRUE(result.faults.empty()) << (result.faults.empty() ? "" : result.faults[0]);
        engine.Scenes().Activate(std::move(result.scene));
        // The controller is looked up after one frame, when the start-up has run and the choices
        // can be read.
        engine.RunFrame();
        manager = ActivityManager::Instance(engine);
    }
    // The root must exist: the pointer is dereferenced without a check.
    SceneObject& Root(const std::string& name) { return *engine.Scenes().Current()->FindRoot(name); }
    // The index of the one active child of a root, or -1.
    int ActiveChild(const std::string& root, const std::string& inside = "") {
        // With `inside` given, the children of that child are searched instead of the root's own.
        SceneObject* parent = &Root(root);
        if (!inside.empty()) parent = parent->FindChild(inside);
        int found = -1;
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->Child(i).ActiveSelf()) {
                // A second active child is recorded as a failure, but the search goes on and the
                // last one found is returned.
                EXPECT_EQ(found, -1) << "two active children under " << root;
                found = static_cast<int>(i);
            }
        }
        return found;
    }
};

TEST(DrivingSceneStart, LoadingPercentRoundsHalvesToEven) {
    struct Case {
        float progress;
        const char* text;
    };
    // The expected texts fit progress divided by 0.9 and held between 0 and 100. So 0.45 is 50%,
    // and 1 would be 111% but shows 100%. The halves go to the even number: 0.1125 gives 12.5 and
    // shows 12%, while 0.1215 gives 13.5 and shows 14%.
    for (Case c : {Case{0, "0%"}, Case{0.45f, "50%"}, Case{0.1125f, "12%"}, Case{0.5f, "56%"}, Case{0.9f, "100%"},
                   Case{1, "100%"}, Case{-0.2f, "0%"}, Case{0.1215f, "14%"}}) {
        EXPECT_EQ(LoadingPercentText(c.progress), c.text) << c.progress;
    }
}

TEST(DrivingSceneStart, PassedLastLevelPlaysARandomEarlierOne) {
    for (int count : {1, 2, 5}) {
        // Thirty seeds for each count, so that the range is checked over many draws and not on one
        // lucky number.
        for (uint32_t seed = 0; seed < 30; ++seed) {
            // Levels count from 0, so a stored value equal to the count is one past the last
            // level, as it is once the last has been passed.
            DrivingScene scene(count, 3, [&](SaveStore& s) { Write(s, keys::Levels, count); }, seed);
            int active = scene.ActiveChild("Cargo");
            int stored = Read(scene.engine.Store(), keys::Levels);
            EXPECT_GE(active, 0);
            // Five levels allow 0 to 3 and two levels allow only 0. With one level, count - 2 is
            // -1 and the bound is raised to 0, so that level plays again.
            EXPECT_LE(active, std::max(0, count - 2)) << "the last level is never drawn";
            EXPECT_EQ(stored, active) << "the key says which level plays";
            EXPECT_EQ(scene.manager->Setup().cargo.randomSelected, active);
            EXPECT_EQ(scene.manager->Setup().cargo.random, active);
            // The drawn level replaces the key, but `selected` keeps the value that was stored at
            // the start.
            EXPECT_EQ(scene.manager->Setup().cargo.selected, count);
            // The first tractor's Props group. Its children stand in level order, so the prop with
            // the level's index has to be on.
            SceneObject& props = scene.Root("Tractors").Child(0).Child(0);
            EXPECT_TRUE(props.Child(active).ActiveSelf());
        }
    }
}

TEST(DrivingSceneStart, StoredChoicesOutsideTheListsPlayTheNearestOne) {
    struct Case {
        const char* name;
        IntKey key;
        int32_t stored;
        int expectedTractor, expectedCargo, expectedField;
        int32_t storedAfter;
    };
    // With six tractors, five cargo levels and eight cultivation levels, the highest indexes are
    // 5, 4 and 7. A level key is corrected in the store, so cargo 9 becomes 4, while the tractor
    // key keeps its 9 although tractor 5 is used. A cargo value of exactly 5 is not in this table,
    // since it leads to the random draw tested above.
    const Case cases[] = {
        {"tractor beyond the garage", keys::SelectedCharacterPlayer, 9, 5, 0, 0, 9},
        {"negative tractor", keys::SelectedCharacterPlayer, -3, 0, 0, 0, -3},
        {"cargo level beyond the list", keys::Levels, 9, 0, 4, 0, 4},
        {"negative cargo level", keys::Levels, -2, 0, 0, 0, 0},
        {"cultivation level beyond the list", keys::LevelsCultivation, 12, 0, 0, 7, 7},
    };
    for (const Case& c : cases) {
        // One key is written per case, so the other two choices are expected at index 0.
        DrivingScene scene(5, 8, [&](SaveStore& s) { Write(s, c.key, c.stored); });
        EXPECT_EQ(scene.ActiveChild("Tractors"), c.expectedTractor) << c.name;
        EXPECT_EQ(scene.ActiveChild("Cargo"), c.expectedCargo) << c.name;
        EXPECT_EQ(scene.ActiveChild("Cultivation"), c.expectedField) << c.name;
        EXPECT_EQ(Read(scene.engine.Store(), c.key), c.storedAfter) << c.name;
    }
}

// Nothing to choose from: no level plays, the stored choices stay as they
// were, and the scene goes on past the contest's set-up half a second in.
TEST(DrivingSceneStart, EmptyLevelListsStartWithoutALevel) {
    DrivingScene scene(0, 0, [](SaveStore& s) {
        Write(s, keys::Levels, 3);
        Write(s, keys::LevelsCultivation, 2);
    });
    ASSERT_NE(scene.manager, nullptr);
    EXPECT_EQ(scene.ActiveChild("Tractors"), 0);
    for (int i = 0; i < 60; ++i) scene.engine.RunFrame();
    EXPECT_EQ(scene.Root("Cargo").ChildCount(), 0u);
    // With no list to fit them into, the stored numbers are taken as they are and the keys are not
    // rewritten.
    EXPECT_EQ(scene.manager->Setup().cargo.selected, 3);
    EXPECT_EQ(scene.manager->Setup().cultivation.selected, 2);
    EXPECT_EQ(Read(scene.engine.Store(), keys::Levels), 3);
    EXPECT_EQ(Read(scene.engine.Store(), keys::LevelsCultivation), 2);
    EXPECT_EQ(scene.ActiveChild("Tractors"), 0);
    EXPECT_EQ(ActivityManager::Instance(scene.engine), scene.manager);
}

TEST(DrivingSceneStart, TwoEnginesEachKeepTheirOwnController) {
    auto store = [](SaveStore& s) { Write(s, keys::LevelMode, 0); };
    DrivingScene first(0, 0, store);
    // Held by pointer so that it can be destroyed while the first scene still runs.
    auto second = std::make_unique<DrivingScene>(0, 0, store);
    ASSERT_NE(first.manager, nullptr);
    ASSERT_NE(second->manager, nullptr);
    EXPECT_NE(first.manager, second->manager);
    EXPECT_EQ(ActivityManager::Instance(first.engine), first.manager);
    EXPECT_EQ(ActivityManager::Instance(second->engine), second->manager);
    second.reset();
    // Taking down one engine must not clear the other's controller, as it would if both shared one
    // global instance.
    EXPECT_EQ(ActivityManager::Instance(first.engine), first.manager);
}

TEST(DrivingSceneStart, SceneWithoutDrivableTractorsOrHarvesterIsAFault) {
    TempProject project;
    Engine engine;
    SceneLoadResult result =
        ReadSceneFile(project.Write("scenes/Drive.json", SmallDrivingScene(2, 2, false)), project.Dir(), engine.Assets());
    ASSERT_EQ(result.scene, nullptr);
    // Six faults for tractors 0 to 5, then one for the opponents at index 6 and one for the
    // harvester at index 7. The reader gathers them all instead of stopping at the first, and
    // gives back no scene.
    ASSERT_EQ(result.faults.size(), 8u);
    EXPECT_EQ(result.faults[0],
              "scenes/Drive.json: /objects/0/components/0: TruckPlayer[0] has no VehicleController");
    EXPECT_EQ(result.faults[6],
              "scenes/Drive.json: /objects/0/components/0: OponnentTractor needs one opponent for each tractor of TruckPlayer");
    EXPECT_EQ(result.faults[7],
              "scenes/Drive.json: /objects/0/components/0: Harvester is not set: the scene needs the harvester's "
              "VehicleController");
}

// The small driving scene with a driving canvas that starts in `sceneMode`,
// a group of controls for each mode and the pedals beside them.
std::string SceneWithDrivingCanvas(int sceneMode) {
    // The finished text is parsed again so that the canvas can be added without another parameter
    // on the scene builder.
    Json scene = Json::parse(SmallDrivingScene(1, 1));
    Json groups = Json::array();
    for (const char* group : {"TouchSteer", "Tilt", "Wheel", "Stick", "Pedals"}) groups.push_back({{"name", group}});
    // The canvas starts inactive, so its mode can be read before its controls are shown. Pedals is
    // a child that no control field names, which makes it the group that must not change with the
    // mode.
    scene["objects"].push_back({{"name", "VehicleCanvas"},
                                {"active", false},
                                {"components",
                                 {{{"class", "DrivingCanvas"},
                                   {"controlMode", sceneMode},
                                   {"touchControls", "VehicleCanvas/TouchSteer"},
                                   {"tiltControls", "VehicleCanvas/Tilt"},
                                   {"steeringWheelControls", "VehicleCanvas/Wheel"},
                                   {"joystickControls", "VehicleCanvas/Stick"}}}},
                                {"children", groups}});
    scene["objects"][0]["components"][0]["VehicleCanvas"] = "VehicleCanvas";
    return scene.dump();
}

TEST(DrivingSceneStart, DrivingCanvasTakesTheControlChosenInTheSettings) {
    struct Case {
        int32_t stored;
        int sceneMode;
        int32_t mode;
        const char* shown;  // the one group of controls shown once the canvas is on
        bool fault;
    };
    // The saved numbers are not the canvas's own: saved 1 is the steering wheel, which the canvas
    // counts as 2, and saved 2 is tilt. An unknown saved number keeps the scene's mode and is
    // reported, so -1 with scene mode 2 stays on the wheel. In the first three cases the scene
    // starts in a different mode, so the result has to come from the store.
    for (Case c : {Case{0, 3, DrivingCanvas::kTouchButtons, "TouchSteer", false},
                   Case{1, 0, DrivingCanvas::kSteeringWheel, "Wheel", false},
                   Case{2, 0, DrivingCanvas::kTilt, "Tilt", false},
                   Case{3, 3, DrivingCanvas::kJoystick, "Stick", true},
                   Case{-1, 2, DrivingCanvas::kSteeringWheel, "Wheel", true}}) {
        SCOPED_TRACE("stored Control " + std::to_string(c.stored));
        DrivingScene scene(SceneWithDrivingCanvas(c.sceneMode), [&](SaveStore& s) { Write(s, keys::Control, c.stored); });
        SceneObject& canvasObject = scene.Root("VehicleCanvas");
        auto* canvas = canvasObject.GetComponent<DrivingCanvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->ControlMode(), c.mode);
        // The mode is already settled while the canvas is off; switching it on is what the visible
        // groups are checked after.
        canvasObject.SetActive(true);
        for (const char* group : {"TouchSteer", "Tilt", "Wheel", "Stick"}) {
            EXPECT_EQ(canvasObject.FindChild(group)->ActiveSelf(), std::string(group) == c.shown) << group;
        }
        EXPECT_TRUE(canvasObject.FindChild("Pedals")->ActiveInScene());
        // Looked up by its text, so that a fault about something else does not count as this one.
        bool faulted = std::any_of(scene.engine.Faults().begin(), scene.engine.Faults().end(), [](const std::string& f) {
            return f.find("saved key \"Control\"") != std::string::npos;
        });
        EXPECT_EQ(faulted, c.fault);
    }
}

// The sound service: volumes from the store, one instance across loads.
struct SoundScenes {
    TempProject project;
    std::unique_ptr<Engine> engine;

    // The order matters: the scene files are written before the engine is made on their folder,
    // and the saved volumes are stored before the scene with the service is loaded.
    explicit SoundScenes(const std::function<void(SaveStore&)>& store) {
        const char* scene = R"({"objects": [{"name": "Sound",
            "components": [{"class": "SoundManager", "SFXSource": "Sound/SFX", "MusicSource": "Sound/Music"}],
            "children": [{"name": "SFX", "components": [{"class": "AudioSource", "clip": "Click", "volume": 0.35}]},
                         {"name": "Music", "components": [{"class": "AudioSource", "clip": "MenuMusic", "loop": true,
                                                           "playOnAwake": true, "volume": 0.45}]}]}]})";
        // The same content under two names, so that loading the second scene brings in a second
        // copy of the service.
        project.Scenes({{"Menu", scene}, {"Other", scene}});
        engine = std::make_unique<Engine>(EngineOptions{project.Dir(), {}, 1, true});
        LoadAssets(*engine);
        store(engine->Store());
        engine->Scenes().ReadBuildList();
        engine->Scenes().LoadScene("Menu");
        engine->RunFrame();
    }
    // Dereferenced without a check, so a service must be running by the time this is called.
    SoundManager& Service() { return *SoundManager::Instance(*engine); }
};

// The scene's sources start at 0.35 and 0.45, so a flag the service does
// not know is seen to leave them alone.
TEST(SoundService, AppliesTheSavedVolumes) {
    struct Case {
        int32_t checkSfx;
        float sfx;
        int32_t checkMusic;
        float music;
        float expectedSfx, expectedMusic;
    };
    // Flag 0 gives full volume whatever the slider says, flag 1 takes the slider's value, even 0,
    // and another flag changes nothing. The two sources are judged apart: in the last case effects
    // keep the scene's 0.35 while music takes 0.2.
    for (Case c : {Case{0, 0.3f, 0, 0.2f, 1, 1}, Case{1, 0.3f, 1, 0, 0.3f, 0}, Case{1, 0.25f, 0, 0.7f, 0.25f, 1},
                   Case{2, 0.3f, 7, 0.2f, 0.35f, 0.45f}, Case{-1, 0.3f, 1, 0.2f, 0.35f, 0.2f}}) {
        SoundScenes scenes([&](SaveStore& s) {
            Write(s, keys::CheckSFX, c.checkSfx);
            Write(s, keys::SFXSlider, c.sfx);
            Write(s, keys::CheckMusic, c.checkMusic);
            Write(s, keys::MusicSlider, c.music);
        });
        EXPECT_FLOAT_EQ(scenes.Service().SFXSource->Volume(), c.expectedSfx);
        EXPECT_FLOAT_EQ(scenes.Service().MusicSource->Volume(), c.expectedMusic);
    }
}

TEST(SoundService, LaterCopiesRemoveThemselvesAndTheMusicGoesOn) {
    SoundScenes scenes([](SaveStore&) {});
    SoundManager* first = &scenes.Service();
    ASSERT_TRUE(first->MusicSource->IsPlaying());
    // Lets the music run for a while, so that a restart would show as a playback time that fell
    // back.
    for (int i = 0; i < 30; ++i) scenes.engine->RunFrame();
    double playedBefore = first->MusicSource->PlaybackTime();
    uint64_t startsBefore = first->MusicSource->PlayCount();
    // 0.4 differs from both the scene's 0.45 and the 0.9 saved below, so a volume applied by the
    // second copy could not go unnoticed.
    first->MusicSource->SetVolume(0.4f);
    Write(scenes.engine->Store(), keys::CheckMusic, 1);
    Write(scenes.engine->Store(), keys::MusicSlider, 0.9f);
    scenes.engine->Scenes().LoadScene("Other");
    scenes.engine->RunFrame();
    scenes.engine->RunFrame();
    // The same address means the first service itself lived through the load and was not replaced
    // by an equal one.
    EXPECT_EQ(&scenes.Service(), first);
    EXPECT_TRUE(first->MusicSource->IsPlaying());
    EXPECT_EQ(first->MusicSource->PlayCount(), startsBefore) << "the music was not restarted";
    EXPECT_GT(first->MusicSource->PlaybackTime(), playedBefore);
    EXPECT_FLOAT_EQ(first->MusicSource->Volume(), 0.4f) << "the copy's volumes stay with the copy";
    int services = 0;
    // Counts the loaded roots that hold a service, adding 1 for each true comparison. The copy
    // that came with the second scene must be gone by now.
    for (SceneObject* root : scenes.engine->LoadedRoots()) services += root->GetComponentInChildren<SoundManager>() != nullptr;
    EXPECT_EQ(services, 1);
}

}  // namespace
}  // namespace furrow::testing
