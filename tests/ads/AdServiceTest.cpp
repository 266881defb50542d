/*
 * Drives the advert service inside a real Engine, because an answer to a rewarded request can come
 * with a later frame rather than inside the call. Garage plays the part of the caller: it asks for
 * an advert, and its counters record which callback came back and when. The headless tests set an
 * outcome or take the default one, while the windowed tests run a countdown on a virtual clock or
 * answer the consent prompt. Request counts, banner state and faults belong to the engine under
 * test, so a test builds its own engine and starts from zero.
 */
#include <gtest/gtest.h>

#include "../platform/TempProject.h"
#include "ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// One bare root object is enough to make a scene change happen without any game behaviour running.
std::unique_ptr<Scene> EmptyScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->roots.push_back(std::make_unique<SceneObject>("Root"));
    return scene;
}

// What the garage does with a rewarded advert: coins only in the reward callback.
struct Garage {
    // Rises by 100 together with rewards, so coins equals 100 * rewards for as long as the reward
    // callback is the one place that pays.
    int coins = 0;
    int rewards = 0;
    int failures = 0;
    void Ask(AdService& ads) {
        // Both callbacks capture this, so a Garage has to stay alive while frames that could still
        // answer it are run.
        ads.ShowRewarded([this] {
            ++rewards;
            coins += 100;
        },
                         [this] { ++failures; });
    }
};

