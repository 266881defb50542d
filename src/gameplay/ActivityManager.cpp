#include "gameplay/ActivityManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdService.h"
#include "frontend/SoundManager.h"
#include "gameplay/Equipments.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/presentation/Material.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

const ClassRegistration<ActivityManager> registration("ActivityManager", [](auto& c) {
    using A = ActivityManager;
    c.Field("ENV", &A::ENV);
    c.Field("SliderCultivation", &A::SliderCultivation);
    c.Field("MainMenuMusic", &A::MainMenuMusic);
    c.Field("GamePlayMusic", &A::GamePlayMusic);
    c.Field("LevelCompleteSound", &A::LevelCompleteSound);
    c.Field("LevelFailSound", &A::LevelFailSound);
    c.Field("VehicleCam", &A::VehicleCam);
    c.Field("PlayerUI", &A::PlayerUI);
    c.Field("PlayerCam", &A::PlayerCam);
    c.Field("CompletedLevelPanel", &A::CompletedLevelPanel);
    c.Field("FailPanel", &A::FailPanel);
    c.Field("InfoPanel", &A::InfoPanel);
    c.Field("TractorPnl", &A::TractorPnl);
    c.Field("TractorPnl1", &A::TractorPnl1);
    c.Field("AttachPnl", &A::AttachPnl);
    c.Field("FieldPanel", &A::FieldPanel);
    c.Field("rewardfail", &A::rewardfail);
    c.Field("Levels", &A::Levels);
    c.Field("LevelsCultivation", &A::LevelsCultivation);
    c.Field("Music", &A::Music);
    c.Field("PlayerCanvas", &A::PlayerCanvas);
    c.Field("Dog", &A::Dog);
    c.Field("VehicleCanvas", &A::VehicleCanvas);
    c.Field("VehicleUI", &A::VehicleUI);
    c.Field("CompleteCanvas", &A::CompleteCanvas);
    c.Field("CompleteCamera", &A::CompleteCamera);
    c.Field("PlayerCharacter", &A::PlayerCharacter);
    c.Field("Harvester", &A::Harvester);
    c.Field("loadingPanel", &A::loadingPanel);
    c.Field("percentLoaded", &A::percentLoaded);
    c.Field("loadingPanelPlayer", &A::loadingPanelPlayer);
    c.Field("percentLoadedPlayer", &A::percentLoadedPlayer);
    c.Field("adsLoadingPanel", &A::adsLoadingPanel);
    c.Field("adsLoadingPanelPlayer", &A::adsLoadingPanelPlayer);
    c.Field("pausePanel", &A::pausePanel);
    c.Field("pausePanelPlayer", &A::pausePanelPlayer);
    c.Field("CargoLevels", &A::CargoLevels);
    c.Field("CultivationLevels", &A::CultivationLevels);
    c.Field("TochanLEvels", &A::TochanLEvels);
    c.Field("OponnentTractor", &A::OponnentTractor);
    c.Field("TruckPlayer", &A::TruckPlayer);
    c.Field("Tochan", &A::Tochan);
    c.Field("WaterFilling", &A::WaterFilling);
    c.Field("FillerOff", &A::FillerOff);
    c.Field("VehicleChangeCam", &A::VehicleChangeCam);
    c.Field("TochanChangeCam", &A::TochanChangeCam);
    c.Field("TimelineCamera", &A::TimelineCamera);
    c.Field("VehicleDrag", &A::VehicleDrag);
    c.Field("SpeedMove", &A::SpeedMove);
    c.Field("Player", &A::Player);
    c.Field("playerVehicle", &A::playerVehicle);
    c.Field("SelectLevel", &A::SelectLevel);
    c.Field("RandomLevelSelect", &A::RandomLevelSelect);
    c.Field("CurrentLevel", &A::CurrentLevel);
    c.Field("SelectLevelCultivation", &A::SelectLevelCultivation);
    c.Field("RandomLevelSelectCultivation", &A::RandomLevelSelectCultivation);
    c.Field("CurrentLevelCultivation", &A::CurrentLevelCultivation);
    c.Field("randomClip", &A::randomClip);
    c.Field("index", &A::index);
    c.Field("RandomLevel", &A::RandomLevel);
    c.Field("RandomLevelCultivation", &A::RandomLevelCultivation);
    c.Field("CurrentCoins", &A::CurrentCoins);

    c.Operation("LoadPlayer", &A::LoadPlayer);
    c.Operation("Hide", &A::Hide);
    c.Operation("LoadLevel", &A::LoadLevel);
    c.Operation("LoadLevelCultivation", &A::LoadLevelCultivation);
    c.Operation("LoadTochan", &A::LoadTochan);
    c.Operation("TochanComponentsEnable", &A::TochanComponentsEnable);
    c.Operation("SetQualitySettings", &A::SetQualitySettings);
    c.Operation("SetSound", &A::SetSound);
    c.Operation("MusicSoundOn", &A::MusicSoundOn);
    c.Operation("MusicSoundOff", &A::MusicSoundOff);
    c.Operation("ButtonClickSoundPlay", &A::ButtonClickSoundPlay);
    c.Operation("OffTruckSound", &A::OffTruckSound);
    c.Operation("OnTruckSound", &A::OnTruckSound);
    c.Operation("OnStartAdd", &A::OnStartAdd);
    c.Operation("PlayerKinematic", &A::PlayerKinematic);
    c.Operation("CompletedLevel", &A::CompletedLevel);
    c.Operation("CompletedLevelCultivation", &A::CompletedLevelCultivation);
    c.Operation("FailLevel", &A::FailLevel);
    c.Operation("Pause", &A::Pause);
    c.Operation("PauseFromPlayer", &A::PauseFromPlayer);
    c.Operation("Continue", &A::Continue);
    c.Operation("ContinueFromPlayer", &A::ContinueFromPlayer);
    c.Operation("ReStart", &A::ReStart);
    c.Operation("ReStartFromPlayer", &A::ReStartFromPlayer);
    c.Operation("Home", &A::Home);
    c.Operation("HomeFromPlayer", &A::HomeFromPlayer);
    c.Operation("Next", &A::Next);
    c.Operation("LoadScene", &A::LoadScene);
    c.Operation("LoadScenePlayer", &A::LoadScenePlayer);
    c.Operation("OpenInstersialAdd", &A::OpenInstersialAdd);
    c.Operation("OpenInstersialAddPlayer", &A::OpenInstersialAddPlayer);
    c.Operation("GiveCoinReward", &A::GiveCoinReward);
    c.Operation("RewardFail", &A::RewardFail);
    c.Operation("EnableTractorControl", &A::EnableTractorControl);
    c.Operation("OkBtnTrctrPnl", &A::OkBtnTrctrPnl);
    c.Operation("ChangeVehicleAtCamera", &A::ChangeVehicleAtCamera);
    c.Operation("EnableTractorTrolly", &A::EnableTractorTrolly);
    c.Operation("EnableVarloTrolly", &A::EnableVarloTrolly);
    c.Operation("EnableTractorPloghing", &A::EnableTractorPloghing);
    c.Operation("AttachPanel", &A::AttachPanel);
    c.Operation("okbtnattchpnl", &A::okbtnattchpnl);
    c.Operation("EnableSeedingScene", &A::EnableSeedingScene);
    c.Operation("EnableWaterFillerScene", &A::EnableWaterFillerScene);
    c.Operation("EnableSeeder", &A::EnableSeeder);
    c.Operation("EnableSpraytank", &A::EnableSpraytank);
    c.Operation("EnableGrassCutter", &A::EnableGrassCutter);
    c.Operation("EnableWaterTanker", &A::EnableWaterTanker);
    c.Operation("EnableWatertank", &A::EnableWatertank);
    c.Operation("EnablePlanner", &A::EnablePlanner);
    c.Operation("Ploughing", &A::Ploughing);
    c.Operation("OnEmitting", &A::OnEmitting);
    c.Operation("OffEmitting", &A::OffEmitting);
    c.Operation("TractorStunt", &A::TractorStunt);
    c.Operation("TractorNormal", &A::TractorNormal);
    c.Operation("CambtnTochan", &A::CambtnTochan);
    c.Operation("FinishAnim2ndmode", &A::FinishAnim2ndmode);
    c.Operation("DrivingControlsAdvert", &A::DrivingControlsAdvert);

    c.Check([](A& a, std::vector<std::string>& problems) {
        if (a.TruckPlayer.size() < 6) problems.push_back("TruckPlayer needs the garage's six tractors or more");
        for (size_t i = 0; i < a.TruckPlayer.size(); ++i) {
            if (!a.TruckPlayer[i] || !a.TruckPlayer[i]->GetComponent<VehicleController>()) {
                problems.push_back("TruckPlayer[" + std::to_string(i) + "] has no VehicleController");
            }
        }
        if (a.OponnentTractor.size() < a.TruckPlayer.size()) {
            problems.push_back("OponnentTractor needs one opponent for each tractor of TruckPlayer");
        }
        if (!a.Harvester) problems.push_back("Harvester is not set: the scene needs the harvester's VehicleController");
    });
});

