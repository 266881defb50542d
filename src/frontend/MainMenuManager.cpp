/*
 * Carries the main menu from its first panel to its buttons, with the saved store as the link
 * between them. OnCreated makes this object the current menu and picks the panel to open;
 * OnFirstRun then restores the sliders and control marks and starts the banners. A settings
 * handler writes its key first and then applies what it reads back, so the screen and the sound
 * follow the store. Adverts, links and quitting are passed to the engine's modules, and sound goes
 * through SoundManager, which may be absent.
 */
#include "frontend/MainMenuManager.h"

#include "ads/AdService.h"
#include "ads/AnalyticsLogger.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/presentation/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

using M = MainMenuManager;

// The quoted names are separate from the C++ ones: renaming a member leaves its registered name as
// it was, and a new button operation needs its own line here.
const ClassRegistration<M> registration("MainMenuManager", [](auto& c) {
    c.Field("SFXSlider", &M::SFXSlider);
    c.Field("MusicSlider", &M::MusicSlider);
    c.Field("ProfileName", &M::ProfileName);
    c.Field("AgePlayer", &M::AgePlayer);
    c.Field("AvatarDP", &M::AvatarDP);
    c.Field("CountryFlags", &M::CountryFlags);
    c.Field("AllAvatar", &M::AllAvatar);
    c.Field("AllFlags", &M::AllFlags);
    c.Field("Control1", &M::Control1);
    c.Field("Control2", &M::Control2);
    c.Field("ProfilePanel", &M::ProfilePanel);
    c.Field("MenuPanel", &M::MenuPanel);
    c.Field("MenuCam", &M::MenuCam);
    c.Field("RewardFail", &M::RewardFail);
    c.Field("RewardedPanel", &M::RewardedPanel);
    c.Field("AddsPanel", &M::AddsPanel);
    c.Field("MenuEnv", &M::MenuEnv);
    c.Field("loadingpanelbar", &M::loadingpanelbar);
    c.Operation("SFX", &M::SFX);
    c.Operation("Music", &M::Music);
    c.Operation("CHeckSFXAndMusic", &M::CHeckSFXAndMusic);
    c.Operation("ButtonClickSoundPlay", &M::ButtonClickSoundPlay);
    c.Operation("MainMenuMusicSet", &M::MainMenuMusicSet);
    c.Operation("TOuchScreenControl", &M::TOuchScreenControl);
    c.Operation("SteeringWheelControl", &M::SteeringWheelControl);
    c.Operation("GyroControl", &M::GyroControl);
    c.Operation("ControlStatus", &M::ControlStatus);
    c.Operation("OpenPanel", &M::OpenPanel);
    c.Operation("ClosePanel", &M::ClosePanel);
    c.Operation("PanelTween", &M::PanelTween);
    c.Operation("LoadingPanelBar", &M::LoadingPanelBar);
    c.Operation("LoadScenes", &M::LoadScenes);
    c.Operation("QuitGame", &M::QuitGame);
    c.Operation("StartAdd", &M::StartAdd);
    c.Operation("OnMainMenu", &M::OnMainMenu);
    c.Operation("GenericAdNew", &M::GenericAdNew);
    c.Operation("GenericAd", &M::GenericAd);
    c.Operation("OpenInstersialAdd", &M::OpenInstersialAdd);
    c.Operation("NextGameLink", &M::NextGameLink);
    c.Operation("Privacy", &M::Privacy);
    c.Operation("MoreGames", &M::MoreGames);
    c.Operation("RateUS", &M::RateUS);
    c.Operation("SetQualityLevel", &M::SetQualityLevel);
    c.Operation("OnChangeQualitySetting", &M::OnChangeQualitySetting);
    c.Operation("OnExitButton", &M::OnExitButton);
    c.Operation("OnModeSelection", &M::OnModeSelection);
    c.Operation("ProfileAvatar", &M::ProfileAvatar);
    c.Operation("ProfileCountry", &M::ProfileCountry);
    c.Operation("ProfileUserName", &M::ProfileUserName);
    c.Operation("SaveCountryBtn", &M::SaveCountryBtn);
    c.Operation("SaveCntryBtn", &M::SaveCntryBtn);
});

constexpr double kLoadingBarSeconds = 3;
constexpr double kCoverBeforeAdvert = 1.5;
constexpr double kCoverAfterAdvert = 0.2;

void SetAnimatorOn(SceneObject* object) {
    if (!object) return;
    if (Animator* animator = object->GetComponent<Animator>()) animator->SetEnabled(true);
}