struct OutcomeCase {
    const char* name;
    RewardedOutcome outcome;
    // Failures already counted when ShowRewarded returns, before a frame has run: 1 for FailAtOnce
    // and 0 for the other outcomes.
    int failuresBeforeReturn;
    // Totals once ten frames have passed. For FailLater they are 0 and 1, for NoAnswer both stay
    // 0.
    int rewardsAfter, failuresAfter;
};
// Googletest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the struct's bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class RewardedOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RewardedOutcomes, AtMostOneCallbackAndTheRewardOnlyInItsCallback) {
    const OutcomeCase& c = GetParam();
    Engine engine;
    engine.Scenes().Activate(EmptyScene("Garage"));
    AdService& ads = engine.Module<AdService>();
    // Set before the request, since FailAtOnce has to act inside the call itself.
    ads.SetOutcome(c.outcome);
    Garage garage;
    garage.Ask(ads);
    EXPECT_EQ(garage.failures, c.failuresBeforeReturn);
    EXPECT_EQ(garage.rewards, 0) << "never before the advert has run";
    // More frames than an answer needs, so that a callback fired twice would push a count above
    // what the case expects.
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_EQ(garage.rewards, c.rewardsAfter);
    EXPECT_EQ(garage.failures, c.failuresAfter);
    EXPECT_EQ(garage.coins, 100 * garage.rewards);
    // A request counts as one whatever becomes of it, including when it fails at once or gets no
    // answer.
    EXPECT_EQ(ads.Requests("rewarded"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedOutcomes,
                         ::testing::Values(OutcomeCase{"Reward", RewardedOutcome::Reward, 0, 1, 0},
                                           OutcomeCase{"FailAtOnce", RewardedOutcome::FailAtOnce, 1, 0, 1},
                                           OutcomeCase{"FailLater", RewardedOutcome::FailLater, 0, 0, 1},
                                           OutcomeCase{"NoAnswer", RewardedOutcome::NoAnswer, 0, 0, 0}),
                         CaseName());

// No outcome is set, so this also fixes the headless default, which is a reward. The request falls
// between two frames: nothing has come back when it returns, and one more RunFrame is enough to
// bring the answer.
TEST(AdService, CallbacksWaitForTheEndOfTheFrame) {
    Engine engine;
    AdService& ads = engine.Module<AdService>();
    engine.RunFrame();
    Garage garage;
    garage.Ask(ads);
    EXPECT_EQ(garage.rewards, 0);
    engine.RunFrame();
    EXPECT_EQ(garage.rewards, 1);
}

// Only the outcomes that answer later are tried. FailAtOnce would have called back before the
// scene could change, and NoAnswer has nothing to drop.
TEST(AdService, AnAnswerAfterTheSceneChangedIsDropped) {
    for (RewardedOutcome outcome : {RewardedOutcome::Reward, RewardedOutcome::FailLater}) {
        Engine engine;
        engine.Scenes().Activate(EmptyScene("GamePlay"));
        AdService& ads = engine.Module<AdService>();
        ads.SetOutcome(outcome);
        Garage garage;
        garage.Ask(ads);
        // Changed before a frame has run, while the answer to the first request is still pending.
        engine.Scenes().Activate(EmptyScene("MainMenu"));
        for (int i = 0; i < 5; ++i) engine.RunFrame();
        EXPECT_EQ(garage.rewards + garage.failures, 0) << static_cast<int>(outcome);
        // The new scene's own requests are answered as usual.
        garage.Ask(ads);
        // The outcome set above still holds, so the second request brings one reward or one
        // failure. A sum of 2 would mean that the dropped answer came through after all.
        engine.RunFrame();
        EXPECT_EQ(garage.rewards + garage.failures, 1) << static_cast<int>(outcome);
    }
}

TEST(AdService, AWindowedRewardGoesToTheEndOfItsCountdown) {
    EngineOptions options;
    // In a window the request opens an advert with a countdown in the backend, so no outcome is
    // set here.
    options.headless = false;
    Engine engine(options);
    engine.SetClock(std::make_unique<VirtualClock>(10));
    AdService& ads = engine.Module<AdService>();
    Garage garage;
    garage.Ask(ads);
    // At ten frames a second, 45 frames end short of the 5 s countdown and the ten that follow
    // carry it past the end.
    for (int i = 0; i < 45; ++i) engine.RunFrame();
    EXPECT_EQ(garage.rewards, 0) << "4.4 s of the 5 s countdown";
    EXPECT_TRUE(ads.Backend().RewardedOpen());
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_EQ(garage.rewards, 1);
    garage.Ask(ads);
    engine.RunFrame();
    ads.Backend().CloseRewarded();  // the player closes it early
    engine.RunFrame();
    // Still the 1 from the first advert: closing the second one early pays nothing and goes to the
    // failure callback instead.
    EXPECT_EQ(garage.rewards, 1);
    EXPECT_EQ(garage.failures, 1);
}

// Slots 0 and 2 go on, everything goes off, then slot 1 goes on, so slot 1 alone is left showing.
// Hiding slot 1 before it was shown is counted like any request and raises no fault.
TEST(AdService, RequestsAreCountedAndBannersFollowThem) {
    Engine engine;
    AdService& ads = engine.Module<AdService>();
    ads.ShowBanner(0);
    ads.ShowBanner(2);
    ads.HideBanner(1);
    ads.HideAllBanners();
    ads.ShowBanner(1);
    ads.ShowInterstitial();
    ads.ShowInterstitial();
    ads.ShowLoadingInterstitial();
    EXPECT_EQ(ads.Requests("banner-show-0"), 1);
    EXPECT_EQ(ads.Requests("banner-show-2"), 1);
    EXPECT_EQ(ads.Requests("banner-hide-1"), 1);
    EXPECT_EQ(ads.Requests("banner-hide-all"), 1);
    EXPECT_EQ(ads.Requests("interstitial"), 2);
    EXPECT_EQ(ads.Requests("loading-interstitial"), 1);
    EXPECT_EQ(ads.Requests("rewarded"), 0);
    EXPECT_TRUE(ads.BannerShown(1));
    EXPECT_FALSE(ads.BannerShown(0));
    EXPECT_FALSE(ads.BannerShown(2));
    EXPECT_TRUE(engine.Faults().empty());
}

TEST(AdService, ASlotOutsideTheTableIsReported) {
    Engine engine;
    AdService& ads = engine.Module<AdService>();
    ads.ShowBanner(3);
    // Counted although the slot does not exist; the bad number shows up as a fault and not as a
    // missing request.
    EXPECT_EQ(ads.Requests("banner-show-3"), 1);
    EXPECT_FALSE(ads.BannerShown(3));
    ASSERT_EQ(engine.Faults().size(), 1u);
    EXPECT_EQ(engine.Faults()[0], "AdService: show of banner slot 3, which is not in the slot table (0, 1, 2)");
}

TEST(AdService, TheConsentAnswerIsKeptUnderTheLayersOwnKey) {
    Engine engine;
    // A key that nobody has written reads as 0, which here means that no answer is stored.
    EXPECT_EQ(engine.Store().GetInt("ads:consent"), 0);
    AdService& ads = engine.Module<AdService>();
    EXPECT_EQ(ads.Consent(), ConsentAnswer::Granted) << "a headless run answers as its settings say";
    EXPECT_FALSE(ads.ConsentPromptShowing());
    EXPECT_EQ(engine.Store().GetInt("ads:consent"), 0) << "nobody was asked, so nothing is kept";
    ads.AnswerConsent(false);
    // The answer is stored without a frame in between, as the enum's number. Renumbering
    // ConsentAnswer would therefore change the meaning of answers already saved.
    EXPECT_EQ(engine.Store().GetInt("ads:consent"), static_cast<int32_t>(ConsentAnswer::Denied));
}

TEST(AdService, AWindowedFirstStartShowsTheConsentPromptUntilAnswered) {
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    AdService& ads = engine.Module<AdService>();
    // The prompt is up as soon as the module is there, before a frame has run, and answering takes
    // it down just as directly.
    EXPECT_TRUE(ads.ConsentPromptShowing());
    ads.AnswerConsent(true);
    EXPECT_FALSE(ads.ConsentPromptShowing());
    EXPECT_EQ(ads.Consent(), ConsentAnswer::Granted);
}

}  // namespace
}  // namespace furrow::testing

namespace furrow::testing {
namespace {

TEST(AdService, AHeadlessRunsAnswerIsNotKeptSoAWindowStillAsks) {
    TempProject saves;
    EngineOptions options;
    // Both engines use this directory, so the windowed one would find an answer that the headless
    // one had kept.
    options.saveDir = saves.Dir();
    {
        // The scope ends the headless engine before the windowed one starts, so whatever it saves
        // on shutdown is covered too.
        Engine headless(options);
        EXPECT_FALSE(headless.Module<AdService>().ConsentPromptShowing());
        headless.RunFrame();
    }
    options.headless = false;
    Engine windowed(options);
    EXPECT_TRUE(windowed.Module<AdService>().ConsentPromptShowing());
}

}  // namespace
}  // namespace furrow::testing
