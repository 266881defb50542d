/*
 * Checks the level map's controller from stored progress to the loaded driving scene. Most tests
 * build a fresh stage, write pass counters or selections into its store, call Start() so that the
 * map reads them, then press a selection or give a reward and look at buttons, locks and stored
 * keys. The order matters: a counter written after Start() is not what the map was built from,
 * which one test uses on purpose. Adverts go through the fake menu, which keeps the callbacks so
 * that a test decides when and how an advert is answered.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LevelMapStage.h"
#include "progression/SavedKeys.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// One store content and the map expected from it. The open strings hold one '+' or '-' per button
// and the lock strings one 'L' or '.' per lock, in list order, so their lengths must match the
// stage's five cargo and eight cultivation entries.
struct UnlockCase {
    const char* name;
    int32_t levelPassed;
    int32_t levelPassedCultivation;
    int32_t tochinvideo;
    const char* cargoOpen;
    const char* cargoLocks;
    const char* cultivationOpen;
    const char* cultivationLocks;
    bool contest;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name instead of as raw bytes. It must stay in the namespace of UnlockCase.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

// Empty because the test body makes the stage itself; no case starts from a map that another one
// has changed.
class LevelMapUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(LevelMapUnlock, StartUpOpensWhatThePassCountersAllow) {
    const UnlockCase& c = GetParam();
    LevelMapStage stage;
    SaveStore& store = stage.engine.Store();
    Write(store, keys::LevelPassed, c.levelPassed);
    Write(store, keys::LevelPassedCultivation, c.levelPassedCultivation);
    Write(store, keys::TochanVideo, c.tochinvideo);
    stage.Start();

    EXPECT_EQ(LevelMapStage::Open(stage.map->Levels), c.cargoOpen);
    EXPECT_EQ(LevelMapStage::Locks(stage.map->Lock), c.cargoLocks);
    EXPECT_EQ(LevelMapStage::Open(stage.map->LevelsCultivation), c.cultivationOpen);
    EXPECT_EQ(LevelMapStage::Locks(stage.map->LockCultivation), c.cultivationLocks);
    EXPECT_EQ(stage.ContestOpen(), c.contest);
    // The index keeps the counter as stored, without fitting it to the list: 9 stays 9 with five
    // buttons, and -1 stays -1.
    EXPECT_EQ(stage.map->Unlockedindex, c.levelPassed);
}

// A counter of n opens the entries 0 to n, so 2 gives "+++--" with locks "...LL", and even 0 opens
// the first level. Counters past the end open the whole list. The contest opens with two
// cultivation levels passed or with the advert key at 1; the last row stores 2 there and it stays
// locked.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelMapUnlock,
    ::testing::Values(
        UnlockCase{"EmptyStore", 0, 0, 0, "+----", ".LLLL", "+-------", ".LLLLLLL", false},
        UnlockCase{"TwoCargoPassed", 2, 0, 0, "+++--", "...LL", "+-------", ".LLLLLLL", false},
        UnlockCase{"CountersPastTheLists", 9, 20, 0, "+++++", ".....", "++++++++", "........", true},
        UnlockCase{"OneCultivationLeavesTheContestLocked", 0, 1, 0, "+----", ".LLLL", "++------", "..LLLLLL", false},
        UnlockCase{"TwoCultivationOpenTheContest", 0, 2, 0, "+----", ".LLLL", "+++-----", "...LLLLL", true},
        UnlockCase{"RewardedAdvertOpensTheContest", 0, 0, 1, "+----", ".LLLL", "+-------", ".LLLLLLL", true},
        // An edited store: nothing is opened and nothing fails.
        UnlockCase{"NegativeCounters", -1, -3, 2, "-----", "LLLLL", "--------", "LLLLLLLL", false}),
    CaseName());

// With five cargo levels the highest index is 4. A counter of 3 therefore becomes 4 and opens the
// last button, while 4 is written back or left as 4 and never grows to 5.
TEST(LevelSelectionManager, GiveRewardOpensOneMoreCargoLevelUpToTheFifth) {
    struct Case {
        int32_t passed;
        int32_t written;
        const char* open;
    };
    for (Case c : {Case{3, 4, "+++++"}, Case{4, 4, "+++++"}, Case{0, 1, "++---"}}) {
        LevelMapStage stage;
        Write(stage.engine.Store(), keys::LevelPassed, c.passed);
        stage.Start();
        stage.map->GiveReward();
        EXPECT_EQ(Read(stage.engine.Store(), keys::LevelPassed), c.written) << "from " << c.passed;
        EXPECT_EQ(LevelMapStage::Open(stage.map->Levels), c.open) << "from " << c.passed;
    }
}

// Unlike the single rewards above, these all reach the same map: four raise the counter from 0 to
// 4 and the other four must leave it there.
TEST(LevelSelectionManager, RepeatedRewardsStopAtTheFifthLevel) {
    LevelMapStage stage;
    stage.Start();
    for (int i = 0; i < 8; ++i) stage.map->GiveReward();
    EXPECT_EQ(Read(stage.engine.Store(), keys::LevelPassed), 4);
}

// The cap goes by the index read when the map was built, so a counter
// written since then may already be at the top: it stays there.
TEST(LevelSelectionManager, GiveRewardKeepsACounterWrittenSinceTheMapWasBuiltAtTheTop) {
    LevelMapStage stage;
    stage.Start();
    // The map read 0 at Start(), so the cap does not hold this reward back. Adding one to the
    // largest int32_t would overflow, hence the value is expected unchanged.
    Write(stage.engine.Store(), keys::LevelPassed, std::numeric_limits<int32_t>::max());
    stage.map->GiveReward();
    EXPECT_EQ(Read(stage.engine.Store(), keys::LevelPassed), std::numeric_limits<int32_t>::max());
}

TEST(LevelSelectionManager, SelectionsWriteTheModeTheSetAndTheirOwnLevelKey) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*press)(LevelSelectionManager&);
        int32_t mode;
        int32_t levels;
        int32_t levelsCultivation;
        bool autoSync;
    };
    const Case cases[] = {
        {"Cargo", [](LevelSelectionManager& m) { m.SelectLevel(4); }, 0, 4, 5, true},
        {"Cultivation", [](LevelSelectionManager& m) { m.SelectLevelCultivation(1); }, 1, 3, 1, true},
        {"ContestLeavesTheLevelKeys", [](LevelSelectionManager& m) { m.SelectLevelTochan(); }, 2, 3, 5, false},
    };
    for (const Case& c : cases) {
        LevelMapStage stage;
        SaveStore& store = stage.engine.Store();
        // The starting values differ from what the presses write, so a missing write shows:
        // GameMode must go from 1 to 0, and a level key that belongs to another selection must
        // still hold its 3 or 5.
        Write(store, keys::GameMode, 1);
        Write(store, keys::Levels, 3);
        Write(store, keys::LevelsCultivation, 5);
        stage.Start();
        c.press(*stage.map);
        EXPECT_EQ(Read(store, keys::LevelMode), c.mode) << c.name;
        EXPECT_EQ(Read(store, keys::GameMode), 0) << c.name;
        EXPECT_EQ(Read(store, keys::Levels), c.levels) << c.name;
        EXPECT_EQ(Read(store, keys::LevelsCultivation), c.levelsCultivation) << c.name;
        // Cargo and cultivation end with transform syncing on; the contest ends with it off.
        EXPECT_EQ(stage.engine.Settings().autoSyncTransforms, c.autoSync) << c.name;
    }
}

// The second level set's page, beside the stage's first: its own buttons,
// locks and contest, and the contest's advert button.
struct CityPage {
    // Make the page after the stage and before Start(), so that the lists are filled when the map
    // reads the counters. It keeps a reference into the stage, which must outlive it.
    explicit CityPage(LevelMapStage& stage) : map(*stage.map) {
        auto button = [&stage](const std::string& name) {
            Button& made = stage.Add(name).AddComponent<Button>();
            // Starts unavailable, so a '+' seen later can only come from the map.
            made.interactable = false;
            return &made;
        };
        for (int i = 0; i < 5; ++i) {
            map.city.levels.push_back(button("CityCargo" + std::to_string(i)));
            map.city.lock.push_back(&stage.Add("CityCargoLock" + std::to_string(i)));
        }
        for (int i = 0; i < 8; ++i) {
            map.city.levelsCultivation.push_back(button("CityCultivation" + std::to_string(i)));
            map.city.lockCultivation.push_back(&stage.Add("CityCultivationLock" + std::to_string(i)));
        }
        map.city.tochinLock = &stage.Add("CityContestLock");
        map.city.tochinbtn = button("CityContest");
        map.tochinVideoBtn = &stage.Add("ContestAdvert");
    }
    // Both halves are needed: an available button under a lock that still shows does not count as
    // open.
    bool ContestOpen() const { return map.city.tochinbtn->interactable && !map.city.tochinLock->ActiveSelf(); }
    LevelSelectionManager& map;
};

TEST(LevelSelectionManager, TheSecondSetsPageOpensFromTheSameCounters) {
    struct Case {
        const char* name;
        int32_t levelPassed, levelPassedCultivation, tochinvideo;
        const char* cargoOpen;
        const char* cargoLocks;
        const char* cultivationOpen;
        const char* cultivationLocks;
        bool contest;
    };
    // The expected strings follow the same n + 1 rule as on the first page: 2 cargo passes open
    // three buttons and 3 cultivation passes open four.
    for (Case c : {Case{"EmptyStore", 0, 0, 0, "+----", ".LLLL", "+-------", ".LLLLLLL", false},
                   Case{"SomePassed", 2, 3, 0, "+++--", "...LL", "++++----", "....LLLL", true},
                   Case{"ContestByAdvert", 0, 0, 1, "+----", ".LLLL", "+-------", ".LLLLLLL", true},
                   Case{"PastTheLists", 9, 20, 0, "+++++", ".....", "++++++++", "........", true},
                   Case{"NegativeCounters", -1, -3, 0, "-----", "LLLLL", "--------", "LLLLLLLL", false}}) {
        LevelMapStage stage;
        CityPage page(stage);
        SaveStore& store = stage.engine.Store();
        Write(store, keys::LevelPassed, c.levelPassed);
        Write(store, keys::LevelPassedCultivation, c.levelPassedCultivation);
        Write(store, keys::TochanVideo, c.tochinvideo);
        stage.Start();
        EXPECT_EQ(LevelMapStage::Open(stage.map->city.levels), c.cargoOpen) << c.name;
        EXPECT_EQ(LevelMapStage::Locks(stage.map->city.lock), c.cargoLocks) << c.name;
        EXPECT_EQ(LevelMapStage::Open(stage.map->city.levelsCultivation), c.cultivationOpen) << c.name;
        EXPECT_EQ(LevelMapStage::Locks(stage.map->city.lockCultivation), c.cultivationLocks) << c.name;
        EXPECT_EQ(page.ContestOpen(), c.contest) << c.name;
        EXPECT_EQ(stage.ContestOpen(), c.contest) << c.name;
        // The advert button shows exactly while the contest is locked, so it also goes away when
        // passed levels, not an advert, opened the contest.
        EXPECT_EQ(stage.map->tochinVideoBtn->ActiveSelf(), !c.contest) << c.name << ": the contest's advert button";
    }
}

// A reward opens the contest on both pages and takes its advert button
// away; a cargo reward opens the next cargo level on both pages.
TEST(LevelSelectionManager, RewardsOpenBothPages) {
    LevelMapStage stage;
    CityPage page(stage);
    stage.Start();
    stage.map->TochinVideo();
    ASSERT_EQ(stage.menu.rewarded.size(), 1u);
    // Answers the advert by hand; until this call the request is only waiting in the fake menu.
    stage.menu.rewarded[0].onReward();
    EXPECT_TRUE(page.ContestOpen());
    EXPECT_FALSE(stage.map->tochinVideoBtn->ActiveSelf());
    stage.map->GiveReward();
    EXPECT_EQ(LevelMapStage::Open(stage.map->city.levels), "++---");
    EXPECT_EQ(LevelMapStage::Locks(stage.map->city.lock), "..LLL");
}

TEST(LevelSelectionManager, TheSecondSetsSelectionsWriteGameModeOneAndTheirOwnKeys) {
    struct Case {
        const char* name;
        void (*press)(LevelSelectionManager&);
        int32_t mode, levelsCity, levelsCityCultivation;
        bool autoSync;
    };
    const Case cases[] = {
        {"Cargo", [](LevelSelectionManager& m) { m.SelectLevelCity(4); }, 0, 4, 5, true},
        {"Cultivation", [](LevelSelectionManager& m) { m.SelectLevelCityCultivation(1); }, 1, 3, 1, true},
        {"ContestLeavesTheLevelKeys", [](LevelSelectionManager& m) { m.SelectLevelTochanCity(); }, 2, 3, 5, false},
    };
    for (const Case& c : cases) {
        LevelMapStage stage;
        SaveStore& store = stage.engine.Store();
        // The first set's key gets a value of its own, 2, so that a selection writing to the wrong
        // set would be noticed.
        Write(store, keys::Levels, 2);
        Write(store, keys::LevelsCity, 3);
        Write(store, keys::LevelsCityCultivation, 5);
        stage.Start();
        c.press(*stage.map);
        EXPECT_EQ(Read(store, keys::LevelMode), c.mode) << c.name;
        EXPECT_EQ(Read(store, keys::GameMode), 1) << c.name;
        EXPECT_EQ(Read(store, keys::LevelsCity), c.levelsCity) << c.name;
        EXPECT_EQ(Read(store, keys::LevelsCityCultivation), c.levelsCityCultivation) << c.name;
        EXPECT_EQ(Read(store, keys::Levels), 2) << c.name << ": the first set's key stays";
        EXPECT_EQ(stage.engine.Settings().autoSyncTransforms, c.autoSync) << c.name;
    }
}

TEST(LevelSelectionManager, AutosyncOffSwitchesTheSyncOn) {
    LevelMapStage stage;
    stage.Start();
    // Selecting the contest switches syncing off first; without this step the expectation could
    // hold without AutosyncOff() doing anything.
    stage.map->SelectLevelTochan();
    stage.map->AutosyncOff();
    EXPECT_TRUE(stage.engine.Settings().autoSyncTransforms);
}

// The text is progress / 0.9 as a percentage, kept within 0 to 100: 0.45 gives 50, 1 would give
// 111 and is cut to 100, and -0.2 gives 0. Of the two halves, 12.5 goes down to 12 and 13.5 up to
// 14.
TEST(LevelSelectionManager, LoadingTextIsAWholePercentageWithHalvesToEven) {
    struct Case {
        float progress;
        const char* text;
    };
    // 0.1125 and 0.1215 are 12.5 % and 13.5 % of the way to 0.9.
    for (Case c : {Case{0, "0%"}, Case{0.45f, "50%"}, Case{0.1125f, "12%"}, Case{0.1215f, "14%"}, Case{0.9f, "100%"},
                   Case{1, "100%"}, Case{-0.2f, "0%"}}) {
        EXPECT_EQ(LevelSelectionManager::PercentText(c.progress), c.text) << c.progress;
    }
}

// Each wait is run to one frame before its end, checked, and then stepped over with a single
// frame, which pins the moment of the change. At 60 frames a second, 1.5 s is 89 + 1 frames and
// 0.05 s is 2 + 1.
TEST(LevelSelectionManager, PressToDrivingSceneCoverThenAdvertThenLoadHeldTwoSeconds) {
    constexpr double kFrame = 1.0 / 60;  // the stage's frame
    LevelMapStage stage;
    stage.Start();
    stage.map->SelectLevelCultivation(1);
    EXPECT_TRUE(stage.map->AddsPanel->ActiveSelf());

    stage.Seconds(1.5 - kFrame);
    EXPECT_EQ(stage.menu.interstitials, 0) << "the cover shows 1.5 s first";
    stage.Frames(1);
    EXPECT_EQ(stage.menu.interstitials, 1);
    EXPECT_FALSE(stage.map->loadingPanel->ActiveSelf());

    stage.Seconds(0.05 - kFrame);
    EXPECT_FALSE(stage.map->loadingPanel->ActiveSelf());
    stage.Frames(1);
    EXPECT_TRUE(stage.map->loadingPanel->ActiveSelf()) << "0.05 s after the advert the load begins";
    EXPECT_FALSE(stage.map->AddsPanel->ActiveSelf());

    // Headless, the file is read by the next frame and progress holds at 0.9.
    stage.Frames(1);
    EXPECT_EQ(stage.map->percentLoaded->text, "100%");
    // One frame of the two seconds has already run for the percentage, so 118 frames here and one
    // more make 120, and the old scene must still be current.
    stage.Seconds(2 - 2 * kFrame);
    stage.Frames(1);
    EXPECT_EQ(stage.engine.Scenes().Current()->name, "Stage") << "activation is held for 2 s";
    EXPECT_TRUE(stage.menu.hiddenBanners.empty());
    // A few frames of room for the activation itself, after which the banner is hidden and the new
    // scene is current.
    stage.Frames(3);
    EXPECT_EQ(stage.menu.hiddenBanners, std::vector<int32_t>{1});
    EXPECT_EQ(stage.engine.Scenes().Current()->name, "GamePlay");
}

TEST(LevelSelectionManager, ContestAdvertOpensOnRewardOnlyAndOnce) {
    struct Case {
        const char* name;
        bool reward;  // otherwise the advert fails
        bool answerTwice;
        bool contest;
        int32_t stored;
        bool failPanel;
    };
    // In the third case a failure arrives after the reward. It must neither take the contest back
    // nor show the failure panel.
    for (Case c : {Case{"Reward", true, false, true, 1, false}, Case{"Failure", false, false, false, 0, true},
                   Case{"RewardThenLateFailure", true, true, true, 1, false}}) {
        LevelMapStage stage;
        stage.Start();
        stage.map->TochinVideo();
        ASSERT_EQ(stage.menu.rewarded.size(), 1u) << c.name;
        // The reference points into the menu's vector, so no further advert may be requested while
        // it is in use.
        FakeMenu::Request& request = stage.menu.rewarded[0];
        (c.reward ? request.onReward : request.onFailure)();
        if (c.answerTwice) request.onFailure();
        EXPECT_EQ(stage.ContestOpen(), c.contest) << c.name;
        EXPECT_EQ(Read(stage.engine.Store(), keys::TochanVideo), c.stored) << c.name;
        EXPECT_EQ(stage.menu.panels.RewardFail->ActiveSelf(), c.failPanel) << c.name;
    }
}

// Asking for the advert must not open the contest in advance, nor may silence count as a failure.
TEST(LevelSelectionManager, ContestAdvertWithoutAnswerChangesNothing) {
    LevelMapStage stage;
    stage.Start();
    stage.map->TochinVideo();
    stage.Frames(3);
    EXPECT_FALSE(stage.ContestOpen());
    EXPECT_FALSE(stage.menu.panels.RewardFail->ActiveSelf());
}

}  // namespace
}  // namespace furrow::testing