// A "Check" flag of 0 means the player never moved the slider: full volume.
// Any value other than 0 or 1 leaves slider and volume as they are.
void Restore(Slider* slider, AudioSource* source, int32_t check, float saved) {
    if (check != 0 && check != 1) return;
    float value = check == 0 ? 1.0f : saved;
    // The slider and the source get the same value, and either may be null without holding back
    // the other. A check of 1 with 0.3 saved gives 0.3 to both; a check of 0 gives 1.0 whatever is
    // saved.
    if (slider) slider->SetValue(value);
    if (source) source->SetVolume(value);
}

// Null when there is no sound service and also when its source is unset, so callers need only one
// test.
AudioSource* EffectsSource(Engine& engine) {
    SoundManager* sound = SoundManager::Instance(engine);
    return sound ? sound->SFXSource : nullptr;
}

AudioSource* MusicSource(Engine& engine) {
    SoundManager* sound = SoundManager::Instance(engine);
    return sound ? sound->MusicSource : nullptr;
}

}  // namespace

MainMenuManager* MainMenuManager::instance(Engine& engine) { return engine.Current<MainMenuManager>(); }

void MainMenuManager::OnCreated() {
    GetEngine().SetCurrent(this);
    PublishMenu(GetEngine());
    SaveStore& store = GetEngine().Store();
    // A 0 opens the profile panel and is then replaced by 1, so the next time this scene is
    // created it goes straight to the menu, until the key is set back to 0.
    if (Read(store, keys::ProfilePanel) != 0) {
        SetActive(MenuEnv, true);
        SetActive(MenuPanel, true);
        SetAnimatorOn(MenuCam);
        // The other branch leaves the name labels alone; they are filled when CountySelection
        // stores a name and calls ProfileUserName.
        ProfileUserName();
    } else {
        SetActive(ProfilePanel, true);
        Write(store, keys::ProfilePanel, 1);
    }
}

void MainMenuManager::OnFirstRun() {
    Engine& engine = GetEngine();
    // Must come before StartAdd, or the banners just asked for would be hidden again.
    engine.Module<AdService>().HideAllBanners();
    // The menu runs at normal speed whatever time scale the scene before it left.
    engine.SetTimeScale(1);
    CHeckSFXAndMusic();
    ControlStatus();
    // The sliders already hold the restored values here. Run before CHeckSFXAndMusic, these writes
    // would replace the saved volumes with the sliders' scene values. The "Check" flags are not
    // touched, so a player who never moved a slider still counts as such.
    if (SFXSlider) Write(engine.Store(), keys::SFXSlider, SFXSlider->Value());
    if (MusicSlider) Write(engine.Store(), keys::MusicSlider, MusicSlider->Value());
    StartAdd();
    // With no network the event is dropped; nothing here keeps it for later.
    if (engine.Module<Device>().Reachability() != NetworkReachability::NotReachable) {
        engine.Module<AnalyticsLogger>().LogEvent("MainMenu");
    }
}

void MainMenuManager::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
    WithdrawMenu(GetEngine());
}

// Hands out plain pointers to the scene's objects, null where a field is unset.
MenuHost::Panels MainMenuManager::MenuPanels() const {
    return Panels{.AddsPanel = AddsPanel, .MenuEnv = MenuEnv, .RewardedPanel = RewardedPanel, .RewardFail = RewardFail};
}

void MainMenuManager::ShowInterstitial() { GetEngine().Module<AdService>().ShowInterstitial(); }

// Both callbacks are moved on to the advert service, and no copy is kept here.
void MainMenuManager::ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) {
    GetEngine().Module<AdService>().ShowRewarded(std::move(onReward), std::move(onFailure));
}

void MainMenuManager::HideBanner(int32_t slot) { GetEngine().Module<AdService>().HideBanner(slot); }

// Setting the flag to 1 makes the saved volume count from now on, both in Restore and in
// SoundManager. The volume is read back from the store, so without a slider the last saved value
// is applied.
void MainMenuManager::SFX() {
    SaveStore& store = GetEngine().Store();
    Write(store, keys::CheckSFX, 1);
    if (SFXSlider) Write(store, keys::SFXSlider, SFXSlider->Value());
    if (AudioSource* source = EffectsSource(GetEngine())) source->SetVolume(Read(store, keys::SFXSlider));
}

// Works as SFX does but on the music keys, so the two volumes stay independent.
void MainMenuManager::Music() {
    SaveStore& store = GetEngine().Store();
    Write(store, keys::CheckMusic, 1);
    if (MusicSlider) Write(store, keys::MusicSlider, MusicSlider->Value());
    if (AudioSource* source = MusicSource(GetEngine())) source->SetVolume(Read(store, keys::MusicSlider));
}

void MainMenuManager::CHeckSFXAndMusic() {
    const SaveStore& store = GetEngine().Store();
    Restore(SFXSlider, EffectsSource(GetEngine()), Read(store, keys::CheckSFX), Read(store, keys::SFXSlider));
    Restore(MusicSlider, MusicSource(GetEngine()), Read(store, keys::CheckMusic), Read(store, keys::MusicSlider));
}

