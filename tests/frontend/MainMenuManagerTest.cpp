/*
 * Drives the main menu's manager on a MenuStage and checks what reaches the save store, the
 * panels, the audio sources and the ad, analytics and link services. Saved keys, device state and
 * settings are put in place before Start, because start-up is where the manager reads them back.
 * After that the tests call the handlers directly, as buttons and sliders would, and let stage
 * time pass where a handler runs a timed routine.
 */
#include <gtest/gtest.h>

#include "MenuStage.h"
#include "ads/AdService.h"
#include "ads/AnalyticsLogger.h"
#include "platform/core/BuildSettings.h"
#include "platform/device/Device.h"
#include "progression/SavedKeys.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

struct SoundCase {
    const char* name;
    // Flag that goes with the saved slider value: 0 shows full volume, 1 shows the saved value,
    // and 2 stands for a value outside that range.
    int32_t checkSfx;
    float savedSfx;
    int32_t checkMusic;
    float savedMusic;
    float sfxShown;  // slider and effects volume after start-up
    float musicShown;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class MenuSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MenuSound, StartUpRestoresSlidersAndVolumesAndStoresTheSliders) {
    const SoundCase& c = GetParam();
    MenuStage stage;
    SaveStore& store = stage.engine.Store();
    // A zero flag is not written at all, so the first launch row runs on a store that lacks the
    // key.
    if (c.checkSfx) Write(store, keys::CheckSFX, c.checkSfx);
    if (c.checkMusic) Write(store, keys::CheckMusic, c.checkMusic);
    Write(store, keys::SFXSlider, c.savedSfx);
    Write(store, keys::MusicSlider, c.savedMusic);
    // 0.4 appears in no row as a saved value, so a slider still at 0.4 was left alone by start-up.
    stage.sfxSlider->SetValue(0.4f);  // the scene's own values
    stage.musicSlider->SetValue(0.4f);
    stage.Start();

    EXPECT_FLOAT_EQ(stage.sfxSlider->Value(), c.sfxShown);
    EXPECT_FLOAT_EQ(stage.musicSlider->Value(), c.musicShown);
    // With flag 2 the slider keeps 0.4 but the volume is expected at 1, so start-up did not copy
    // the slider to the source.
    EXPECT_FLOAT_EQ(stage.sfx->Volume(), c.checkSfx == 2 ? 1 : c.sfxShown);
    EXPECT_FLOAT_EQ(stage.music->Volume(), c.checkMusic == 2 ? 1 : c.musicShown);
    // The shown value is stored even when the flag is out of range: there a saved 0.25 becomes
    // 0.4.
    EXPECT_FLOAT_EQ(Read(store, keys::SFXSlider), c.sfxShown);
    EXPECT_FLOAT_EQ(Read(store, keys::MusicSlider), c.musicShown);
    EXPECT_EQ(Read(store, keys::CheckSFX), c.checkSfx) << "only the slider handler sets the flag";
    EXPECT_EQ(Read(store, keys::CheckMusic), c.checkMusic);
}

// The first two rows both save 0 for the effects. Flag 0 shows 1 and flag 1 shows 0, which is how
// a chosen silence is told from a slider that was never moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSound,
    ::testing::Values(SoundCase{"FirstLaunch", 0, 0, 0, 0, 1, 1},
                      SoundCase{"EffectsSetToSilence", 1, 0, 0, 0, 0, 1},
                      SoundCase{"BothStored", 1, 0.25f, 1, 0.75f, 0.25f, 0.75f},
                      SoundCase{"FlagOutOfRangeLeavesTheScene", 2, 0.25f, 2, 0.75f, 0.4f, 0.4f}),
    CaseName());

TEST(MainMenuManager, SliderHandlersStoreFlagAndValueAndSetTheVolume) {
    MenuStage stage;
    stage.Start();
    stage.sfxSlider->SetValue(0);
    // The handler takes its value from the slider, so the slider has to be moved first.
    stage.menu->SFX();
    stage.musicSlider->SetValue(0.3f);
    stage.menu->Music();
    SaveStore& store = stage.engine.Store();
    EXPECT_EQ(Read(store, keys::CheckSFX), 1);
    EXPECT_EQ(Read(store, keys::CheckMusic), 1);
    EXPECT_FLOAT_EQ(Read(store, keys::MusicSlider), 0.3f);
    EXPECT_FLOAT_EQ(stage.sfx->Volume(), 0) << "clicks are silent";
    EXPECT_FLOAT_EQ(stage.music->Volume(), 0.3f);
}

