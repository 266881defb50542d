#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "../platform/TempProject.h"
#include "OffscreenWindow.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "app/setup/GameSetup.h"
#include "app/desktop/Settings.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "app/window/render/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/input/HeldControls.h"
#include "platform/input/Input.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// The game's tractor, as its prefab builds it, on the ground beside a strip
// of field patches, drawn in an offscreen window by a camera the test places.
class WindowTractorTest : public OffscreenWindowTest {
protected:
    WindowTractorTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (IsSkipped()) return;
        engine_.SetClock(std::make_unique<VirtualClock>(50));
        PrepareGame(engine_);
        engine_.Module<AdService>().AnswerConsent(true);
        SceneLoadResult result =
            ReadSceneFile(FURROW_TEST_DIR "/window/fixtures/tractor-yard.json", FURROW_SOURCE_DIR, engine_.Assets());
        ASSERT_TRUE(result.scene) << (result.faults.empty() ? "" : result.faults[0]);
        tractor_ = result.scene->FindRoot("Tractor");
        SceneObject& camera = *result.scene->roots.emplace_back(std::make_unique<SceneObject>("Test Camera"));
        camera.AddComponent<Camera>();
        camera_ = &camera.GetTransform();
        engine_.Scenes().Activate(std::move(result.scene));
        StartGame(engine_);
        Frames(60);  // settled on its springs
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.RunFrame();
    }

    // Where a world point is drawn, in pixels from the bottom left.
    Vector2 OnScreen(Vector3 world) const {
        Matrix4 m = PerspectiveMatrix(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) *
                    ViewMatrix(camera_->Position(), camera_->Rotation());
        const float* a = m.m;
        float x = a[0] * world.x + a[4] * world.y + a[8] * world.z + a[12];
        float y = a[1] * world.x + a[5] * world.y + a[9] * world.z + a[13];
        float w = a[3] * world.x + a[7] * world.y + a[11] * world.z + a[15];
        return {(x / w * 0.5f + 0.5f) * kWidth, (y / w * 0.5f + 0.5f) * kHeight};
    }

    void LookFrom(Vector3 position, Vector3 eulerDegrees) {
        camera_->SetPosition(position);
        camera_->SetRotation(Quaternion::Euler(eulerDegrees));
    }

    Engine engine_{EngineOptions{FURROW_SOURCE_DIR, {}, 5489u, false}};
    SceneObject* tractor_ = nullptr;
    Transform* camera_ = nullptr;
};

TEST_F(WindowTractorTest, AWorkedPatchIsDrawnApartFromItsUnworkedNeighbour) {
    SceneObject& patches = *engine_.Scenes().Current()->FindRoot("Patches");
    LookFrom({0, 12, 4}, {75, 0, 0});
    // A frame of the field as laid out first: the window keeps what it drew
    // of a field and must see the patch change.
    Drawn();
    // Worked as the plough works a patch: its worked look shown, its first hidden.
    SceneObject& worked = patches.Child(5);
    worked.Child(1).SetActive(true);
    worked.Child(0).SetActive(false);
    Picture picture = Drawn();
    Rgb ploughed = picture.At(OnScreen(worked.GetTransform().Position()));
    Rgb unworked = picture.At(OnScreen(patches.Child(6).GetTransform().Position()));
    EXPECT_GT(unworked.Brightness(), ploughed.Brightness() + 60);
    // Both are earth, not the grass around them.
    EXPECT_GT(ploughed.r, ploughed.g);
    EXPECT_GT(unworked.r, unworked.b);
}

TEST_F(WindowTractorTest, TheTractorCastsAShadowOnTheGround) {
    // The sun stands high to +x and -z, so the cab's shadow falls to -x, +z.
    LookFrom({0, 16, 0}, {90, 0, 0});
    Picture picture = Drawn();
    Rgb shaded = picture.At(OnScreen({-1.6f, 0, 0.4f}));
    Rgb sunny = picture.At(OnScreen({2.4f, 0, 0.4f}));
    EXPECT_LT(shaded.Brightness() * 10, sunny.Brightness() * 8) << "shaded " << shaded.Brightness() << ", sunny "
                                                                  << sunny.Brightness();
}

