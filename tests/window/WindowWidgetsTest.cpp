/*
 * Checks a slider and a joystick by the colours of a few pixels in an offscreen window. The
 * fixture puts both on one canvas, makes that scene current and starts the game on it. The slider
 * test sets values directly and looks at the drawn track, while the joystick test pushes SDL mouse
 * events that reach the control only when a later game frame runs. Positions are in pixels from
 * the bottom left throughout, and are turned over only where an SDL event is filled in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "OffscreenWindow.h"
#include "PlacedOnCanvas.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr ScreenRect kSlider{{20, 180}, {300, 220}};
constexpr ScreenRect kStick{{100, 20}, {220, 140}};

// A slider and a joystick on a canvas, drawn in an offscreen window.
class WindowWidgetsTest : public OffscreenWindowTest {
protected:
    WindowWidgetsTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // again here before the game is started.
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);
        auto scene = std::make_unique<Scene>();
        auto canvas = std::make_unique<SceneObject>("Canvas");
        canvas->AddComponent<Canvas>();
        // The raw pointers stay good after the canvas is moved into the scene, since moving a
        // unique_ptr leaves the object where it is.
        slider_ = &Place(*canvas, "Slider", kSlider).AddComponent<Slider>();
        stick_ = &Place(*canvas, "Stick", kStick).AddComponent<Joystick>();
        scene->roots.push_back(std::move(canvas));
        engine_.Scenes().Activate(std::move(scene));
        StartGame(engine_);
    }

    // A control's object with the dark square image scenes give it.
    static SceneObject& Place(SceneObject& canvas, const std::string& name, const ScreenRect& at) {
        SceneObject& object = PlacedOnCanvas(canvas, name, at);
        object.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
        return object;
    }

    void Frames(int count) {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(game_->Frame());
    }

    void PushMouse(uint32_t type, Vector2 at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(at.x);
            // SDL counts y down from the top, so a point at y 80 is sent as 240 - 80 = 160.
            event.motion.y = kHeight - static_cast<int>(at.y);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(at.x);
            event.button.y = kHeight - static_cast<int>(at.y);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Whether the point, origin bottom left, is drawn in the controls' orange.
    static bool Orange(const Picture& picture, Vector2 at) {
        Rgb p = picture.At(at);
        // The bounds on green and blue keep white out, so no pixel passes both this and White; the
        // dark backing, about 51 in each channel, passes neither.
        return p.r > 200 && p.g > 120 && p.g < 200 && p.b < 80;
    }
    static bool White(const Picture& picture, Vector2 at) {
        Rgb p = picture.At(at);
        return p.r > 230 && p.g > 230 && p.b > 230;
    }

    Engine engine_;
    Slider* slider_ = nullptr;
    Joystick* stick_ = nullptr;
};

TEST_F(WindowWidgetsTest, SliderTrackFillsUpToItsValue) {
    struct Case {
        float value;
        bool filledAtThird, filledAtTwoThirds;
    };
    const float y = kSlider.Center().y;
    // The track runs from x 20 to 300, so these fall near 113 and 207; a value of 0.5 fills to
    // about 160, between the two.
    const float third = kSlider.min.x + kSlider.Size().x / 3, twoThirds = kSlider.min.x + kSlider.Size().x * 2 / 3;
    for (const Case& c : {Case{0.1f, false, false}, Case{0.5f, true, false}, Case{0.9f, true, true}}) {
        slider_->SetValue(c.value);
        Picture picture = Drawn();
        EXPECT_EQ(Orange(picture, {third, y}), c.filledAtThird) << c.value;
        EXPECT_EQ(Orange(picture, {twoThirds, y}), c.filledAtTwoThirds) << c.value;
    }
}

TEST_F(WindowWidgetsTest, JoystickKnobFollowsThePush) {
    Frames(1);
    Vector2 center = kStick.Center();
    // 35% of the stick's 120 pixels is 42, so this point is (202, 80), off the resting knob but
    // under the pushed one.
    Vector2 right = center + Vector2{kStick.Size().x * 0.35f, 0};
    Picture resting = Drawn();
    EXPECT_TRUE(White(resting, center));
    EXPECT_FALSE(White(resting, right) || Orange(resting, right));

    PushMouse(SDL_MOUSEBUTTONDOWN, center);
    // The press gets a frame of its own, so the stick is already held when the motion arrives.
    Frames(1);
    PushMouse(SDL_MOUSEMOTION, {kStick.max.x, center.y});
    Frames(2);
    ASSERT_GT(stick_->Horizontal(), 0.9f);
    Picture pushed = Drawn();
    EXPECT_TRUE(Orange(pushed, right)) << "the held knob, pushed right";
    EXPECT_FALSE(Orange(pushed, center) || White(pushed, center));
}

}  // namespace
}  // namespace furrow::testing