struct ControlCase {
    const char* name;
    int32_t stored;
    bool touchMark;
    bool wheelMark;
};
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class MenuControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(MenuControl, StartUpShowsTheStoredModesMark) {
    const ControlCase& c = GetParam();
    MenuStage stage;
    Write(stage.engine.Store(), keys::Control, c.stored);
    stage.Start();
    EXPECT_EQ(stage.menu->Control1->ActiveSelf(), c.touchMark);
    EXPECT_EQ(stage.menu->Control2->ActiveSelf(), c.wheelMark);
}

// Both marks begin switched on in the stage. Mode 7 changes neither, so both stay on, while mode 2
// turns both off.
INSTANTIATE_TEST_SUITE_P(Cases, MenuControl,
                         ::testing::Values(ControlCase{"Touch", 0, true, false}, ControlCase{"Wheel", 1, false, true},
                                           ControlCase{"TiltHasNoMark", 2, false, false},
                                           ControlCase{"UnknownLeavesTheScene", 7, true, true}),
                         CaseName());

TEST(MainMenuManager, ControlButtonsClickStoreAndMark) {
    MenuStage stage;
    stage.Start();
    stage.menu->SteeringWheelControl();
    EXPECT_EQ(Read(stage.engine.Store(), keys::Control), 1);
    EXPECT_TRUE(stage.menu->Control2->ActiveSelf());
    // Called after the wheel mode so that there is a mark to clear.
    stage.menu->GyroControl();
    EXPECT_FALSE(stage.menu->Control1->ActiveSelf());
    EXPECT_FALSE(stage.menu->Control2->ActiveSelf());
    stage.menu->TOuchScreenControl();
    EXPECT_TRUE(stage.menu->Control1->ActiveSelf());
    // Each of the three buttons clicks once, the one without a mark included.
    EXPECT_EQ(stage.Clicks(), 3u);
}

TEST(MainMenuManager, OpensOnTheProfilePanelOnlyWhileAskedTo) {
    // A stored 0 opens the profile panel and 1 opens the menu. Each pass builds a new stage, so
    // nothing carries over.
    for (int32_t asked : {0, 1}) {
        MenuStage stage;
        Write(stage.engine.Store(), keys::ProfilePanel, asked);
        stage.Start();
        bool menu = asked != 0;
        EXPECT_EQ(stage.menu->ProfilePanel->ActiveSelf(), !menu) << asked;
        EXPECT_EQ(stage.menu->MenuPanel->ActiveSelf(), menu) << asked;
        EXPECT_EQ(stage.menu->MenuEnv->ActiveSelf(), menu) << asked;
        EXPECT_EQ(stage.cameraAnimator->IsEnabled(), menu) << asked;
        // Start-up leaves 1 behind in both cases, so a profile panel shown once is not shown at
        // the next start unless the key is cleared again.
        EXPECT_EQ(Read(stage.engine.Store(), keys::ProfilePanel), 1) << asked;
        EXPECT_EQ(MainMenuManager::instance(stage.engine), stage.menu);
    }
}

TEST(MainMenuManager, OpeningAPanelClicksAndClosingDoesNot) {
    MenuStage stage;
    SceneObject& panel = stage.Add("Settings", false);
    stage.Start();
    stage.menu->OpenPanel(&panel);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(stage.Clicks(), 1u);
    stage.menu->ClosePanel(&panel);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(stage.Clicks(), 1u);
}

TEST(MainMenuManager, EachInterstitialPressRunsItsOwnCoverRoutine) {
    MenuStage stage;
    stage.Start();
    AdService& ads = stage.engine.Module<AdService>();
    stage.menu->OpenInstersialAdd();
    // The second press comes half a second into the first routine, so the two overlap. The checks
    // after it fall at about 1.55, 1.75, 2.05 and 2.25 seconds from the first press.
    stage.Seconds(0.5);
    stage.menu->GenericAd();
    EXPECT_TRUE(stage.menu->AddsPanel->ActiveSelf());
    stage.Seconds(1.05);
    EXPECT_EQ(ads.Requests("interstitial"), 1);
    stage.Seconds(0.2);
    EXPECT_FALSE(stage.menu->AddsPanel->ActiveSelf()) << "the first routine's timer removes the cover";
    stage.Seconds(0.3);
    // About 1.55 seconds after its own press the second routine has made its request, so the end
    // of the first did not cancel it.
    EXPECT_EQ(ads.Requests("interstitial"), 2);
    stage.Seconds(0.2);
    EXPECT_FALSE(stage.menu->AddsPanel->ActiveSelf());
}

