/*
 * Drives a garage of three tractors and checks what it shows, what it saves and how it handles
 * purchases and adverts. Stored values that the garage should begin with are written before Start;
 * the tests then browse, buy, select or answer an advert and read back the store, the buttons and
 * the labels. The menu around it is a FakeMenu, which keeps the callbacks of an advert until the
 * test calls them. Tests that change the coins run a frame before they read a balance label.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GarageStage.h"
#include "platform/presentation/Material.h"
#include "progression/SavedKeys.h"

namespace furrow::testing {
namespace {

TEST(CharacterSelectionMenu, EmptyStoreShowsTractorZeroOwnedByTheSceneAndNoCoins) {
    GarageStage stage;
    stage.Start();
    // Shown gives one digit per tractor, with a 1 for the one on display, so "100" is tractor 0
    // alone.
    EXPECT_EQ(stage.Shown(), "100");
    EXPECT_EQ(stage.garage->BuyPlayer->text, "0$");
    // Select is offered although the store holds no ownership entry for tractor 0.
    EXPECT_TRUE(stage.SelectShown());
    EXPECT_EQ(stage.garage->CoinTextGrage->text, "0");
    EXPECT_EQ(stage.garage->MenuCoins->text, "0");
}

// An edited store or a build with fewer tractors: the garage shows
// tractor 0 and indexes nothing past its list.
TEST(CharacterSelectionMenu, StoredTractorOutsideTheListFallsBackToTheFirst) {
    // Indices 0 to 2 exist, so 3 is the first one past the end; the negative values test the lower
    // bound.
    for (int32_t stored : {1, 2, 3, 7, -1, -100}) {
        GarageStage stage;
        Write(stage.engine.Store(), keys::SelectedCharacterPlayer, stored);
        stage.Start();
        bool inList = stored >= 0 && stored < 3;
        EXPECT_EQ(stage.garage->selectedCharacterPlayer, inList ? stored : 0) << stored;
        EXPECT_EQ(stage.Shown(), inList ? std::string(stored == 1 ? "010" : "001") : "100") << stored;
        // Back goes to the saved tractor again, so it needs the same range check as the start.
        stage.garage->Back();
        EXPECT_EQ(stage.Shown(), inList ? std::string(stored == 1 ? "010" : "001") : "100") << stored;
    }
}

TEST(CharacterSelectionMenu, BrowsingWrapsBothWaysAndShowsEachPrice) {
    GarageStage stage;
    stage.Start();
    // Starting from tractor 0, the steps go to 1, 2 and back to 0; the prices follow the same
    // order.
    const char* forward[] = {"010", "001", "100"};
    const char* prices[] = {"300$", "500$", "0$"};
    for (int step = 0; step < 3; ++step) {
        stage.Next();
        EXPECT_EQ(stage.Shown(), forward[step]) << "forward step " << step;
        EXPECT_EQ(stage.garage->BuyPlayer->text, prices[step]);
    }
    // Three steps forward have come back to tractor 0, so one step back has to wrap to 2.
    stage.Previous();
    EXPECT_EQ(stage.Shown(), "001") << "back from the first shows the last";
    // Reverse plays on the tractor that arrives, whereas Forward plays on the one that leaves.
    EXPECT_EQ(stage.garage->playerObjects[2]->GetComponent<Animator>()->CurrentState(), "Reverse");
}

TEST(CharacterSelectionMenu, BrowseStepsHideTheButtonsWhileTheyRun) {
    GarageStage stage;
    stage.Start();
    // Called directly and not through stage.Next, because the test looks at the state in the
    // middle of the step.
    stage.garage->NextCharacterPlayer();
    EXPECT_FALSE(stage.garage->NextPrvBtns->ActiveSelf());
    EXPECT_EQ(stage.garage->playerObjects[0]->GetComponent<Animator>()->CurrentState(), "Forward")
        << "forward plays on the tractor that leaves";
    // The change falls between 0.7 and 0.9 seconds: at 0.7 the old tractor still shows, and by 0.9
    // the new one is there and the buttons are back.
    stage.Seconds(0.7);
    EXPECT_EQ(stage.Shown(), "100");
    stage.Seconds(0.2);
    EXPECT_EQ(stage.Shown(), "010");
    EXPECT_TRUE(stage.garage->NextPrvBtns->ActiveSelf());
}

// Select, Buy and the price tag match the tractor on display from the very
// frame a browse step brings it, before the next frame's refresh: a click
// in between must not select a tractor the player does not own.
TEST(CharacterSelectionMenu, TheButtonsMatchTheTractorFromTheFrameItArrives) {
    struct Case {
        const char* name;
        bool forward;
        const char* shown;
        const char* price;
    };
    for (Case c : {Case{"Next", true, "010", "300$"}, Case{"Previous", false, "001", "500$"}}) {
        GarageStage stage;
        stage.Start();
        // Select must be visible to begin with, or finding it hidden later would prove nothing.
        ASSERT_TRUE(stage.SelectShown());
        if (c.forward) {
            stage.garage->NextCharacterPlayer();
        } else {
            stage.garage->PreviousCharacterPlayer();
        }
        // Advances one frame at a time and stops on the very frame the display changes. Another
        // frame before the checks could refresh the buttons and hide a late update. The limit of
        // 120 ends the loop if nothing arrives, and the ASSERT below then fails.
        for (int frame = 0; frame < 120 && stage.Shown() == "100"; ++frame) stage.Frames(1);
        ASSERT_EQ(stage.Shown(), c.shown) << c.name;
        EXPECT_FALSE(stage.garage->SelectBtn->ActiveSelf()) << c.name;
        EXPECT_TRUE(stage.garage->BuyBtn->ActiveSelf()) << c.name;
        EXPECT_TRUE(stage.garage->pricebtn->ActiveSelf()) << c.name;
        EXPECT_EQ(stage.garage->BuyPlayer->text, c.price) << c.name;
    }
}

TEST(CharacterSelectionMenu, PurchasesSpendWhatTheStoreHoldsNowOrChangeNothing) {
    struct Case {
        const char* name;
        int32_t coinsAtStart;
        int32_t coinsAtPurchase;  // written by someone else after start-up
        int32_t coinsAfter;
        int32_t owned;  // "BoolData1" afterwards
        bool lessCoinPanel;
    };
    // Tractor 1 costs 300. In BalanceChangedSinceStartUp the purchase must leave 1300 - 300 =
    // 1000; a balance remembered from the start would leave 4700. In BalanceFellSinceStartUp the
    // remembered 5000 would pay for the tractor, but the 100 now stored does not, so nothing
    // changes and the panel opens.
    for (Case c : {Case{"ExactlyThePrice", 0, 300, 0, 1, false}, Case{"OneCoinShort", 299, 299, 299, 0, true},
                   Case{"BalanceChangedSinceStartUp", 5000, 1300, 1000, 1, false},
                   Case{"BalanceFellSinceStartUp", 5000, 100, 100, 0, true}}) {
        GarageStage stage;
        SaveStore& store = stage.engine.Store();
        Write(store, keys::Coins, c.coinsAtStart);
        stage.Start();
        stage.Next();
        // Written after the browse step and right before Buy, so no frame runs in between to pick
        // up the new balance.
        Write(store, keys::Coins, c.coinsAtPurchase);
        stage.garage->Buy();
        EXPECT_EQ(Read(store, keys::Coins), c.coinsAfter) << c.name;
        EXPECT_EQ(Read(store, TractorOwnershipKey(1)), c.owned) << c.name;
        EXPECT_EQ(stage.garage->LessCoinPanel->ActiveSelf(), c.lessCoinPanel) << c.name;
        // Select and the particle effect follow the purchase at once, before another frame runs.
        EXPECT_EQ(stage.SelectShown(), c.owned == 1) << c.name;
        EXPECT_EQ(stage.garage->particle->IsPlaying(), c.owned == 1) << c.name;
        stage.Frames(1);
        EXPECT_EQ(stage.garage->CoinTextGrage->text, std::to_string(c.coinsAfter)) << c.name;
    }
}

TEST(CharacterSelectionMenu, OwnershipFromAnEarlierRunShowsTheSelectButtonWhenBrowsedTo) {
    struct Case {
        int32_t stored;
        bool owned;
    };
    // Exactly 1 means owned: a stored 2 counts as not owned, just as 0 does.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        GarageStage stage;
        Write(stage.engine.Store(), TractorOwnershipKey(2), c.stored);
        stage.Start();
        // Two steps lead from tractor 0 to tractor 2, the one whose ownership was written.
        stage.Next();
        stage.Next();
        EXPECT_EQ(stage.garage->BuyPlayer->text, "500$");
        EXPECT_EQ(stage.SelectShown(), c.owned) << "BoolData2 = " << c.stored;
        EXPECT_EQ(stage.garage->pricebtn->ActiveSelf(), !c.owned);
    }
}

TEST(CharacterSelectionMenu, SelectStoresTheTractorOnDisplayAndLeavesTheMenuBehindACover) {
    GarageStage stage;
    SceneObject& next = stage.Add("NextPanel", false);
    stage.Start();
    stage.Next();
    stage.garage->Select(&next);
    EXPECT_EQ(Read(stage.engine.Store(), keys::SelectedCharacterPlayer), 1);
    EXPECT_TRUE(next.ActiveSelf());
    EXPECT_FALSE(stage.menu.panels.MenuEnv->ActiveSelf());
    // The cover goes up in the same call that hides the menu. The interstitial has been shown once
    // by 1.55 seconds, and the cover is gone by 1.75.
    EXPECT_TRUE(stage.menu.panels.AddsPanel->ActiveSelf());
    stage.Seconds(1.55);
    EXPECT_EQ(stage.menu.interstitials, 1);
    stage.Seconds(0.2);
    EXPECT_FALSE(stage.menu.panels.AddsPanel->ActiveSelf());
}

TEST(CharacterSelectionMenu, BackShowsTheSavedTractorAndBrowsingGoesOnFromIt) {
    GarageStage stage;
    Write(stage.engine.Store(), keys::SelectedCharacterPlayer, 2);
    stage.Start();
    // The step wraps from 2 to 0 without a Select, so the saved choice is still 2 when Back is
    // called.
    stage.Next();
    EXPECT_EQ(stage.Shown(), "100");
    stage.garage->Back();
    EXPECT_EQ(stage.Shown(), "001");
    EXPECT_EQ(stage.garage->BuyPlayer->text, "500$") << "the price and Buy follow the tractor that shows";
    // From tractor 2 the next is 0. Had Back left the browsing position at 0, this step would
    // bring up tractor 1 instead.
    stage.Next();
    EXPECT_EQ(stage.Shown(), "100") << "one tractor at a time";
}

TEST(CharacterSelectionMenu, CoinAndTractorAdvertsPayOnRewardOnlyAndOnce) {
    struct Case {
        const char* name;
        bool tractorAdvert;
        int answers;  // 0 none, 1 reward, 2 reward twice, 3 failure, 4 failure then reward
        int32_t coins;
        int32_t owned;
        bool rewardedPanel;
        bool failPanel;
    };
    // The first answer settles a request: a second reward pays nothing more, and a reward after a
    // failure pays nothing at all. The rewarded panel belongs to the coin advert; a tractor reward
    // gives ownership without opening it.
    for (Case c : {Case{"CoinReward", false, 1, 1000, 0, true, false},
                   Case{"CoinRewardDeliveredTwice", false, 2, 1000, 0, true, false},
                   Case{"CoinFailure", false, 3, 0, 0, false, true},
                   Case{"CoinFailureThenLateReward", false, 4, 0, 0, false, true},
                   Case{"CoinNoAnswer", false, 0, 0, 0, false, false},
                   Case{"TractorReward", true, 1, 0, 1, false, false},
                   Case{"TractorFailure", true, 3, 0, 0, false, true}}) {
        GarageStage stage;
        stage.Start();
        // Moves to tractor 1, which is not owned, so that the tractor advert has something to
        // give.
        stage.Next();
        c.tractorAdvert ? stage.garage->TractorRewardBtn() : stage.garage->CoinRewardBtn();
        ASSERT_EQ(stage.menu.rewarded.size(), 1u) << c.name;
        // The reference holds only while no further request is added, since growing the vector may
        // move its elements.
        FakeMenu::Request& request = stage.menu.rewarded[0];
        if (c.answers == 1 || c.answers == 2) request.onReward();
        if (c.answers == 2) request.onReward();
        if (c.answers == 3 || c.answers == 4) request.onFailure();
        if (c.answers == 4) request.onReward();
        stage.Frames(1);
        SaveStore& store = stage.engine.Store();
        EXPECT_EQ(Read(store, keys::Coins), c.coins) << c.name;
        EXPECT_EQ(Read(store, TractorOwnershipKey(1)), c.owned) << c.name;
        EXPECT_EQ(stage.SelectShown(), c.owned == 1) << c.name;
        EXPECT_EQ(stage.menu.panels.RewardedPanel->ActiveSelf(), c.rewardedPanel) << c.name;
        EXPECT_EQ(stage.menu.panels.RewardFail->ActiveSelf(), c.failPanel) << c.name;
        EXPECT_EQ(stage.garage->MenuCoins->text, std::to_string(c.coins)) << c.name;
    }
}

TEST(CharacterSelectionMenu, TwoCoinAdvertsAddTwoThousand) {
    GarageStage stage;
    stage.Start();
    for (int i = 0; i < 2; ++i) {
        stage.garage->CoinRewardBtn();
        // back() is the request just made. Paying once applies to a single request, so two
        // requests add 1000 twice.
        stage.menu.rewarded.back().onReward();
    }
    stage.Frames(1);
    EXPECT_EQ(stage.garage->CoinTextGrage->text, "2000");
}

TEST(CharacterSelectionMenu, TheCoinAdvertAndPurchasesKeepTheBalanceBetweenNothingAndTheTop) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        bool advert;      // else buys tractor 1
        int32_t price;    // of tractor 1
        int32_t balance;  // before
        int32_t after;
    };
    // kMax - 1000 plus 1000 lands exactly on the top, while kMax - 999 would pass it by one and is
    // held there. A price of -1 would add a coin to a full balance, so that purchase must leave it
    // at the top and not wrap.
    for (Case c : {Case{"AdvertFromNothing", true, 300, 0, 1000}, Case{"AdvertUpToTheTop", true, 300, kMax - 1000, kMax},
                   Case{"AdvertPastTheTop", true, 300, kMax - 999, kMax}, Case{"AdvertAtTheTop", true, 300, kMax, kMax},
                   Case{"PurchaseAtTheTop", false, 300, kMax, kMax - 300},
                   Case{"PurchaseWithANegativePriceAtTheTop", false, -1, kMax, kMax}}) {
        GarageStage stage;
        SaveStore& store = stage.engine.Store();
        Write(store, keys::Coins, c.balance);
        // The case's price is put in before Start, so the garage has no chance to work with the
        // old one.
        stage.garage->playerObjects[1]->GetComponent<PlayerData>()->PurchasingMoney = c.price;
        stage.Start();
        stage.Next();
        if (c.advert) {
            stage.garage->CoinRewardBtn();
            stage.menu.rewarded.back().onReward();
        } else {
            stage.garage->Buy();
        }
        stage.Frames(1);
        EXPECT_EQ(Read(store, keys::Coins), c.after) << c.name;
        EXPECT_EQ(stage.garage->MenuCoins->text, std::to_string(c.after)) << c.name;
    }
}

TEST(CharacterSelectionMenu, BalanceOverrideRewritesTheCoinsEveryFrame) {
    GarageStage stage;
    stage.garage->addCoins = true;
    stage.garage->coinsAmount = 4000;
    stage.Start();
    stage.Next();
    // The purchase takes 300 and would leave 3700, but the next frame writes 4000 back.
    stage.garage->Buy();
    stage.Frames(1);
    EXPECT_EQ(Read(stage.engine.Store(), keys::Coins), 4000);
}

TEST(CharacterSelectionMenu, SkyTurnsOnFramesThatAreMultiplesOfTheInterval) {
    GarageStage stage;
    stage.Start();
    Material& sky = stage.engine.Module<MaterialLibrary>().Sky();
    // Twelve frames in a row contain at least two multiples of 5, whatever the count was at the
    // start.
    for (int i = 0; i < 12; ++i) {
        stage.Frames(1);
        const Time& time = stage.engine.GetTime();
        if (time.frameCount % 5 == 0) {
            EXPECT_FLOAT_EQ(sky.GetFloat("_Rotation"), static_cast<float>(time.time) * 0.5f) << time.frameCount;
        } else {
            // Between multiples the sky keeps an older angle, which is smaller than the one the
            // current time would give.
            float before = sky.GetFloat("_Rotation");
            EXPECT_LT(before, static_cast<float>(time.time) * 0.5f) << "unchanged on frame " << time.frameCount;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
