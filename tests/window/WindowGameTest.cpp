/*
 * Runs the game's frame loop in an offscreen window over a small hand-built scene, and checks both
 * the pixels drawn and what mouse, touch, keyboard and text events do. A test puts SDL events on
 * the queue, runs frames so that the game reads them, then looks at the fixture's counters, its
 * input fields, the engine's input or the picture. Screen rectangles and picture points count y
 * from the bottom while SDL counts it from the top, so pointer events are flipped on the way in.
 * The fixture answers the advert consent beforehand, so its prompt does not stand over the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "OffscreenWindow.h"
#include "PlacedOnCanvas.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "app/window/ui/Ads.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "app/window/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/presentation/Renderers.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The button's rectangle in screen pixels (origin bottom left).
constexpr ScreenRect kButton{{10, 10}, {90, 50}};
// Two white input fields beside it.
constexpr ScreenRect kNameField{{110, 10}, {310, 50}};
// It lies 10 pixels above the name field, so a click on the centre of one cannot land on the
// other.
constexpr ScreenRect kAgeField{{110, 60}, {310, 100}};

EngineOptions WindowedOptions() {
    EngineOptions options;
    options.headless = false;  // adverts count down in real time, as in a window
    return options;
}

// A box in front of a camera over the ground, and a canvas with a blue
// button in the bottom-left corner, drawn in an offscreen window.
class WindowGameTest : public OffscreenWindowTest {
protected:
    WindowGameTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        // The last argument, 0, leaves a driver already chosen in the environment alone. The
        // variable is set before anything is started because SDL reads it when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        OffscreenWindowTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // about here before going on without a window.
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);

        auto scene = std::make_unique<Scene>();
        auto camera = std::make_unique<SceneObject>("Camera");
        // The camera is level with the crate's centre and faces +z, so the crate fills the middle
        // of the picture. The crate is 2 m high about y 1 and so stands on y 0.
        camera->GetTransform().SetLocalPosition({0, 1, -10});
        camera->AddComponent<Camera>();
        scene->roots.push_back(std::move(camera));

        auto crate = std::make_unique<SceneObject>("Crate");
        crate->GetTransform().SetLocalPosition({0, 1, 0});
        crate->AddComponent<BoxCollider>().SetSize({2, 2, 2});
        // Kept as a reference because the crate is moved into the scene before its colour is set
        // below.
        MeshRenderer& renderer = crate->AddComponent<MeshRenderer>();
        scene->roots.push_back(std::move(crate));

        auto canvas = std::make_unique<SceneObject>("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject& buttonObject = PlacedOnCanvas(*canvas, "Play", kButton);
        buttonObject.AddComponent<Image>().color = {0, 0, 1, 1};
        buttonObject.AddComponent<Button>().onClick.AddListener([this] { ++clicks_; });
        Text& label = buttonObject.CreateChild("Label").AddComponent<Text>();
        label.text = "GO";
        label.fontSize = 24;
        label.color = {1, 1, 0, 1};
        nameField_ = &AddField(*canvas, "Name", kNameField);
        ageField_ = &AddField(*canvas, "Age", kAgeField);
        nameField_->onEndEdit.AddListener([this] { ++nameEdits_; });
        scene->roots.push_back(std::move(canvas));
        engine_.Scenes().Activate(std::move(scene));
        renderer.OwnMaterial().color = {1, 0, 0, 1};

        StartGame(engine_);
    }

    // The white image is what lets DarkPixelsIn find the caret and the typed text on the field.
    // The returned reference points into the scene, which the engine owns after SetUp.
    static InputField& AddField(SceneObject& canvas, const std::string& name, const ScreenRect& at) {
        SceneObject& object = PlacedOnCanvas(canvas, name, at);
        object.AddComponent<Image>().color = {1, 1, 1, 1};
        return object.AddComponent<InputField>();
    }

    // A failed assertion leaves only this function, and the calling test carries on after it. The
    // same holds for the Push functions below.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(game_->Frame());
    }

    // This only queues the event; nothing sees it until the next frame. The event holds its text
    // in a fixed array, so SDL_strlcpy cuts longer text short and keeps it terminated.
    void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Queues the press without a release, so a key that reaches the game stays held until the test
    // pushes a SDL_KEYUP itself.
    void PushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // How many pixels of the rectangle are drawn dark, as typed text is on a white field.
    int DarkPixelsIn(const ScreenRect& rect) {
        // A field need not count zero when blank, so the tests compare a count with one taken
        // earlier instead of with a fixed number.
        return Drawn().CountIn(rect, [](Rgb p) { return p.Brightness() < 200; });
    }

    void PushMouse(uint32_t type, Vector2 at) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(at.x);
        // SDL's y runs down from the top: the button's centre, 30 from the bottom, is sent as 240
        // - 30 = 210.
        event.button.y = kHeight - static_cast<int>(at.y);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The press and the release are read in separate frames, as with a real click. Two more frames
    // run after the release before the caller looks at the result.
    void Click(Vector2 at) {
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Frames(2);
    }

    // The drawn colour at a point, origin bottom left.
    Rgb Pixel(int x, int y) { return Drawn().At(x, y); }

    // How many pixels of the rectangle are drawn in the label's yellow.
    int YellowPixelsIn(const ScreenRect& rect) {
        // The button's blue fails on red and green and the white fields fail on blue, so just the
        // label is counted.
        return Drawn().CountIn(rect, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; });
    }

    // Owns the active scene, and with it the two fields pointed to below.
    Engine engine_{WindowedOptions()};
    int clicks_ = 0;
    InputField* nameField_ = nullptr;
    InputField* ageField_ = nullptr;
    int nameEdits_ = 0;
};

TEST_F(WindowGameTest, DrawsSkyGroundBoxAndButton) {
    Frames(3);
    Rgb sky = Pixel(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.b, sky.g);
    EXPECT_GT(sky.g, sky.r);
    // Row 2 is below the button and the fields, which start at y 10, so nothing on the canvas
    // covers the ground here. The crate's sample at the middle, y 120, is likewise above the upper
    // field's end at 100.
    Rgb ground = Pixel(kWidth / 2, 2);
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30);
    Rgb box = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, 100);
    EXPECT_LT(box.g, 20);
    EXPECT_LT(box.b, 20);
    // The label "GO" sits in the middle of the button, so sample beside it.
    Rgb button = Pixel(static_cast<int>(kButton.min.x) + 4, static_cast<int>(kButton.min.y) + 4);
    EXPECT_GT(button.b, 200);
    EXPECT_LT(button.r, 80);
    Rgb besideButton = Pixel(static_cast<int>(kButton.max.x) + 5, static_cast<int>(kButton.Center().y));
    EXPECT_LT(besideButton.b, 200);
    // The label is drawn, centred: yellow in the button's middle third, none at its ends.
    Vector2 third{kButton.Size().x / 3, 0};
    // The button spans x 10 to 90, so the middle third is about 37 to 63, and the two end strips
    // checked next are 10 to 22 and 78 to 90. A label aligned to either side would fail one of
    // these.
    EXPECT_GT(YellowPixelsIn({kButton.min + third, kButton.max - third}), 20);
    EXPECT_EQ(YellowPixelsIn({kButton.min, {kButton.min.x + 12, kButton.max.y}}), 0);
    EXPECT_EQ(YellowPixelsIn({{kButton.max.x - 12, kButton.min.y}, kButton.max}), 0);
}

TEST_F(WindowGameTest, ClicksReachTheButtonUnderThePointerOnly) {
    struct Case {
        const char* where;
        Vector2 at;
        int clicks;
    };
    const Case cases[] = {
        {"on the button", kButton.Center(), 1},
        {"beside the button", {kButton.max.x + 20, kButton.Center().y}, 0},
        {"above the button", {kButton.Center().x, kButton.max.y + 20}, 0},
    };
    Frames(1);
    for (const Case& c : cases) {
        clicks_ = 0;
        Click(c.at);
        EXPECT_EQ(clicks_, c.clicks) << c.where;
    }
}

TEST_F(WindowGameTest, HoveredButtonIsHighlighted) {
    Frames(1);
    Rgb plain = Pixel(static_cast<int>(kButton.min.x) + 4, static_cast<int>(kButton.min.y) + 4);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(kButton.Center().x);
    motion.motion.y = kHeight - static_cast<int>(kButton.Center().y);
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    Frames(2);
    Rgb hovered = Pixel(static_cast<int>(kButton.min.x) + 4, static_cast<int>(kButton.min.y) + 4);
    // The button's image has no red in it, so a lighter highlight shows most clearly in that
    // channel.
    EXPECT_GT(hovered.r, plain.r + 30);
}

TEST_F(WindowGameTest, FullScreenAdvertTakesClicksUntilClosed) {
    struct Case {
        const char* kind;
        bool rewarded;
    };
    for (const Case& c : {Case{"interstitial", false}, Case{"rewarded", true}}) {
        AdService& ads = engine_.Module<AdService>();
        int rewards = 0, failures = 0;
        if (c.rewarded) {
            // The callbacks refer to this pass's local counters, so the advert has to be closed
            // before the pass ends.
            ads.ShowRewarded([&] { ++rewards; }, [&] { ++failures; });
        } else {
            ads.ShowInterstitial();
        }
        auto open = [&] { return ads.Backend().InterstitialOpen() || ads.Backend().RewardedOpen(); };
        Frames(1);
        ASSERT_TRUE(open()) << c.kind;
        clicks_ = 0;
        // The same point counts a click once the advert is closed, so a count of 0 here is due to
        // the advert.
        Click(kButton.Center());
        EXPECT_EQ(clicks_, 0) << c.kind << ": the advert covers the game's button";
        EXPECT_TRUE(open()) << c.kind;

        // The position is asked of LayOutAds, so the test follows the layout when the close button
        // moves.
        Click(LayOutAds({kWidth, kHeight}).closeButton.Center());
        EXPECT_FALSE(open()) << c.kind;
        // A rewarded advert closed early pays nothing.
        EXPECT_EQ(rewards, 0) << c.kind;
        // Closing a rewarded advert early calls its failure callback exactly once. The
        // interstitial was given no callbacks, so its count stays 0.
        EXPECT_EQ(failures, c.rewarded ? 1 : 0) << c.kind;
        Click(kButton.Center());
        EXPECT_EQ(clicks_, 1) << c.kind;
    }
}

TEST_F(WindowGameTest, FingersPressButtonsAndKeysReachTheInput) {
    Frames(1);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, again from the top: the button's
    // centre (50, 30) becomes 50 / 320 = 0.156 and 1 - 30 / 240 = 0.875.
    finger.tfinger.x = kButton.Center().x / kWidth;
    finger.tfinger.y = 1 - kButton.Center().y / kHeight;
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    Frames(1);
    // The same event is reused, so the release carries the finger id and position of the press.
    finger.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    Frames(2);
    EXPECT_EQ(clicks_, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Frames(1);
    EXPECT_TRUE(engine_.Module<Input>().GetKey("w"));
    key.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Frames(1);
    EXPECT_FALSE(engine_.Module<Input>().GetKey("w"));
}

TEST_F(WindowGameTest, ConsentPromptIsAnsweredByItsButtons) {
    struct Case {
        bool allow;
        ConsentAnswer answer;
    };
    for (const Case& c : {Case{true, ConsentAnswer::Granted}, Case{false, ConsentAnswer::Denied}}) {
        AdService& ads = engine_.Module<AdService>();
        // SetUp, and then the first pass, have already answered, so the stored answer is put back
        // to make the prompt show again.
        engine_.Store().SetInt(AdService::kConsentKey, static_cast<int32_t>(ConsentAnswer::NotAsked));
        ASSERT_TRUE(ads.ConsentPromptShowing());
        AdLayout layout = LayOutAds({kWidth, kHeight});
        Click((c.allow ? layout.allowButton : layout.denyButton).Center());
        EXPECT_EQ(ads.Consent(), c.answer);
        EXPECT_EQ(clicks_, 0);
    }
}

TEST_F(WindowGameTest, TypedTextReachesTheClickedFieldAndNotTheGame) {
    Frames(1);
    PushText("Jo");
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "") << "typing before any field has the focus";
    int blankField = DarkPixelsIn(kNameField);

    Click(kNameField.Center());
    ASSERT_TRUE(nameField_->IsFocused());
    int withCaret = DarkPixelsIn(kNameField);
    EXPECT_GT(withCaret, blankField) << "the caret shows in the focused field";
    PushText("Jo");
    PushText("w");
    // A real key press sends both a key event and a text event, and both are pushed here. The
    // field must take one w from the pair, and the game must not see the key at all.
    PushKey(SDLK_w);
    PushText("\xC3\xA9");  // é, two bytes taken off by one Backspace
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "Jow\xC3\xA9");
    EXPECT_FALSE(engine_.Module<Input>().GetKey("w")) << "a key typed into a field also drove the game";
    // The first Backspace takes off both bytes of the é and the second takes the w, leaving "Jo".
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE);
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "Jo");
    // Compared with the count that already includes the caret, since the caret alone would beat
    // the blank field.
    EXPECT_GT(DarkPixelsIn(kNameField), withCaret) << "the typed text is drawn";

    PushKey(SDLK_RETURN);
    Frames(1);
    EXPECT_FALSE(nameField_->IsFocused());
    EXPECT_EQ(nameEdits_, 1);
    PushText("x");
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "Jo") << "typing after the edit ended";
}

TEST_F(WindowGameTest, ClickingAnotherFieldEndsTheFirstEdit) {
    Frames(1);
    Click(kNameField.Center());
    Click(kAgeField.Center());
    EXPECT_FALSE(nameField_->IsFocused());
    // The edit counts as ended though nothing was typed in it.
    EXPECT_EQ(nameEdits_, 1);
    ASSERT_TRUE(ageField_->IsFocused());
    PushText("12");
    Frames(1);
    EXPECT_EQ(ageField_->Text(), "12");
    EXPECT_EQ(nameField_->Text(), "");
}

TEST_F(WindowGameTest, AFocusedFieldSwitchedOffTakesNoTypingUntilItIsBack) {
    Frames(1);
    Click(kNameField.Center());
    // The field is switched off while it has the focus, and no click gives the focus back later:
    // the typing that follows its return relies on the focus it kept.
    nameField_->Object().SetActive(false);
    PushText("Jo");
    PushKey(SDLK_w);
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "");
    EXPECT_TRUE(engine_.Module<Input>().GetKey("w")) << "with no field to take it the key drives the game";
    nameField_->Object().SetActive(true);
    PushText("Jo");
    Frames(1);
    EXPECT_EQ(nameField_->Text(), "Jo") << "the field kept its focus while it was off";
}

}  // namespace
}  // namespace furrow::testing