TEST_F(WindowTractorTest, TheSkyTurnsWithItsRotation) {
    LookFrom({0, 2, 0}, {-25, 30, 0});
    auto skyPixelsChanged = [&](float rotation) {
        Picture before = Drawn();
        engine_.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", rotation);
        engine_.RunFrame();
        EXPECT_EQ(engine_.Settings().skyRotation, rotation);
        Picture after = Drawn();
        int changed = 0;
        for (int y = kHeight / 2; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Vector2 at{static_cast<float>(x), static_cast<float>(y)};
                changed += std::abs(before.At(at).Brightness() - after.At(at).Brightness()) > 12;
            }
        }
        return static_cast<float>(changed) / (kWidth * kHeight / 2);
    };
    // The clouds drift past as the sky turns; the sky's colours stay.
    EXPECT_GT(skyPixelsChanged(120), 0.1f);
    EXPECT_EQ(skyPixelsChanged(120), 0);
}

TEST_F(WindowTractorTest, WheelsTurnWhileItDrives) {
    // Seen from its right side by a camera riding along, so only what turns changes.
    engine_.Module<HeldControls>().script = {1, 0, 0};
    Frames(50);
    SceneObject& rearRight = tractor_->Child(1).Child(3);
    auto region = [&](SceneObject& object, float radius) {
        Vector3 hub = object.GetTransform().Position();
        Vector3 side = camera_->Rotation() * Vector3::Right() * radius, up = Vector3::Up() * radius;
        return std::pair{OnScreen(hub - side - up), OnScreen(hub + side + up)};
    };
    auto changedPixels = [&](SceneObject& object, float radius) {
        auto ride = [&] {
            Transform& body = tractor_->GetTransform();
            camera_->SetPosition(body.TransformPoint({6, 1.2f, -1}));
            camera_->SetRotation(body.Rotation() * Quaternion::Euler({0, -90, 0}));
        };
        ride();
        auto [low, high] = region(object, radius);
        Picture before = Drawn();
        engine_.RunFrame();
        ride();
        Picture after = Drawn();
        int changed = 0, total = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                Rgb a = before.At({static_cast<float>(x), static_cast<float>(y)});
                Rgb b = after.At({static_cast<float>(x), static_cast<float>(y)});
                changed += std::abs(a.Brightness() - b.Brightness()) > 30;
                ++total;
            }
        }
        return static_cast<float>(changed) / static_cast<float>(std::max(total, 1));
    };
    float wheel = changedPixels(rearRight, 0.45f);
    EXPECT_GT(wheel, 0.05f) << "the rim's spokes move between two frames";
}