TEST(MainMenuManager, LoadingBarShowsForThreeSeconds) {
    MenuStage stage;
    stage.Start();
    stage.menu->LoadingPanelBar();
    EXPECT_TRUE(stage.menu->loadingpanelbar->ActiveSelf());
    // Looks just before and just after the three seconds, at about 2.95 and 3.05.
    stage.Seconds(2.95);
    EXPECT_TRUE(stage.menu->loadingpanelbar->ActiveSelf());
    stage.Seconds(0.1);
    EXPECT_FALSE(stage.menu->loadingpanelbar->ActiveSelf());
}

TEST(MainMenuManager, StartShowsTheMenuBannersAndLogsOnlyWithANetwork) {
    for (bool reachable : {true, false}) {
        MenuStage stage;
        // Set before Start, which is when the event is logged or held back.
        stage.engine.Module<Device>().SetReachability(reachable ? NetworkReachability::CarrierData
                                                                : NetworkReachability::NotReachable);
        stage.Start();
        AdService& ads = stage.engine.Module<AdService>();
        // The banner checks are the same in both passes; only the logged event depends on the
        // network.
        EXPECT_EQ(ads.Requests("banner-hide-all"), 1);
        EXPECT_TRUE(ads.BannerShown(0));
        EXPECT_FALSE(ads.BannerShown(1));
        EXPECT_TRUE(ads.BannerShown(2));
        EXPECT_EQ(stage.engine.Module<AnalyticsLogger>().Events(),
                  reachable ? std::vector<std::string>{"MainMenu"} : std::vector<std::string>{});
        // Either panel will do, as the point is that start-up gets as far as opening one without a
        // network.
        EXPECT_TRUE(stage.menu->MenuPanel->ActiveSelf() || stage.menu->ProfilePanel->ActiveSelf());
    }
}

struct LinkCase {
    const char* name;
    // A pointer to the handler, so that one test body can press a different button in each row.
    void (MainMenuManager::*button)();
    // Key under "links" that the address is stored at, which need not be the one the button reads.
    const char* setting;
    const char* address;
    bool opened;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class MenuLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(MenuLink, OpensOnlyWebAddresses) {
    const LinkCase& c = GetParam();
    MenuStage stage;
    nlohmann::json settings;
    // Indexing a null JSON value with a string turns it into an object, so this builds both levels
    // at once.
    settings["links"][c.setting] = c.address;
    stage.engine.Module<BuildSettings>().Use(settings, "test settings");
    stage.Start();
    (stage.menu->*c.button)();
    EXPECT_EQ(stage.engine.Settings().openedUrls, c.opened ? c.address : "");
    // The button clicks whether or not its address is opened.
    EXPECT_EQ(stage.Clicks(), 1u);
}

// The refused rows fail for different reasons: two have a scheme other than http or https, one is
// https but carries a semicolon and spaces, and the last stores a good address under a key its
// button does not read.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLink,
    ::testing::Values(
        LinkCase{"NextGame", &MainMenuManager::NextGameLink, "nextGame", "https://store.example/apps/a", true},
        LinkCase{"Privacy", &MainMenuManager::Privacy, "privacy", "http://example.org/privacy", true},
        LinkCase{"MoreGames", &MainMenuManager::MoreGames, "moreGames", "https://store.example/publisher", true},
        LinkCase{"RateUs", &MainMenuManager::RateUS, "rateUs", "https://store.example/apps/b", true},
        LinkCase{"LocalFile", &MainMenuManager::Privacy, "privacy", "file:///etc/passwd", false},
        LinkCase{"Script", &MainMenuManager::RateUS, "rateUs", "javascript:alert(1)", false},
        LinkCase{"ShellText", &MainMenuManager::MoreGames, "moreGames", "https://a.example/;rm -rf ~", false},
        LinkCase{"Missing", &MainMenuManager::NextGameLink, "other", "https://store.example/apps/a", false}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