// Element `i` of a scene list, or null when the list is shorter.
SceneObject* At(const std::vector<SceneObject*>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : nullptr;
}

}  // namespace

ActivityManager* ActivityManager::Instance = nullptr;

void ActivityManager::OnCreated() {
    Instance = this;
    SetActive(ENV, true);
    LoadPlayer();
    int32_t mode = Read(GetEngine().Store(), keys::LevelMode);
    if (mode >= 0 && mode <= 2) {
        SetActive(CargoLevels, mode == 0);
        SetActive(CultivationLevels, mode == 1);
        SetActive(TochanLEvels, mode == 2);
    }
}

void ActivityManager::OnFirstRun() {
    GetEngine().SetTimeScale(1);
    CurrentLevel = 0;
    CurrentLevelCultivation = 0;
    Hide();
    LoadLevel();
    LoadLevelCultivation();
    ScheduleCall<&ActivityManager::LoadTochan>(0.5);
    GamePlayMusicSet(GamePlayMusic);
    OffTruckSound();
    OnStartAdd();
    SetSound();
}

void ActivityManager::OnFrame() {
    Engine& engine = GetEngine();
    engine.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", static_cast<float>(engine.GetTime().time) * SpeedMove);
}

void ActivityManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void ActivityManager::LoadPlayer() {
    int32_t i = Read(GetEngine().Store(), keys::SelectedCharacterPlayer);
    // A stored tractor beyond the list (the list shrank between versions)
    // falls back to the nearest tractor there is.
    if (!TruckPlayer.empty()) i = std::clamp(i, 0, static_cast<int32_t>(TruckPlayer.size()) - 1);
    SceneObject* tractor = At(TruckPlayer, i);
    if (!tractor) return;
    tractor->SetActive(true);
    Player = tractor;
    if (auto* vehicle = tractor->GetComponent<VehicleController>()) playerVehicle = vehicle;
}