// A controller attached while the game runs: SDL's virtual joystick with the
// standard controller layout (axes: left x, left y, right x, right y, left
// trigger, right trigger).
TEST_F(WindowTractorTest, ControllerTriggerDrivesTheTractor) {
    // SDL drops a controller's moves while no window has the keyboard focus,
    // and the offscreen window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Vector3 start = tractor_->GetTransform().Position();
    ASSERT_TRUE(game_->Frame());  // the controller arrives
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0) << SDL_GetError();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(game_->Frame());
    Vector3 moved = tractor_->GetTransform().Position();
    EXPECT_GT(Vector3::Distance(start, moved), 1.0f) << "the right trigger held for two seconds";

    // Trigger let go and the controller pulled out: nothing keeps driving.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(game_->Frame());
    EXPECT_EQ(engine_.Module<HeldControls>().script.throttle, 0);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(WindowTractorTest, LosingTheFocusHoldsTheGameStill) {
    auto focus = [](uint8_t change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    uint64_t before = engine_.GetTime().frameCount;
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_TRUE(game_->Paused());
    EXPECT_EQ(engine_.GetTime().frameCount, before);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_EQ(engine_.GetTime().frameCount, before + 5);
}

// A browser's page sent to the background hides the window: the game
// holds still until it is shown again, and the focus lost meanwhile keeps
// it still until that comes back too.
TEST_F(WindowTractorTest, AHiddenWindowHoldsTheGameStill) {
    auto change = [](uint8_t what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    uint64_t before = engine_.GetTime().frameCount;
    change(SDL_WINDOWEVENT_HIDDEN);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_TRUE(game_->Paused());
    EXPECT_EQ(engine_.GetTime().frameCount, before);
    change(SDL_WINDOWEVENT_FOCUS_LOST);
    change(SDL_WINDOWEVENT_SHOWN);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_TRUE(game_->Paused());
    EXPECT_EQ(engine_.GetTime().frameCount, before);
    change(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_FALSE(game_->Paused());
    EXPECT_EQ(engine_.GetTime().frameCount, before + 5);
}

// Keys the player binds in the settings file drive the tractor through the
// window's keyboard events, and the keys they replace no longer do.
TEST_F(WindowTractorTest, ReboundKeysDriveTheTractor) {
    TempProject home;
    SettingsFile settings(home.Write("settings.ini", "[keys]\nthrottle = i\nreverse = k\n"));
    ASSERT_TRUE(settings.Problems().empty()) << settings.Problems()[0];
    engine_.Module<Input>().Bindings() = settings.Settings().keys;
    auto press = [](SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    // How far the tractor goes forwards in two seconds with the key held.
    auto forwards = [&](SDL_Keycode key) {
        Transform& body = tractor_->GetTransform();
        Vector3 start = body.Position(), ahead = body.Rotation() * Vector3::Forward();
        press(key, true);
        for (int i = 0; i < 100; ++i) EXPECT_TRUE(game_->Frame());
        press(key, false);
        EXPECT_TRUE(game_->Frame());
        return Vector3::Dot(body.Position() - start, ahead);
    };
    EXPECT_LT(std::abs(forwards(SDLK_w)), 0.05f) << "w is bound to nothing now";
    EXPECT_GT(forwards(SDLK_i), 1.0f);
    EXPECT_GT(forwards(SDLK_UP), 1.0f) << "the keys of an action not rebound stay";
    EXPECT_LT(forwards(SDLK_k), -0.2f);
}

// A controller SDL does not know drives once the settings' mapping file
// names it, in SDL's own format.
TEST_F(WindowTractorTest, AMappingFileMakesAnUnknownControllerDrive) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 4, 0);
    if (index < 0) GTEST_SKIP() << "SDL cannot make a virtual joystick here: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index)) << "SDL knows this joystick already";
    // Mapping files name a controller without the checksum of its name.
    SDL_JoystickGUID id = SDL_JoystickGetGUID(pad);
    id.data[2] = id.data[3] = 0;
    char guid[64];
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    TempProject home;
    home.Write("pads.txt", "# a pad of our own\n" + std::string(guid) +
                               ",Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,lefttrigger:a4,righttrigger:a5,platform:Linux,\n");
    SettingsFile settings(home.Write("settings.ini", "[controller]\nmappings = pads.txt\n"));
    ASSERT_TRUE(settings.Problems().empty()) << settings.Problems()[0];
    ASSERT_EQ(game_->Controllers().AddMappings(settings.Settings().controllerMappings), "");

    Vector3 start = tractor_->GetTransform().Position();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, 5, 32767), 0) << SDL_GetError();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(game_->Frame());
    EXPECT_GT(Vector3::Distance(start, tractor_->GetTransform().Position()), 1.0f) << "the mapped right trigger held";

    SDL_JoystickSetVirtualAxis(pad, 5, 0);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(game_->Frame());
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);

    EXPECT_NE(game_->Controllers().AddMappings(home.Dir() / "none.txt").find("none.txt"), std::string::npos);
}

}  // namespace
}  // namespace furrow::testing
