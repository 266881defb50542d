/*
 * Ends a mission and leads the player on from there. Completion and failure both close the open
 * mission panel and silence the engines before they show their own panel; completion also moves
 * the saved pass counter and pays coins. Retry, home and the next level go through LoadSceneIn,
 * which shows the loading panel of the view in play and starts a coroutine on the owner. The
 * contest is instead replayed in the same scene.
 */
#include "gameplay/MissionOutcome.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "gameplay/AdvertCues.h"
#include "gameplay/DrivingSound.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/MissionPanels.h"
#include "gameplay/VehicleRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"
#include "progression/Coins.h"
#include "progression/Counters.h"
#include "progression/LoadingPercent.h"

namespace furrow {

void MissionOutcome::CompleteMission(const IntKey& passedKey, int32_t selectedLevel, int32_t& current) {
    adverts_.InterstitialBehind(driving.adsLoading);
    panels_.CloseOpen();
    SetActive(rig_.vehicleUI, false);
    SetActive(rig_.vehicleCam, false);
    SetActive(completeCanvas, true);
    SetActive(completeCamera, true);
    sound_.EnginesOff();
    if (levelCompleteSound) levelCompleteSound->Play();
    SetActive(completedPanel, true);
    SaveStore& store = owner_.GetEngine().Store();
    int32_t passed = Read(store, passedKey);
    // Taken before the counter moves. With 4 passed, completing level 4 leaves 4 here and saves 5;
    // completing level 2 leaves 4 here and saves nothing.
    current = passed;
    // The counter grows only for a mission at or beyond the unlock frontier.
    if (selectedLevel >= passed) Write(store, passedKey, SaturatingAdd(passed, 1));
    // Must be read before AddCoins, or the balance kept here would already include the reward.
    currentCoins = Read(store, keys::Coins);
    AddCoins(store, 1000);
}

// The selected level is the number ChooseLevel read from the key, so when a passed set falls back
// to a random level it is the level count, not the random index.
void MissionOutcome::CompletedLevel() { CompleteMission(keys::LevelPassed, setup_.cargo.selected, currentLevel); }

void MissionOutcome::CompletedLevelCultivation() {
    CompleteMission(keys::LevelPassedCultivation, setup_.cultivation.selected, currentLevelCultivation);
}

// Unlike completion, failure writes nothing to the save store and stops the music too.
void MissionOutcome::FailLevel() {
    adverts_.InterstitialBehind(driving.adsLoading);
    panels_.CloseOpen();
    sound_.EnginesOff();
    sound_.MusicOff();
    SetActive(failPanel, true);
    if (levelFailSound) levelFailSound->Play();
}

// Pause and continue in either view: the views differ only in their panels.
void MissionOutcome::PauseIn(const View& view) {
    adverts_.InterstitialBehind(view.adsLoading);
    sound_.EnginesOff();
    sound_.MusicOff();
    sound_.ButtonClick();
    SetActive(view.pause, true);
}

// Takes the same View that PauseIn was given, since only that view's pause panel is hidden.
void MissionOutcome::ContinueIn(const View& view) {
    sound_.EnginesOn();
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    SetActive(view.pause, false);
}

void MissionOutcome::OpenInterstitial() { adverts_.InterstitialBehind(driving.adsLoading); }

void MissionOutcome::OpenInterstitialFromPlayer() { adverts_.InterstitialBehind(onFoot.adsLoading); }

const char* MissionOutcome::RetryScene() {
    switch (Read(owner_.GetEngine().Store(), keys::GameMode)) {
        case 0: return "GamePlay";
        case 1: return "GamePlay 1";
        default: return nullptr;  // no level set of that number: nothing loads
    }
}

void MissionOutcome::LeaveCompletion() {
    SetActive(rig_.vehicleCanvas, true);
    SetActive(completeCanvas, false);
}

// The completion view is left before the scene is chosen, so when RetryScene gives null the player
// is back on the driving canvas and nothing loads. The level key is not advanced here, unlike in
// Next.
void MissionOutcome::ReStart() {
    LeaveCompletion();
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    adverts_.InterstitialForAllBanners();
    if (const char* scene = RetryScene()) LoadSceneIn(scene, driving);
}

void MissionOutcome::ReStartFromPlayer() {
    adverts_.StartBanners();
    sound_.MusicOn();
    sound_.ButtonClick();
    if (const char* scene = RetryScene()) LoadSceneIn(scene, onFoot);
}

void MissionOutcome::Home() {
    LeaveCompletion();
    adverts_.InterstitialBehind(driving.adsLoading);
    sound_.MusicOn();
    sound_.ButtonClick();
    sound_.PlayMusic(sound_.mainMenuMusic);
    LoadSceneIn("MainMenu", driving);
}

void MissionOutcome::HomeFromPlayer() {
    adverts_.InterstitialBehind(onFoot.adsLoading);
    sound_.MusicOn();
    sound_.ButtonClick();
    sound_.PlayMusic(sound_.mainMenuMusic);
    LoadSceneIn("MainMenu", onFoot);
}

void MissionOutcome::Next() {
    LeaveCompletion();
    adverts_.StartBanners();
    owner_.GetEngine().SetTimeScale(1);
    sound_.MusicOn();
    sound_.ButtonClick();
    adverts_.LoadingInterstitial();
    // The next level of the set being played, in that set's own scene.
    SaveStore& store = owner_.GetEngine().Store();
    const int32_t mode = Read(store, keys::LevelMode);
    const int32_t set = Read(store, keys::GameMode);
    const IntKey* key = LevelKeyOf(mode, set);
    // Tested before the key, so the contest replays whether or not LevelKeyOf has a key for it.
    if (mode == 2) return ContestAgain();
    if (!key) return;
    const size_t count = mode == 0 ? setup_.cargoLevels.size() : setup_.cultivationLevels.size();
    const int32_t level = Read(store, *key);
    // With ten levels, 9 is saved as 10, which ChooseLevel takes as a passed set and answers with
    // a random earlier level. If the key already holds 10, nothing is saved or loaded.
    if (level == static_cast<int32_t>(count)) return;
    Write(store, *key, SaturatingAdd(level, 1));
    LoadSceneIn(set == 1 ? "GamePlay 1" : "GamePlay", driving);
}

// The contest is decided: Next plays it again on the driving view, without
// a scene change.
void MissionOutcome::ContestAgain() {
    // LeaveCompletion has hidden only the completion canvas. With no scene change to clear them
    // away, the camera and panel must be switched off here.
    SetActive(completeCamera, false);
    SetActive(completedPanel, false);
    setup_.RestartTochan();
}

void MissionOutcome::LoadSceneIn(std::string sceneName, const View& view) {
    SetActive(view.loading, true);
    owner_.StartRoutine(LoadSceneAsync(std::move(sceneName), view.percent));
}

// The name is taken by value so that the coroutine owns it across its waits; a reference could
// outlive the caller's string. The percent text is a plain pointer and must stay alive until the
// load ends.
Routine MissionOutcome::LoadSceneAsync(std::string sceneName, Text* percent) {
    std::shared_ptr<SceneLoadOperation> load = owner_.GetEngine().Scenes().LoadSceneAsync(sceneName);
    if (!load) co_return;  // not in the build: reported by the engine, the mission goes on
    // Holds the new scene back, so the loading panel stays up until the wait below has passed.
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        if (percent) percent->SetText(LoadingPercentText(load->Progress()));
        // Activation is allowed only after this wait. If the load is still not done on the next
        // pass, the wait runs again.
        if (load->Progress() >= 0.9f) {
            co_await Wait(3);
            load->allowSceneActivation = true;
        }
        // Gives the frame back between polls; without it the loop would block the game below 0.9.
        co_await NextFrame();
    }
}

}  // namespace furrow
