/*
 * Checks how an engine owns its services, which objects count as current, and in what order
 * frames, scene changes and shutdown reach them. A probe service, made by the first Module call
 * for it, logs scene hooks, turns the sky at the end of a frame and looks for the build settings
 * as it is destroyed. The tests read that log and the engine's settings afterwards, often with a
 * second engine beside the first to show that nothing is shared. The last test runs a scene
 * manager without an engine, against a host that records its calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/BuildSettings.h"
#include "platform/device/Device.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/Material.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow::testing {
namespace {

// A game service that logs its hooks and, at the end of each frame, turns
// the sky, which the platform shows as an engine setting at its own end of
// frame.
class ProbeService final : public EngineModule {
public:
    explicit ProbeService(Engine& engine) : engine_(engine) {}
    ~ProbeService() override {
        // The settings must be found and still answer: "/links/none" has no value here, so a
        // working lookup gives back the default "kept". The flag is written just for the test that
        // set the pointer.
        const BuildSettings* settings = engine_.FindModule<BuildSettings>();
        if (platformLeftAtEnd) *platformLeftAtEnd = settings && settings->String("/links/none", "kept") == "kept";
    }

    void EndFrame() override {
        ++frames;
        engine_.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", 10.0f * static_cast<float>(frames));
    }
    void SceneUnloading(Scene& scene) override { log->push_back("Probe.Unloading " + scene.name); }
    void SceneLoaded(Scene& scene) override { log->push_back("Probe.Loaded " + scene.name); }

    // The scene hooks write through this pointer unchecked, so a test that activates a scene has
    // to set it first.
    Log* log = nullptr;
    int frames = 0;
    bool* platformLeftAtEnd = nullptr;

private:
    Engine& engine_;
};

template <class... Services>
void ExpectEachProvided(Engine& engine) {
    (
        [&] {
            // FindModule comes first because it does not make a game service that is absent, while
            // Module does. Asked the other way round, the check could not tell a service present
            // from the start from one just made.
            Services* found = engine.FindModule<Services>();
            EXPECT_NE(found, nullptr) << typeid(Services).name();
            EXPECT_EQ(&engine.Module<Services>(), found) << typeid(Services).name();
        }(),
        ...);
}

TEST(EngineServices, EveryEngineHasThePlatformsOwnFromTheStart) {
    Engine engine;
    ExpectEachProvided<BuildSettings, HeldControls, Input, UiEventSystem, Physics, AudioMixer, MaterialLibrary, Device>(
        engine);
    Engine other;
    EXPECT_NE(&other.Module<Physics>(), &engine.Module<Physics>());
}

TEST(EngineServices, AGameServiceIsMadeOnFirstUseOncePerEngine) {
    Engine engine;
    EXPECT_EQ(engine.FindModule<ProbeService>(), nullptr);
    ProbeService& made = engine.Module<ProbeService>();
    EXPECT_EQ(&engine.Module<ProbeService>(), &made);
    EXPECT_EQ(engine.FindModule<ProbeService>(), &made);
    Engine other;
    EXPECT_EQ(other.FindModule<ProbeService>(), nullptr);
}

// A class's current object is the engine's own: one engine's never shows in
// another, and only the current object itself can be forgotten.
TEST(EngineServices, EachEngineKeepsItsOwnCurrentObjects) {
    Engine engine;
    Engine other;
    ProbeService& mine = engine.Module<ProbeService>();
    ProbeService& theirs = other.Module<ProbeService>();
    EXPECT_EQ(engine.Current<ProbeService>(), nullptr);
    engine.SetCurrent(&mine);
    EXPECT_EQ(engine.Current<ProbeService>(), &mine);
    EXPECT_EQ(other.Current<ProbeService>(), nullptr);
    other.SetCurrent(&theirs);
    // Forgetting an object that is not this engine's current one must change nothing, so `mine`
    // stays in place until the end of the test.
    engine.ForgetCurrent(theirs);
    EXPECT_EQ(engine.Current<ProbeService>(), &mine);
    other.ForgetCurrent(theirs);
    EXPECT_EQ(other.Current<ProbeService>(), nullptr);
    EXPECT_EQ(engine.Current<ProbeService>(), &mine);
}

TEST(EngineServices, ASecondServiceOfATypeIsRefused) {
    Engine engine;
    // Built directly, this Input belongs to the test and not to the engine. Providing it must
    // throw and leave the engine's own Input where it was.
    Input another(engine);
    EXPECT_THROW(engine.Provide(another), std::logic_error);
    EXPECT_NE(engine.FindModule<Input>(), &another);
}

TEST(EngineServices, TheGameEndsItsFrameBeforeThePlatform) {
    Engine engine;
    ProbeService& probe = engine.Module<ProbeService>();
    // The probe sets 10 in the first frame and 20 in the second. If the platform ended its frame
    // before the game, the setting would still lack the 10 after the first.
    engine.RunFrame();
    EXPECT_EQ(engine.Settings().skyRotation, 10.0f) << "the sky turned by the game shows in the same frame";
    engine.RunFrame();
    EXPECT_EQ(probe.frames, 2);
    EXPECT_EQ(engine.Settings().skyRotation, 20.0f);
}

TEST(EngineServices, SceneHooksComeAfterTheObjectsStartAndBeforeTheyGo) {
    // Declared before the engine so that it outlives it: the probe and the recorded objects hold
    // on to it and may still write while the engine is destroyed.
    Log log;
    Engine engine;
    engine.Module<ProbeService>().log = &log;
    Connection loaded = engine.Scenes().sceneLoaded.Connect(
        [&](Scene& scene, const std::string& mode) { log.push_back("Signal " + scene.name + " " + mode); });
    std::vector<std::unique_ptr<SceneObject>> first;
    first.push_back(RecordedObject("A", log));
    ActivateScene(engine, std::move(first), "First");
    std::vector<std::unique_ptr<SceneObject>> second;
    second.push_back(RecordedObject("B", log));
    ActivateScene(engine, std::move(second), "Second");
    // On the way in, objects are created and enabled, then the service hook runs, then the signal.
    // On the way out, the hook runs while the objects are still enabled. The first scene is gone
    // entirely before B is created.
    EXPECT_EQ(log, (Log{"A.Created", "A.Enabled", "Probe.Loaded First", "Signal First Single", "Probe.Unloading First",
                        "A.Disabled", "A.Destroyed", "B.Created", "B.Enabled", "Probe.Loaded Second",
                        "Signal Second Single"}));
}

TEST(EngineServices, TheGamesServicesGoWhileThePlatformsAreStillThere) {
    // Lives outside the inner block because the probe writes it while the engine is destroyed.
    // Starting at false, it also fails the test if the probe is not destroyed by then.
    bool platformLeft = false;
    {
        Engine engine;
        engine.Module<ProbeService>().platformLeftAtEnd = &platformLeft;
    }
    EXPECT_TRUE(platformLeft);
}

// Records what the scene manager asks of its host.
class HostLog final : public SceneHost {
public:
    void ReportFault(const std::string& message) override { calls.push_back("fault: " + message); }
    void TearDown(Scene& scene) override { calls.push_back("tear down " + scene.name); }
    void PutInPlace(Scene& scene) override { calls.push_back("put in place " + scene.name); }
    Log calls;
};

std::unique_ptr<Scene> EmptyScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    return scene;
}

TEST(SceneManager, ReachesItsEngineOnlyThroughTheHost) {
    HostLog host;
    AssetCatalog assets;
    SceneManager scenes(host, {}, assets, true);
    EXPECT_FALSE(scenes.LoadScene("Farm"));
    scenes.Activate(EmptyScene("First"));
    scenes.Activate(EmptyScene("Second"));
    scenes.UnloadCurrent();
    // The unknown scene reaches the host as a fault and nothing else. The first activation has no
    // scene to tear down; the second tears down First before it puts Second in place.
    EXPECT_EQ(host.calls, (Log{"fault: scene \"Farm\" is not in the build's scene list; known scenes: none",
                               "put in place First", "tear down First", "put in place Second", "tear down Second"}));
    EXPECT_EQ(scenes.Current(), nullptr);
}

}  // namespace
}  // namespace furrow::testing
