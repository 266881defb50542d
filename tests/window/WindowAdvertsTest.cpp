/*
 * Plays the game in an offscreen window and feeds it SDL events, to check that an open advert,
 * consent prompt or banner takes the presses meant for it and that the game gets its input and
 * time back afterwards. The fixture puts a counting button under each part of the advert layer.
 * Press only queues an event, and Frames lets the game act on it. The tests then read the click
 * and garage counters, the Input module and the advert service to see who received the press.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "OffscreenWindow.h"
#include "PlacedOnCanvas.h"
#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "ads/AdvertDestinations.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "app/window/ui/Ads.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The tests work out the advert layout from this size themselves, so it must be the size of the
// window the game draws.
constexpr Vector2 kScreen{kWidth, kHeight};

EngineOptions WindowedOptions() {
    EngineOptions options;
    options.headless = false;  // adverts count down in real time, as in a window
    return options;
}

// How the player points: with the mouse, or with a finger as a phone sends it.
enum class Pointer { Mouse, Finger };
const char* NameOf(Pointer pointer) { return pointer == Pointer::Mouse ? "the mouse" : "a finger"; }

// A canvas of buttons, one under each part of the advert layer the player
// may press (the close button, the action button, the card, the dimmed
// screen beside it), each counting its clicks, in an offscreen window.
class WindowAdvertsTest : public OffscreenWindowTest {
protected:
    WindowAdvertsTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        // The last argument 0 keeps an audio driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        OffscreenWindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check StartGame
        // would go on to dereference a null window.
        if (IsSkipped()) return;
        // One house advert, for the garage, which the scene offers; no gap
        // between interstitials, so each case may open one.
        engine_.Module<BuildSettings>().Use(nlohmann::json::parse(R"({"adverts": {"interstitialGapSeconds": 0,
            "campaigns": [{"id": "garage", "title": "The garage", "line": "New tractors", "action": "Open",
                           "destination": "garage"}]}})"),
                                            "test settings");
        AdService& ads = engine_.Module<AdService>();
        // Answered here so that the consent prompt does not stand in the way of the other tests;
        // the consent test sets the answer back itself.
        ads.AnswerConsent(true);

        AdLayout layout = LayOutAds(kScreen);
        auto scene = std::make_unique<Scene>();
        auto canvas = std::make_unique<SceneObject>("Canvas");
        canvas->AddComponent<Canvas>();
        // beneath_ keeps this order, and tests rely on it: front() is the close button and [2] the
        // card. The card's point lies a fifth of its height above its centre, and the last point
        // halfway between the screen's left edge and the card.
        const std::pair<const char*, ScreenRect> under[] = {
            {"close button", layout.closeButton},
            {"action button", layout.actionButton},
            {"card", Around(layout.panel.Center() + Vector2{0, layout.panel.Size().y * 0.2f})},
            {"screen beside the card", Around({layout.panel.min.x / 2, layout.panel.Center().y})},
        };
        for (const auto& [what, at] : under) {
            SceneObject& object = PlacedOnCanvas(*canvas, what, at);
            object.AddComponent<Image>().color = {0, 0, 1, 1};
            // The name is captured as a copy, since the listener outlives this loop.
            object.AddComponent<Button>().onClick.AddListener([this, name = std::string(what)] { ++clicks_[name]; });
            beneath_.push_back({what, at});
        }
        scene->roots.push_back(std::move(canvas));
        auto destinations = std::make_unique<SceneObject>("Destinations");
        destinations->AddComponent<AdvertDestinations>().garage.AddListener([this] { ++garageVisits_; });
        scene->roots.push_back(std::move(destinations));
        engine_.Scenes().Activate(std::move(scene));
        StartGame(engine_);
        Frames(1);
    }

    // A square of 24 pixels with the point at its centre, so that tapping the centre hits exactly
    // that point.
    static ScreenRect Around(Vector2 center) { return {center - Vector2{12, 12}, center + Vector2{12, 12}}; }

    void Frames(int count) {
        // A failed assertion here ends this helper only; the calling test goes on.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(game_->Frame());
    }

    // Presses at a point (origin bottom left), runs a frame, releases there.
    void Press(Pointer pointer, Vector2 at, bool down) {
        // SDL counts y from the top, the UI from the bottom, and a finger's place is a fraction of
        // the window. The point (320, 100) becomes (320, 260) for the mouse and about (0.5, 0.722)
        // for the finger.
        SDL_Event event{};
        if (pointer == Pointer::Mouse) {
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<int>(at.x);
            event.button.y = kHeight - static_cast<int>(at.y);
        } else {
            event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            // The same id for press and release makes them one touch.
            event.tfinger.fingerId = 4;
            event.tfinger.x = at.x / kWidth;
            event.tfinger.y = 1 - at.y / kHeight;
        }
        // SDL returns 1 only if the event was queued; 0 means it was filtered out and a negative
        // value is an error.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void Tap(Pointer pointer, Vector2 at) {
        Press(pointer, at, true);
        Frames(1);
        Press(pointer, at, false);
        Frames(2);
    }
    // A tap the advert layer takes: the game hears nothing of it, pressed or released.
    void TapOnAdverts(Pointer pointer, Vector2 at) {
        Press(pointer, at, true);
        Frames(1);
        // Looked at after the press's frame and again straight after the release's, before a
        // further frame could clear what the game had heard. This is why the release gets one
        // frame here and the second only after the check.
        ExpectTheGameHearsNothing(NameOf(pointer));
        Press(pointer, at, false);
        Frames(1);
        ExpectTheGameHearsNothing(NameOf(pointer));
        Frames(1);
    }
    void ExpectTheGameHearsNothing(const char* what) {
        const Input& input = engine_.Module<Input>();
        EXPECT_FALSE(input.GetMouseButton(0) || input.GetMouseButtonUp(0)) << what << " reached the game's mouse";
        EXPECT_EQ(input.TouchCount(), 0) << what << " reached the game's touches";
    }
    int Clicks() const {
        int all = 0;
        for (const auto& [name, count] : clicks_) all += count;
        return all;
    }
    bool AdvertOpen() { return engine_.Module<AdService>().Backend().FullScreenOpen(); }

    // Members of this class are destroyed before those of the base, so the game that draws this
    // engine has to be gone by then; the base's TearDown sees to that.
    Engine engine_{WindowedOptions()};
    std::map<std::string, int> clicks_;
    std::vector<std::pair<std::string, ScreenRect>> beneath_;
    int garageVisits_ = 0;
};

TEST_F(WindowAdvertsTest, APressAnywhereOnAnOpenAdvertReachesNothingBeneath) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        for (const auto& [what, at] : beneath_) {
            SCOPED_TRACE(std::string(NameOf(pointer)) + " on the " + what);
            AdService& ads = engine_.Module<AdService>();
            // Presses on the card and beside it leave the advert open for the next round, while
            // the close and action buttons end it. The finger's first round thus uses the advert
            // that the mouse's last round left open.
            if (!AdvertOpen()) ads.ShowInterstitial();
            ASSERT_TRUE(AdvertOpen());
            clicks_.clear();
            // The count runs on over the rounds, so each one compares with its own start.
            int visits = garageVisits_;
            TapOnAdverts(pointer, at.Center());
            EXPECT_EQ(Clicks(), 0) << "the button beneath the advert was pressed";
            bool closes = what == "close button" || what == "action button";
            EXPECT_EQ(AdvertOpen(), !closes);
            EXPECT_EQ(garageVisits_, visits + (what == "action button")) << "the action leads to the garage";
        }
    }
    // Closed, the game takes its presses again.
    engine_.Module<AdService>().CloseFullScreen();
    Tap(Pointer::Finger, beneath_.front().second.Center());
    EXPECT_EQ(clicks_["close button"], 1);
}

TEST_F(WindowAdvertsTest, APressTheGameHeldWhenAnAdvertCameUpIsLetGoWithoutAClick) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(NameOf(pointer));
        clicks_.clear();
        Vector2 at = beneath_[2].second.Center();
        Press(pointer, at, true);
        Frames(1);
        // Shown between press and release: the button beneath has already taken the press, and the
        // release comes while the advert covers it. If the press were still held, that release
        // would count as a click.
        engine_.Module<AdService>().ShowRewarded({}, {});
        Frames(1);
        Press(pointer, at, false);
        Frames(2);
        EXPECT_EQ(Clicks(), 0);
        engine_.Module<AdService>().CloseFullScreen();
        // A frame without the advert, before the next pointer presses.
        Frames(1);
    }
}

TEST_F(WindowAdvertsTest, AFingerAnswersTheConsentPromptAndClosesTheAdvert) {
    AdService& ads = engine_.Module<AdService>();
    AdLayout layout = LayOutAds(kScreen);
    const std::pair<ScreenRect, ConsentAnswer> answers[] = {{layout.denyButton, ConsentAnswer::Denied},
                                                            {layout.allowButton, ConsentAnswer::Granted}};
    for (const auto& [button, answer] : answers) {
        // Written straight to the store to bring the prompt back for each button; an answer
        // already given would fail the assertion below.
        engine_.Store().SetInt(AdService::kConsentKey, static_cast<int32_t>(ConsentAnswer::NotAsked));
        ASSERT_TRUE(ads.ConsentPromptShowing());
        TapOnAdverts(Pointer::Finger, button.Center());
        EXPECT_EQ(ads.Consent(), answer);
    }
    ads.ShowRewarded({}, {});
    ASSERT_TRUE(ads.Backend().RewardedOpen());
    TapOnAdverts(Pointer::Finger, layout.closeButton.Center());
    EXPECT_FALSE(AdvertOpen());
    // The button beneath the advert's close button was under the finger too, so zero shows that
    // the tap went no further.
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(WindowAdvertsTest, GameTimeStandsStillBehindAnAdvertAndTheGameSpeedStaysTheGames) {
    engine_.SetTimeScale(0.5f);
    Frames(10);
    AdService& ads = engine_.Module<AdService>();
    ads.ShowInterstitial();
    ASSERT_TRUE(AdvertOpen());
    // Taken with the advert already open, so that game time must equal this value exactly later
    // on.
    double gameTime = engine_.GetTime().time, realTime = engine_.GetTime().realtime;
    // At 60 frames a second this is 2 s of real time, so the bound of 1.5 leaves some room.
    Frames(120);
    EXPECT_EQ(engine_.GetTime().time, gameTime);
    EXPECT_GT(engine_.GetTime().realtime, realTime + 1.5);
    // Keys behind the advert do not reach the game either.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Frames(1);
    EXPECT_FALSE(engine_.Module<Input>().GetKey("w"));

    TapOnAdverts(Pointer::Mouse, LayOutAds(kScreen).closeButton.Center());
    ASSERT_FALSE(AdvertOpen());
    // The standstill must not be visible as a changed time scale, or the game's own half speed
    // could be lost.
    EXPECT_EQ(engine_.GetTime().timeScale, 0.5f);
    Frames(60);
    // 61 frames, not 60: TapOnAdverts runs one more after the release that closes the advert. At
    // half speed that makes 0.5 * 61 / 60, about 0.508 s.
    EXPECT_NEAR(engine_.GetTime().time - gameTime, 0.5 * 61 / 60, 0.02) << "game time goes on at the game's own speed";
}

TEST_F(WindowAdvertsTest, ABannersStripIsKeptFromTheUiAndItsActionLeadsWhereItSays) {
    AdService& ads = engine_.Module<AdService>();
    Frames(1);
    SceneObject& canvas = *engine_.Scenes().Current()->FindRoot("Canvas");
    // Placed at the very bottom of the screen, where the banner's strip will push it up.
    SceneObject& low = PlacedOnCanvas(canvas, "low button", {{10, 0}, {90, 30}});
    low.AddComponent<Image>();
    int lowClicks = 0;
    low.AddComponent<Button>().onClick.AddListener([&] { ++lowClicks; });
    ads.ShowBanner(2);
    Frames(1);
    ScreenRect banner = ads.PlaceBanners(kScreen).front().rect;
    // Read after the banner's frame, so this is the raised place, which the last tap uses.
    ScreenRect placed = ScreenRectOf(low, kScreen).value();
    EXPECT_GE(placed.min.y, banner.max.y) << "the button anchored to the bottom stays above the banner's strip";

    // x 50 is the middle of the button's width, 10 to 90, so this press falls straight below the
    // raised button.
    TapOnAdverts(Pointer::Finger, {50, banner.Center().y});  // on the strip, beside the banner
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(garageVisits_, 0);
    TapOnAdverts(Pointer::Mouse, {banner.max.x - 4, banner.Center().y});  // on the banner's action
    EXPECT_EQ(garageVisits_, 1);
    // Tap rather than TapOnAdverts, because this press is meant to reach the game.
    Tap(Pointer::Mouse, placed.Center());
    EXPECT_EQ(lowClicks, 1);
}

}  // namespace
}  // namespace furrow::testing