void ActivityManager::Hide() {
    for (SceneObject* level : Levels) SetActive(level, false);
}

void ActivityManager::ChooseLevel(const std::vector<SceneObject*>& levels, const IntKey& mainSetKey,
                                  const IntKey& secondSetKey, bool withProps, int32_t& selected, int32_t& randomLevel,
                                  int32_t& randomSelect) {
    SaveStore& store = GetEngine().Store();
    const int32_t count = static_cast<int32_t>(levels.size());
    auto activateProps = [&](int32_t i) {
        if (withProps && Equipments::Instance) SetActive(At(Equipments::Instance->LevelsProps, i), true);
    };
    const IntKey* setKeys[2] = {&mainSetKey, &secondSetKey};  // by "GameMode"
    for (int32_t set = 0; set < 2; ++set) {
        if (Read(store, keys::GameMode) != set) continue;
        const IntKey& key = *setKeys[set];
        int32_t stored = Read(store, key);
        selected = stored;
        if (count == 0) return;
        if (stored == count) {
            // Every level of the set was passed: a random earlier one, never the last.
            randomLevel = GetEngine().GetRandom().Range(0, count - 1);
            SetActive(At(levels, randomLevel), true);
            Write(store, key, randomLevel);
            randomSelect = Read(store, key);
            activateProps(randomSelect);
            continue;
        }
        if (stored < 0 || stored > count) {
            // A stored level outside the list (the lists changed between
            // versions) plays the nearest level there is, and the key says
            // so, so that the next mission follows on from it.
            selected = std::clamp(stored, 0, count - 1);
            Write(store, key, selected);
        }
        SetActive(At(levels, selected), true);
        activateProps(selected);
    }
}

void ActivityManager::LoadLevel() {
    ChooseLevel(Levels, keys::Levels, keys::LevelsCity, true, SelectLevel, RandomLevel, RandomLevelSelect);
}

// Cultivation levels carry no props on the tractor.
void ActivityManager::LoadLevelCultivation() {
    ChooseLevel(LevelsCultivation, keys::LevelsCultivation, keys::LevelsCityCultivation, false, SelectLevelCultivation,
                RandomLevelCultivation, RandomLevelSelectCultivation);
}

void ActivityManager::LoadTochan() {
    if (Read(GetEngine().Store(), keys::LevelMode) != 2) return;
    SetActive(VehicleCam, false);
    SetActive(Tochan, true);
    TochanComponentsEnable();
    if (playerVehicle) playerVehicle->maxspeed = 5;
}