void MainMenuManager::ButtonClickSoundPlay() {
    if (AudioSource* source = EffectsSource(GetEngine())) source->Play();
}

// The clip is set before Play so that the new clip is the one started; without a music source the
// call does nothing.
void MainMenuManager::MainMenuMusicSet(const AudioClip* clip) {
    AudioSource* source = MusicSource(GetEngine());
    if (!source) return;
    source->SetClip(clip);
    source->Play();
}

// The mode must be stored before ControlStatus, which takes no argument and reads the key.
// GyroControl, for example, stores 2, and both marks go off.
void MainMenuManager::SetControl(int32_t mode) {
    ButtonClickSoundPlay();
    Write(GetEngine().Store(), keys::Control, mode);
    ControlStatus();
}

void MainMenuManager::TOuchScreenControl() { SetControl(0); }
void MainMenuManager::SteeringWheelControl() { SetControl(1); }
void MainMenuManager::GyroControl() { SetControl(2); }

void MainMenuManager::ControlStatus() {
    switch (Read(GetEngine().Store(), keys::Control)) {
        case 0:
            SetActive(Control2, false);
            SetActive(Control1, true);
            break;
        case 1:
            SetActive(Control1, false);
            SetActive(Control2, true);
            break;
        case 2:  // tilt has no mark
            SetActive(Control1, false);
            SetActive(Control2, false);
            break;
        // An unknown mode leaves both marks as they are.
        default:
            break;
    }
}

void MainMenuManager::OpenPanel(SceneObject* PanelName) {
    ButtonClickSoundPlay();
    SetActive(PanelName, true);
}

void MainMenuManager::ClosePanel(SceneObject* PanelName) { SetActive(PanelName, false); }

// The panel takes its full scale at once; no animation runs here.
void MainMenuManager::PanelTween(SceneObject* Panel) {
    if (Panel) Panel->GetTransform().SetLocalScale(Vector3::One());
}

// The bar goes off on the timer alone, whatever has or has not loaded by then.
void MainMenuManager::LoadingPanelBar() {
    SetActive(loadingpanelbar, true);
    ScheduleCall<&MainMenuManager::LoadingDisactive>(kLoadingBarSeconds);
}

// A method of its own because ScheduleCall takes a member function as its template argument.
void MainMenuManager::LoadingDisactive() { SetActive(loadingpanelbar, false); }

void MainMenuManager::LoadScenes(std::string SceneName) { GetEngine().Scenes().LoadScene(SceneName); }

void MainMenuManager::QuitGame() { GetEngine().Module<Device>().Quit(); }

// Slots 0 and 2 are shown, and OnMainMenu hides slot 1.
void MainMenuManager::StartAdd() {
    AdService& ads = GetEngine().Module<AdService>();
    ads.ShowBanner(0);
    ads.ShowBanner(2);
    OnMainMenu();
}

void MainMenuManager::OnMainMenu() { GetEngine().Module<AdService>().HideBanner(1); }

// Goes straight to the advert service, without the AddsPanel cover that GenericAd puts up.
void MainMenuManager::GenericAdNew() { GetEngine().Module<AdService>().ShowLoadingInterstitial(); }

void MainMenuManager::GenericAd() { StartRoutine(AddInterstitial()); }

// Starts the same routine as GenericAd, under a second bound name.
void MainMenuManager::OpenInstersialAdd() { StartRoutine(AddInterstitial()); }

// The cover goes on its timer whether or not an advert was shown.
Routine MainMenuManager::AddInterstitial() {
    // The cover is up before the advert is asked for, and the two waits add up to 1.7 seconds.
    SetActive(AddsPanel, true);
    co_await Wait(kCoverBeforeAdvert);
    GetEngine().Module<AdService>().ShowInterstitial();
    co_await Wait(kCoverAfterAdvert);
    SetActive(AddsPanel, false);
}

// The argument is a path into the build settings, not an address, so a link can change without
// touching this code.
void MainMenuManager::OpenLink(const char* setting) {
    ButtonClickSoundPlay();
    // The device opens http and https addresses only, never through a shell.
    GetEngine().Module<Device>().OpenUrl(GetEngine().Module<BuildSettings>().String(setting));
}

void MainMenuManager::NextGameLink() { OpenLink("/links/nextGame"); }
void MainMenuManager::Privacy() { OpenLink("/links/privacy"); }
void MainMenuManager::MoreGames() { OpenLink("/links/moreGames"); }
void MainMenuManager::RateUS() { OpenLink("/links/rateUs"); }

}  // namespace furrow
