/*
 * Checks the built-in advert backend without an engine, so time moves only by the seconds passed
 * to Advance. Full-screen adverts are opened by a call and end when their time is up or when they
 * are closed. A rewarded advert reports through a result that carries the number given to
 * OpenRewarded, and TakeResults hands the results over and empties the list, so taking twice shows
 * whether an advert reported more than once.
 */
#include <gtest/gtest.h>

#include "ads/HouseAds.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

HouseAds Backend() {
    return HouseAds({{0, "banner", "top", {320, 50}}, {1, "medium-rectangle", "bottom-left", {300, 250}},
                     {2, "banner", "bottom", {320, 50}}},
                    {/*interstitialSeconds*/ 5, /*rewardedSeconds*/ 5, /*loadingSeconds*/ 1.5});
}

TEST(HouseAds, BannersShowAndHideBySlot) {
    HouseAds ads = Backend();
    ads.ShowBanner(0);
    ads.ShowBanner(1);
    ads.HideBanner(0);
    EXPECT_FALSE(ads.BannerShown(0));
    EXPECT_TRUE(ads.BannerShown(1));
    ads.ShowBanner(2);
    ads.HideAllBanners();
    for (int slot : {0, 1, 2}) EXPECT_FALSE(ads.BannerShown(slot)) << slot;
    // The table ends at slot 2, so 3 is the first number outside it.
    EXPECT_FALSE(ads.HasSlot(3));
}

TEST(HouseAds, AnInterstitialClosesWhenClosedOrWhenItsTimeIsUp) {
    HouseAds ads = Backend();
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.InterstitialOpen());
    ads.CloseInterstitial();
    EXPECT_FALSE(ads.InterstitialOpen());
    ads.ShowInterstitial();
    // 4.9 s is short of the 5 and another 0.2 s makes 5.1. Staying off the exact end keeps
    // rounding in the sum from deciding the test.
    ads.Advance(4.9);
    EXPECT_TRUE(ads.InterstitialOpen());
    ads.Advance(0.2);
    EXPECT_FALSE(ads.InterstitialOpen());
}

TEST(HouseAds, TheLoadingInterstitialCountsDownThenOpens) {
    HouseAds ads = Backend();
    ads.ShowLoadingInterstitial();
    EXPECT_TRUE(ads.LoadingCountdownRunning());
    EXPECT_FALSE(ads.InterstitialOpen());
    ads.Advance(1.0);
    EXPECT_FALSE(ads.InterstitialOpen());
    // 1.0 + 0.6 = 1.6 s runs past the 1.5 s countdown. The extra 0.1 s is not taken off the
    // interstitial, which still has its full 5 s.
    ads.Advance(0.6);
    EXPECT_FALSE(ads.LoadingCountdownRunning());
    EXPECT_TRUE(ads.InterstitialOpen());
    EXPECT_EQ(ads.SecondsLeft(), 5) << "the interstitial's own time starts when it opens";
}

struct RewardedCase {
    const char* name;
    double watched;  // seconds before the player closes it (or more than the countdown)
    // When false the advert is left to end by itself, with no close call to bring about its
    // result.
    bool closes;
    bool rewarded;
};
void PrintTo(const RewardedCase& c, std::ostream* out) { *out << c.name; }

class Rewarded : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(Rewarded, EarnsOnlyWhenTheCountdownRunsOut) {
    const RewardedCase& c = GetParam();
    HouseAds ads = Backend();
    // The 7 has no meaning of its own; it is there to be found again in the result.
    ads.OpenRewarded(7);
    ads.Advance(c.watched);
    if (c.closes) ads.CloseRewarded();
    std::vector<HouseAds::RewardedResult> results = ads.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].request, 7u);
    EXPECT_EQ(results[0].rewarded, c.rewarded);
    EXPECT_FALSE(ads.RewardedOpen());
    // A late close and ten more seconds must add nothing once the advert has reported.
    ads.CloseRewarded();
    ads.Advance(10);
    EXPECT_TRUE(ads.TakeResults().empty()) << "one result per advert";
}

// Exactly 5.0 s already counts as watched to the end, while a close at 4.99 s earns nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Rewarded,
                         ::testing::Values(RewardedCase{"WatchedToTheEnd", 5.0, false, true},
                                           RewardedCase{"ClosedAtOnce", 0, true, false},
                                           RewardedCase{"ClosedJustBeforeTheEnd", 4.99, true, false}),
                         CaseName());

TEST(HouseAds, ARewardedAdvertWhileAnotherShowsFailsAndAbandonedOnesGiveNothing) {
    HouseAds ads = Backend();
    ads.OpenRewarded(1);
    // Refused on the spot with a failed result under its own number 2, while the first advert runs
    // on as request 1.
    ads.OpenRewarded(2);
    std::vector<HouseAds::RewardedResult> results = ads.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].request, 2u);
    EXPECT_FALSE(results[0].rewarded);
    EXPECT_EQ(ads.RewardedRequest(), 1u);
    // Abandoning leaves no result at all, whereas CloseRewarded reports a failure. The ten seconds
    // after it would have been enough to earn the reward.
    ads.AbandonRewarded();
    ads.Advance(10);
    EXPECT_TRUE(ads.TakeResults().empty());
    EXPECT_FALSE(ads.RewardedOpen());
}

}  // namespace
}  // namespace furrow::testing