void ActivityManager::TochanComponentsEnable() {
    for (int32_t i = 0; i < 6; ++i) {
        SceneObject* tractor = At(TruckPlayer, i);
        if (tractor && tractor->ActiveInScene()) SetActive(At(OponnentTractor, i), true);
    }
    SetActive(VehicleChangeCam, false);
    SetActive(TochanChangeCam, true);
    SetActive(VehicleCanvas, true);
    SetActive(PlayerCanvas, false);
    SetActive(PlayerCharacter, false);
    SetActive(TimelineCamera, false);
    if (Equipments* set = Equipments::Instance) {
        SetActive(set->TochanModeCam, true);
        SetActive(set->Chracter, true);
    }
    SetActive(VehicleDrag, false);
}

void ActivityManager::GamePlayMusicSet(const AudioClip* clip) {
    SoundManager* sound = SoundManager::Instance(GetEngine());
    if (!sound || !sound->MusicSource) return;
    sound->MusicSource->SetClip(clip);
    sound->MusicSource->Play();
}

void ActivityManager::SetMusicVolume(float volume) {
    SoundManager* sound = SoundManager::Instance(GetEngine());
    if (sound && sound->MusicSource) sound->MusicSource->SetVolume(volume);
}

void ActivityManager::SetSound() {
    // The comparison is in double precision: a stored 0.51f is just below 0.51.
    if (static_cast<double>(Read(GetEngine().Store(), keys::MusicSlider)) >= 0.51) SetMusicVolume(0.5f);
}

void ActivityManager::MusicSoundOn() { SetMusicVolume(Read(GetEngine().Store(), keys::MusicSlider)); }

void ActivityManager::MusicSoundOff() { SetMusicVolume(0); }

void ActivityManager::ButtonClickSoundPlay() {
    SoundManager* sound = SoundManager::Instance(GetEngine());
    if (sound && sound->SFXSource) sound->SFXSource->Play();
}

void ActivityManager::SetEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume,
                                     float idleVolume) {
    for (VehicleController* vehicle : {playerVehicle, Harvester}) {
        if (!vehicle) continue;
        vehicle->minEnginePitch = minPitch;
        vehicle->maxEnginePitch = maxPitch;
        vehicle->minEngineVolume = minVolume;
        vehicle->maxEngineVolume = maxVolume;
        vehicle->idleEngineVolume = idleVolume;
    }
}

void ActivityManager::OffTruckSound() { SetEngineSound(0, 0, 0, 0, 0); }

void ActivityManager::OnTruckSound() { SetEngineSound(0.5f, 1.5f, 0.05f, 0.5f, 0.5f); }

void ActivityManager::OnStartAdd() {
    AdService& ads = GetEngine().Module<AdService>();
    ads.ShowBanner(2);
    ads.ShowBanner(0);
}

void ActivityManager::PlayerKinematic(bool status) {
    if (!Player) return;
    if (auto* body = Player->GetComponent<Rigidbody>()) body->SetKinematic(status);
}

Routine ActivityManager::AddPanel(SceneObject* panel) {
    AdService& ads = GetEngine().Module<AdService>();
    SetActive(panel, true);
    ads.HideAllBanners();
    co_await Wait(1.5);
    ads.ShowInterstitial();
    co_await Wait(0.2);
    SetActive(panel, false);
    ads.ShowBanner(2);
    ads.ShowBanner(0);
    ads.ShowBanner(1);
}

void ActivityManager::OpenInstersialAdd() { StartRoutine(AddPanel(adsLoadingPanel)); }

void ActivityManager::OpenInstersialAddPlayer() { StartRoutine(AddPanel(adsLoadingPanelPlayer)); }

void ActivityManager::CompleteMission(const IntKey& passedKey, int32_t selectedLevel, int32_t& currentLevel) {
    OpenInstersialAdd();
    SetActive(VehicleUI, false);
    SetActive(VehicleCam, false);
    SetActive(CompleteCanvas, true);
    SetActive(CompleteCamera, true);
    OffTruckSound();
    if (LevelCompleteSound) LevelCompleteSound->Play();
    SetActive(CompletedLevelPanel, true);
    SaveStore& store = GetEngine().Store();
    int32_t passed = Read(store, passedKey);
    currentLevel = passed;
    // The counter grows only for a mission at or beyond the unlock frontier.
    if (selectedLevel >= passed) Write(store, passedKey, passed + 1);
    CurrentCoins = Read(store, keys::Coins);
    Write(store, keys::Coins, CurrentCoins + 1000);
}

void ActivityManager::CompletedLevel() { CompleteMission(keys::LevelPassed, SelectLevel, CurrentLevel); }

void ActivityManager::CompletedLevelCultivation() {
    CompleteMission(keys::LevelPassedCultivation, SelectLevelCultivation, CurrentLevelCultivation);
}

