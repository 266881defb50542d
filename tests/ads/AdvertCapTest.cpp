/*
 * Checks when an interstitial may be shown, first on FrequencyCap alone and then through the
 * advert service in an engine. The cap decides from three things: the time since a full-screen
 * advert closed, the frame of the last request, and whether a mission is opening. In the service
 * tests Requests also counts the calls that were turned away, while Shown and the backend's open
 * state tell what got through. Game time has to stand still while such an advert is open and go on
 * from its close.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../CaseName.h"
#include "ads/AdService.h"
#include "ads/FrequencyCap.h"
#include "platform/core/Engine.h"

namespace furrow::testing {
namespace {

struct CapCase {
    std::string name;
    // Brings a fresh cap into the state under test through its own calls, in the order the game
    // would make them.
    std::function<void(FrequencyCap&)> before;
    double now;
    // Requests that carry the same frame number count as one press.
    uint64_t frame;
    bool allowed;
};
void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }

class Cap : public ::testing::TestWithParam<CapCase> {};

TEST_P(Cap, DecidesAsAGoodNetworkWould) {
    // The gap is 90 seconds from the close. After Closed(10) an interstitial is refused at 99.9
    // and allowed at 100, so the boundary itself already counts as passed.
    FrequencyCap cap(90);
    GetParam().before(cap);
    EXPECT_EQ(cap.AllowsInterstitial(GetParam().now, GetParam().frame), GetParam().allowed);
}

// Requested(7) blocks frame 7 but not frame 8, although the time has not moved: a request by
// itself does not start the gap, a close does.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cap,
    ::testing::Values(CapCase{"NoAdvertYet", [](FrequencyCap&) {}, 0, 1, true},
                      CapCase{"WithinTheGapAfterAClose", [](FrequencyCap& c) { c.Closed(10); }, 99.9, 9, false},
                      CapCase{"OnceTheGapHasPassed", [](FrequencyCap& c) { c.Closed(10); }, 100, 9, true},
                      CapCase{"OnTheSamePressAsAnother", [](FrequencyCap& c) { c.Requested(7); }, 0, 7, false},
                      CapCase{"OnTheNextPress", [](FrequencyCap& c) { c.Requested(7); }, 0, 8, true},
                      CapCase{"WhileTheMissionOpens", [](FrequencyCap& c) { c.SetMissionOpening(true); }, 0, 1, false},
                      CapCase{"OnceThePlayerHasDriven",
                              [](FrequencyCap& c) {
                                  c.SetMissionOpening(true);
                                  c.SetMissionOpening(false);
                              },
                              0, 1, true}),
    CaseName());

// A window's advert layer on the engine's virtual clock, ten frames a second.
struct Windowed {
    // The options are built inside the initialiser because the engine has to be windowed from its
    // construction. ads comes after engine, since members are initialised in the order of their
    // declaration and it is taken from the engine.
    Engine engine{[] {
        EngineOptions options;
        options.headless = false;
        return options;
    }()};
    AdService& ads = engine.Module<AdService>();
    Windowed() { engine.SetClock(std::make_unique<VirtualClock>(10)); }
    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 89.5 s gives 895 frames and a product that
        // lands a hair under a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) engine.RunFrame();
    }
};

TEST(AdvertLayer, GameTimeStandsWhileAFullScreenAdvertIsOpenAndItsCloseStartsTheGap) {
    Windowed w;
    w.Seconds(1);
    w.ads.ShowInterstitial();
    ASSERT_TRUE(w.ads.Backend().InterstitialOpen());
    // Game time at the moment the advert opened, which has to come back unchanged as long as it is
    // up.
    double held = w.engine.GetTime().time;
    w.Seconds(3);
    EXPECT_EQ(w.engine.GetTime().time, held);
    EXPECT_EQ(w.engine.GetTime().timeScale, 1) << "the game's own speed is left alone";
    w.Seconds(3);  // it closes by itself after five seconds
    EXPECT_FALSE(w.ads.Backend().InterstitialOpen());
    // Six seconds less the five of the advert leave about one second of game time. The tolerance
    // of 0.15 allows for a frame more or less at the close.
    EXPECT_NEAR(w.engine.GetTime().time, held + 1, 0.15) << "time went on from the close";

    w.ads.ShowInterstitial();
    EXPECT_FALSE(w.ads.Backend().InterstitialOpen()) << "asked again within the gap";
    EXPECT_EQ(w.ads.Requests("interstitial"), 2);
    EXPECT_EQ(w.ads.Shown("interstitial"), 1);
    // The rewarded advert the player asks for is never turned away.
    w.ads.ShowRewarded([] {}, [] {});
    EXPECT_TRUE(w.ads.Backend().RewardedOpen());
    // Closed by hand before a frame has run, and it still starts a new gap: 89.5 s later an
    // interstitial is refused, and one second after that, at 90.5 s, it is allowed.
    w.ads.CloseFullScreen();
    w.Seconds(89.5);
    w.ads.ShowInterstitial();
    EXPECT_FALSE(w.ads.Backend().InterstitialOpen()) << "the rewarded advert's close started the gap again";
    w.Seconds(1);
    w.ads.ShowInterstitial();
    EXPECT_TRUE(w.ads.Backend().InterstitialOpen());
    // Four interstitials have been asked for by now and two were shown.
    EXPECT_EQ(w.ads.Shown("interstitial"), 2);
}

TEST(AdvertLayer, ALoadingInterstitialIsShownWhenItComesOnAndHoldsTimeOnlyThen) {
    Windowed w;
    w.ads.ShowLoadingInterstitial();
    double before = w.engine.GetTime().time;
    w.Seconds(1);
    // The countdown is still running after one second and has ended by the second one. The advert
    // counts as shown when it opens, not when it is asked for.
    EXPECT_EQ(w.ads.Shown("loading-interstitial"), 0);
    EXPECT_GT(w.engine.GetTime().time, before) << "the countdown itself does not hold the game";
    w.Seconds(1);
    EXPECT_TRUE(w.ads.Backend().InterstitialOpen());
    EXPECT_EQ(w.ads.Shown("loading-interstitial"), 1);
    double held = w.engine.GetTime().time;
    w.Seconds(2);
    EXPECT_EQ(w.engine.GetTime().time, held);
}

// The engine is headless and no advert has closed, so the refusals here come from the mission flag
// and the frame number and not from the gap.
TEST(AdvertLayer, NoInterstitialWhileAMissionOpensAndNoneOnTheSamePress) {
    Engine engine;
    engine.Scenes().Activate(std::make_unique<Scene>());
    AdService& ads = engine.Module<AdService>();
    ads.SetMissionOpening(true);
    ads.ShowInterstitial();
    ads.ShowLoadingInterstitial();
    EXPECT_EQ(ads.Shown("interstitial"), 0);
    EXPECT_FALSE(ads.Backend().LoadingCountdownRunning());
    // A scene change ends the opening with its scene.
    engine.Scenes().Activate(std::make_unique<Scene>());
    EXPECT_FALSE(ads.MissionOpening());
    // Moves on to a new frame, so that the interstitials refused above cannot be what blocks the
    // next one.
    engine.RunFrame();
    ads.ShowRewarded([] {}, [] {});
    ads.ShowInterstitial();
    EXPECT_EQ(ads.Shown("interstitial"), 0) << "on the same press as the rewarded advert";
    // One was asked for during the opening and one after the rewarded advert; both are counted and
    // neither was shown.
    EXPECT_EQ(ads.Requests("interstitial"), 2);
}

}  // namespace
}  // namespace furrow::testing
