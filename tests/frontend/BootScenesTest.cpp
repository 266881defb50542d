/*
 * Runs small projects, built from JSON scene text, through an engine and checks what the start-up
 * scenes and the Tweaks component leave behind. A test makes a Boot, puts store or device values
 * in place, asks for a scene and then runs frames; the order matters, because the scene's
 * components act during those frames. Waits are counted on the engine's virtual clock, so seven
 * seconds cost only the frames they contain. The case structs hold the rows of the parameterised
 * suites, inputs and expected results side by side.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../platform/TempProject.h"
#include "frontend/BootScenes.h"
#include "frontend/Tweaks.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "progression/SavedKeys.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

constexpr const char* kEmpty = R"({"objects": []})";
constexpr const char* kTweaks = R"({"objects": [{"name": "Tweaks", "components": [{"class": "Tweaks"}]}]})";

using SceneList = std::vector<std::pair<std::string, std::string>>;

// A project whose scenes are given by name, in build order, and an engine
// on it with a 60 Hz virtual clock.
struct Boot {
    // Declared before the engine so that it is destroyed after it: the engine is given this
    // project's directory.
    TempProject project;
    std::unique_ptr<Engine> engine;

    explicit Boot(const SceneList& scenes) {
        project.Scenes(scenes);
        engine = std::make_unique<Engine>(EngineOptions{project.Dir(), {}, 1, true});
        engine->SetClock(std::make_unique<VirtualClock>(60));
        // Loading by build index needs this list, so it is read before a test can ask for a scene.
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(engine->Scenes().ReadBuildList());
    }
    // Gives an empty name when no scene is current, so a comparison fails with a readable message
    // instead of following a null pointer.
    std::string Current() const {
        Scene* scene = engine->Scenes().Current();
        return scene ? scene->name : "";
    }
    void Seconds(double seconds) {
        // Frame times are sums of rounded 1/60 steps. The nanosecond taken off keeps a sum that
        // lands just under the target from costing one more frame: 0.1 seconds is 6 frames, not 7.
        double until = engine->GetTime().time + seconds - 1e-9;
        while (engine->GetTime().time < until) engine->RunFrame();
    }
    // rfind with position 0 can match only at the start of a line, so this counts the lines that
    // begin with the prefix.
    long SceneLoadedLines() const {
        const auto& lines = engine->LogLines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("OnSceneLoaded: ", 0) == 0; });
    }
};

// The class name doubles as the object's name and is pasted in unescaped, so it must hold no
// quotes or backslashes.
std::string OneComponent(const std::string& className) {
    return R"({"objects": [{"name": ")" + className + R"(", "components": [{"class": ")" + className + R"("}]}]})";
}

TEST(SceneLoad, OpensBuildIndexOneBeforeItsFirstFrameIsOver) {
    Boot boot({{"First", OneComponent("SceneLoad")}, {"Front", kEmpty}});
    boot.engine->Scenes().LoadScene(0);
    // First has build index 0 and Front index 1. The first frame still ends in First, and the load
    // its component asked for shows after the second.
    boot.engine->RunFrame();
    EXPECT_EQ(boot.Current(), "First");
    boot.engine->RunFrame();
    EXPECT_EQ(boot.Current(), "Front");
}

// Both front scenes end on the menu after their wait, the loading scene
// even when entered paused, and only the loading scene asks for the
// profile panel again.
struct FrontCase {
    const char* name;
    const char* component;
    // Time scale set before the scene is loaded; 0 enters it paused.
    float entrySpeed;
    double seconds;
    // Value of the ProfilePanel key once the menu is open: 1 is what the test wrote, 0 means the
    // scene cleared it.
    int32_t profilePanelAfter;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of the struct's raw bytes.
void PrintTo(const FrontCase& c, std::ostream* out) { *out << c.name; }

class FrontScene : public ::testing::TestWithParam<FrontCase> {};

TEST_P(FrontScene, EndsOnTheMainMenu) {
    const FrontCase& c = GetParam();
    Boot boot({{"Front", OneComponent(c.component)}, {"MainMenu", kEmpty}});
    // Starting from 1 lets a key that was left alone be told from one that was set to 0.
    Write(boot.engine->Store(), keys::ProfilePanel, 1);
    boot.engine->SetTimeScale(c.entrySpeed);
    boot.engine->Scenes().LoadScene("Front");
    boot.engine->RunFrame();
    // The two checks close in on the wait from both sides. For 7 seconds they look at about 6.95,
    // still in Front, and at 7.05, on the menu.
    boot.Seconds(c.seconds - 0.05);
    EXPECT_EQ(boot.Current(), "Front");
    EXPECT_EQ(Read(boot.engine->Store(), keys::ProfilePanel), 1);
    boot.Seconds(0.1);
    EXPECT_EQ(boot.Current(), "MainMenu");
    EXPECT_EQ(Read(boot.engine->Store(), keys::ProfilePanel), c.profilePanelAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontScene,
                         ::testing::Values(FrontCase{"Splash", "SplashScreenManager", 1, 1, 1},
                                           FrontCase{"Loading", "LoadScene", 1, 7, 0},
                                           FrontCase{"LoadingEnteredPaused", "LoadScene", 0, 7, 0}),
                         CaseName());

struct DeviceCase {
    const char* name;
    int32_t memory;
    bool mobile;
    // Expected target with a 75 Hz screen; -1 in the rows with 3072 megabytes or less.
    int32_t frameRate;
    int32_t vSync;
};
void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

class TweaksDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(TweaksDevice, EveryLoadSetsFrameRateSleepAndVSync) {
    const DeviceCase& c = GetParam();
    Boot boot({{"First", kTweaks}, {"Second", kEmpty}});
    Device& device = boot.engine->Module<Device>();
    // Memory, screen rate and platform are set before the load, since the component works from
    // them when a scene loads.
    device.SetSystemMemoryMegabytes(c.memory);
    device.SetScreenRefreshRate(75);
    device.SetMobilePlatform(c.mobile);
    boot.engine->Scenes().LoadScene("First");
    boot.engine->RunFrame();
    EXPECT_EQ(device.TargetFrameRate(), c.frameRate);
    EXPECT_EQ(device.SleepTimeout(), Device::kNeverSleep);
    EXPECT_EQ(device.VSyncCount(), c.vSync);
    EXPECT_EQ(Tweaks::Instance(*boot.engine)->SystemMemorySize(), c.memory);

    // A change of screen rate takes effect at the next load.
    device.SetScreenRefreshRate(120);
    // Second has no objects of its own, so only a Tweaks object that outlived First can bring the
    // target from 75 to 120. The low memory rows stay at -1.
    boot.engine->Scenes().LoadScene("Second");
    boot.engine->RunFrame();
    EXPECT_EQ(device.TargetFrameRate(), c.frameRate == -1 ? -1 : 120);
}

// The first two rows stand on either side of the memory limit: 3072 gives -1 and 3073 gives the
// screen's 75. The platform decides only the vSync count, 1 off mobile and 0 on it.
INSTANTIATE_TEST_SUITE_P(Cases, TweaksDevice,
                         ::testing::Values(DeviceCase{"AtTheLowMemoryLine", 3072, false, -1, 1},
                                           DeviceCase{"OneMegabyteAbove", 3073, false, 75, 1},
                                           DeviceCase{"LowMemoryPhone", 2048, true, -1, 0},
                                           DeviceCase{"Phone", 8192, true, 75, 0}),
                         CaseName());

TEST(Tweaks, ASecondCopyRemovesItselfAndEachLoadIsLoggedOnce) {
    Boot boot({{"First", kTweaks}, {"Again", kTweaks}});
    boot.engine->Scenes().LoadScene("First");
    boot.engine->RunFrame();
    Tweaks* first = Tweaks::Instance(*boot.engine);
    ASSERT_NE(first, nullptr);
    boot.engine->Scenes().LoadScene("Again");
    // Asked for twice before a frame runs, Again is loaded once. With First and the later Again
    // that makes the three logged loads expected below.
    boot.engine->Scenes().LoadScene("Again");
    boot.engine->RunFrame();
    boot.engine->Scenes().LoadScene("Again");
    boot.engine->RunFrame();

    EXPECT_EQ(Tweaks::Instance(*boot.engine), first);
    long copies = 0;
    // The comparison adds 0 or 1 for each root, and the search covers children, so a copy further
    // down a root is counted too.
    for (SceneObject* root : boot.engine->LoadedRoots()) copies += root->GetComponentInChildren<Tweaks>() != nullptr;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(boot.SceneLoadedLines(), 3);
    const auto& lines = boot.engine->LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnSceneLoaded: Again"), lines.end());
    // std::find compares whole lines, so the load mode has to be logged on a line of its own.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Single"), lines.end());
}

TEST(Tweaks, OnlyADebugObjectTouchesTheLoggerSwitch) {
    for (bool debug : {false, true}) {
        Boot boot({{"First", R"({"objects": [{"name": "Tweaks", "components": [{"class": "Tweaks", "debug": )" +
                                  std::string(debug ? "true" : "false") + "}]}]}"}});
        // Switched off beforehand, so a logger found on afterwards was turned on by the component.
        // The load line follows the switch: none while it is off, one when debug turns it on.
        boot.engine->Module<Device>().SetLoggerEnabled(false);
        boot.engine->Scenes().LoadScene("First");
        boot.engine->RunFrame();
        EXPECT_EQ(boot.engine->Module<Device>().LoggerEnabled(), debug) << "debug " << debug;
        EXPECT_EQ(boot.SceneLoadedLines(), debug ? 1 : 0) << "debug " << debug;
    }
}

TEST(Tweaks, WithoutAnObjectThereIsNoInstanceAndNoAdjustment) {
    Boot boot(SceneList{{"First", kEmpty}});
    boot.engine->Scenes().LoadScene("First");
    boot.engine->RunFrame();
    EXPECT_EQ(Tweaks::Instance(*boot.engine), nullptr);
    // Without the component the sleep setting stays the system's, which shows that the never-sleep
    // value in the device test comes from Tweaks.
    EXPECT_EQ(boot.engine->Module<Device>().SleepTimeout(), Device::kSystemSleepSetting);
    EXPECT_EQ(boot.SceneLoadedLines(), 0);
}

}  // namespace
}  // namespace furrow::testing
