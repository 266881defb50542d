#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "OffscreenWindow.h"
#include "ads/AdService.h"
#include "app/setup/GameSetup.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/ObjectPath.h"
#include "app/window/ui/Ads.h"
#include "mechanics/OpponentPull.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/HeldControls.h"
#include "platform/ui/UiGraphics.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class WindowContestAdvert : public OffscreenWindowTest {
protected:
    WindowContestAdvert() : OffscreenWindowTest(kWidth, kHeight) {}
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        OffscreenWindowTest::SetUp();
    }
    SceneObject& At(const char* path) {
        std::string error;
        SceneObject* object = ResolveObjectPath(engine, path, &error);
        if (!object) throw std::runtime_error(error);
        return *object;
    }
    Engine engine{EngineOptions{FURROW_SOURCE_DIR, {}, 5489u, false}};
};

// The pulling contest, retried: the retry's interstitial comes up and the
// contest's scene starts behind it, as a player meets it in a window. The
// advert is made long, so that the contest would be lost many times over
// were it running behind it.
TEST_F(WindowContestAdvert, TheContestCannotBeLostWhileItsOpeningAdvertIsOnScreen) {
    std::ifstream file(FURROW_SOURCE_DIR "/scenes/settings.json");
    nlohmann::json settings = nlohmann::json::parse(file);
    settings["adverts"]["interstitialSeconds"] = 600;
    engine.Module<BuildSettings>().Use(settings, "settings.json");
    // Two frames a second while nothing may move, ten once the contest runs.
    engine.SetClock(std::make_unique<VirtualClock>(2));
    PrepareGame(engine);
    AdService& ads = engine.Module<AdService>();
    ads.AnswerConsent(true);
    Write(engine.Store(), keys::LevelMode, 2);

    ASSERT_TRUE(engine.Scenes().ReadBuildList());
    ads.ShowInterstitial();
    engine.Scenes().LoadScene("GamePlay");
    StartGame(engine);
    auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(game_->Frame());
    };
    frames(2);
    SceneObject* opponent = &At("TochanLEvels/Opponents/Opponent 0");
    SceneObject& failPanel = At("Panels/FailPanel");
    Vector3 start = opponent->GetTransform().Position();

    frames(60);  // half a minute with the advert up
    ASSERT_TRUE(ads.Backend().InterstitialOpen());
    EXPECT_FALSE(failPanel.ActiveInScene()) << "lost behind the advert";
    EXPECT_EQ(engine.GetTime().time, 0) << "the contest's clock ran behind the advert";
    EXPECT_EQ(opponent->GetTransform().Position(), start) << "the opponent pulled behind the advert";
    engine.SetClock(std::make_unique<VirtualClock>(10));

    SDL_Event click{};
    click.button.button = SDL_BUTTON_LEFT;
    Vector2 close = LayOutAds({kWidth, kHeight}).closeButton.Center();
    click.button.x = static_cast<int>(close.x);
    click.button.y = kHeight - static_cast<int>(close.y);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        click.type = type;
        ASSERT_EQ(SDL_PushEvent(&click), 1);
        frames(1);
    }
    ASSERT_FALSE(ads.Backend().InterstitialOpen());

    // Its clock starts now: half a second to the set-up, then the count.
    SceneObject* countdown = &At("VehicleCanvas/PullCountdown");
    auto until = [&](double seconds) {
        while (engine.GetTime().time < seconds - 1e-6) frames(1);
    };
    until(0.7);
    ASSERT_TRUE(countdown->ActiveInScene());
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "3");
    until(3.3);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "1");
    EXPECT_EQ(opponent->GetComponent<OpponentPull>()->Throttle(), 0) << "the opponent pulls before the count";
    EXPECT_NEAR(opponent->GetTransform().Position().z, start.z, 0.2f) << "the opponent moved before the count";
    until(3.6);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Pull!");
    EXPECT_GT(opponent->GetComponent<OpponentPull>()->Throttle(), 0);
    // On a light throttle the contest is lost now, as it always was.
    engine.Module<HeldControls>().script.throttle = 0.3f;
    for (int i = 0; i < 300 && !failPanel.ActiveInScene(); ++i) frames(1);
    EXPECT_TRUE(failPanel.ActiveInScene());
}

}  // namespace
}  // namespace furrow::testing
