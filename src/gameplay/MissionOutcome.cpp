#include "gameplay/MissionOutcome.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "gameplay/ActivityManager.h"
#include "gameplay/AdvertCues.h"
#include "gameplay/DrivingSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"
#include "progression/Coins.h"
#include "progression/Counters.h"
#include "progression/LoadingPercent.h"

namespace furrow {

void MissionOutcome::CompleteMission(const IntKey& passedKey, int32_t selectedLevel, int32_t& currentLevel) {
    ActivityManager& a = face_;
    adverts_.InterstitialBehind(a.adsLoadingPanel);
    SetActive(a.VehicleUI, false);
    SetActive(a.VehicleCam, false);
    SetActive(a.CompleteCanvas, true);
    SetActive(a.CompleteCamera, true);
    sound_.EnginesOff();
    if (a.LevelCompleteSound) a.LevelCompleteSound->Play();
    SetActive(a.CompletedLevelPanel, true);
    SaveStore& store = a.GetEngine().Store();
    int32_t passed = Read(store, passedKey);
    currentLevel = passed;
    // The counter grows only for a mission at or beyond the unlock frontier.
    if (selectedLevel >= passed) Write(store, passedKey, SaturatingAdd(passed, 1));
    a.CurrentCoins = Read(store, keys::Coins);
    AddCoins(store, 1000);
}

void MissionOutcome::CompletedLevel() { CompleteMission(keys::LevelPassed, face_.SelectLevel, face_.CurrentLevel); }

void MissionOutcome::CompletedLevelCultivation() {
    CompleteMission(keys::LevelPassedCultivation, face_.SelectLevelCultivation, face_.CurrentLevelCultivation);
}

void MissionOutcome::FailLevel() {
    adverts_.InterstitialBehind(face_.adsLoadingPanel);
    sound_.EnginesOff();
    sound_.MusicOff();
    SetActive(face_.FailPanel, true);
    if (face_.LevelFailSound) face_.LevelFailSound->Play();
}

// Pause and continue in either view: the views differ only in their panels.
void MissionOutcome::PauseIn(SceneObject* adsPanel, SceneObject* panel) {
    adverts_.InterstitialBehind(adsPanel);
    sound_.EnginesOff();
    sound_.MusicOff();
    sound_.ButtonClick();
    SetActive(panel, true);
}

void MissionOutcome::ContinueIn(SceneObject* panel) {
    sound_.EnginesOn();
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    SetActive(panel, false);
}

const char* MissionOutcome::RetryScene() {
    switch (Read(face_.GetEngine().Store(), keys::GameMode)) {
        case 0: return "GamePlay";
        case 1: return "GamePlay 1";
        default: return nullptr;  // no level set of that number: nothing loads
    }
}

void MissionOutcome::LeaveCompletion() {
    SetActive(face_.VehicleCanvas, true);
    SetActive(face_.CompleteCanvas, false);
}

void MissionOutcome::ReStart() {
    LeaveCompletion();
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    adverts_.InterstitialForAllBanners();
    if (const char* scene = RetryScene()) LoadScene(scene, face_.loadingPanel, face_.percentLoaded);
}

void MissionOutcome::ReStartFromPlayer() {
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    if (const char* scene = RetryScene()) LoadScene(scene, face_.loadingPanelPlayer, face_.percentLoadedPlayer);
}

void MissionOutcome::Home() {
    LeaveCompletion();
    adverts_.InterstitialBehind(face_.adsLoadingPanel);
    sound_.MusicOn();
    sound_.ButtonClick();
    sound_.PlayMusic(face_.MainMenuMusic);
    LoadScene("MainMenu", face_.loadingPanel, face_.percentLoaded);
}

void MissionOutcome::HomeFromPlayer() {
    adverts_.InterstitialBehind(face_.adsLoadingPanelPlayer);
    sound_.MusicOn();
    sound_.ButtonClick();
    sound_.PlayMusic(face_.MainMenuMusic);
    LoadScene("MainMenu", face_.loadingPanelPlayer, face_.percentLoadedPlayer);
}

void MissionOutcome::Next() {
    LeaveCompletion();
    adverts_.StartBanners();
    face_.GetEngine().SetTimeScale(1);
    sound_.MusicOn();
    sound_.ButtonClick();
    adverts_.LoadingInterstitial();
    SaveStore& store = face_.GetEngine().Store();
    int32_t mode = Read(store, keys::LevelMode);
    auto advance = [&](const IntKey& key, size_t count) {
        int32_t level = Read(store, key);
        if (level == static_cast<int32_t>(count)) return;
        Write(store, key, SaturatingAdd(level, 1));
        LoadScene("GamePlay", face_.loadingPanel, face_.percentLoaded);
    };
    if (mode == 0) advance(keys::Levels, face_.Levels.size());
    if (mode == 1) advance(keys::LevelsCultivation, face_.LevelsCultivation.size());
}

void MissionOutcome::LoadScene(std::string sceneName, SceneObject* loadingPanel, Text* percent) {
    SetActive(loadingPanel, true);
    face_.StartRoutine(LoadSceneAsync(std::move(sceneName), percent));
}

Routine MissionOutcome::LoadSceneAsync(std::string sceneName, Text* percent) {
    std::shared_ptr<SceneLoadOperation> load = face_.GetEngine().Scenes().LoadSceneAsync(sceneName);
    if (!load) co_return;  // not in the build: reported by the engine, the mission goes on
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        if (percent) percent->SetText(LoadingPercentText(load->Progress()));
        if (load->Progress() >= 0.9f) {
            co_await Wait(3);
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}

}  // namespace furrow