void ActivityManager::FailLevel() {
    OpenInstersialAdd();
    OffTruckSound();
    MusicSoundOff();
    SetActive(FailPanel, true);
    if (LevelFailSound) LevelFailSound->Play();
}

// Pause and continue in either view: the views differ only in their panels.
void ActivityManager::PauseIn(SceneObject* adsPanel, SceneObject* panel) {
    StartRoutine(AddPanel(adsPanel));
    OffTruckSound();
    MusicSoundOff();
    ButtonClickSoundPlay();
    SetActive(panel, true);
}

void ActivityManager::ContinueIn(SceneObject* panel) {
    OnTruckSound();
    OnStartAdd();
    MusicSoundOn();
    ButtonClickSoundPlay();
    SetActive(panel, false);
}

void ActivityManager::Pause() { PauseIn(adsLoadingPanel, pausePanel); }

void ActivityManager::PauseFromPlayer() { PauseIn(adsLoadingPanelPlayer, pausePanelPlayer); }

void ActivityManager::Continue() { ContinueIn(pausePanel); }

void ActivityManager::ContinueFromPlayer() { ContinueIn(pausePanelPlayer); }

const char* ActivityManager::RetryScene() {
    switch (Read(GetEngine().Store(), keys::GameMode)) {
        case 0: return "GamePlay";
        case 1: return "GamePlay 1";
        default: return nullptr;  // no level set of that number: nothing loads
    }
}

void ActivityManager::ReStart() {
    SetActive(VehicleCanvas, true);
    SetActive(CompleteCanvas, false);
    OnStartAdd();
    MusicSoundOn();
    ButtonClickSoundPlay();
    AdService& ads = GetEngine().Module<AdService>();
    ads.HideAllBanners();
    ads.ShowInterstitial();
    if (const char* scene = RetryScene()) LoadScene(scene);
}

void ActivityManager::ReStartFromPlayer() {
    OnStartAdd();
    MusicSoundOn();
    ButtonClickSoundPlay();
    if (const char* scene = RetryScene()) LoadScenePlayer(scene);
}

void ActivityManager::Home() {
    SetActive(VehicleCanvas, true);
    SetActive(CompleteCanvas, false);
    OpenInstersialAdd();
    MusicSoundOn();
    ButtonClickSoundPlay();
    GamePlayMusicSet(MainMenuMusic);
    LoadScene("MainMenu");
}

void ActivityManager::HomeFromPlayer() {
    OpenInstersialAddPlayer();
    MusicSoundOn();
    ButtonClickSoundPlay();
    GamePlayMusicSet(MainMenuMusic);
    LoadScenePlayer("MainMenu");
}

void ActivityManager::Next() {
    SetActive(VehicleCanvas, true);
    SetActive(CompleteCanvas, false);
    OnStartAdd();
    GetEngine().SetTimeScale(1);
    MusicSoundOn();
    ButtonClickSoundPlay();
    AdService& ads = GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowLoadingInterstitial();
    SaveStore& store = GetEngine().Store();
    int32_t mode = Read(store, keys::LevelMode);
    auto advance = [&](const IntKey& key, size_t count) {
        int32_t level = Read(store, key);
        if (level == static_cast<int32_t>(count)) return;
        Write(store, key, level + 1);
        LoadScene("GamePlay");
    };
    if (mode == 0) advance(keys::Levels, Levels.size());
    if (mode == 1) advance(keys::LevelsCultivation, LevelsCultivation.size());
}

void ActivityManager::LoadScene(std::string SceneName) {
    SetActive(loadingPanel, true);
    StartRoutine(LoadSceneAsync(std::move(SceneName), percentLoaded));
}

void ActivityManager::LoadScenePlayer(std::string SceneName) {
    SetActive(loadingPanelPlayer, true);
    StartRoutine(LoadSceneAsync(std::move(SceneName), percentLoadedPlayer));
}

std::string ActivityManager::PercentText(float progress) {
    // Single precision, so 0.1125 reads 12.5 and rounds to the even 12;
    // nearbyint rounds halves to even in the default rounding mode.
    float fraction = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f))) + "%";
}

Routine ActivityManager::LoadSceneAsync(std::string sceneName, Text* percent) {
    std::shared_ptr<SceneLoadOperation> load = GetEngine().Scenes().LoadSceneAsync(sceneName);
    if (!load) co_return;  // not in the build: reported by the engine, the mission goes on
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        if (percent) percent->SetText(PercentText(load->Progress()));
        if (load->Progress() >= 0.9f) {
            co_await Wait(3);
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}

void ActivityManager::RewardFail() { SetActive(rewardfail, true); }

}  // namespace furrow
