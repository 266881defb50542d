#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Routine.h"
#include "progression/SavedKeys.h"

namespace furrow {

class AdvertCues;
class AudioSource;
class Component;
class DrivingSound;
class LevelSetup;
class MissionPanels;
class SceneObject;
class Text;
class VehicleRig;

// How a mission ends and where the player goes from there: completion and
// its reward, failure, pause and continue in either view (driving or on
// foot), retry, next mission, home, each scene change behind a loading panel.
class MissionOutcome {
public:
    // The panels of one view (driving, or on foot) that a scene change, an
    // interstitial or a pause shows.
    struct View {
        SceneObject* loading = nullptr;
        Text* percent = nullptr;  // the loading panel's progress
        SceneObject* adsLoading = nullptr;
        SceneObject* pause = nullptr;
    };

    MissionOutcome(Component& owner, LevelSetup& setup, VehicleRig& rig, DrivingSound& sound,
                   AdvertCues& adverts, MissionPanels& panels)
        : owner_(owner), setup_(setup), rig_(rig), sound_(sound), adverts_(adverts), panels_(panels) {}

    // Set in the scene.
    SceneObject* completedPanel = nullptr;
    SceneObject* failPanel = nullptr;
    SceneObject* completeCanvas = nullptr;
    SceneObject* completeCamera = nullptr;
    AudioSource* levelCompleteSound = nullptr;
    AudioSource* levelFailSound = nullptr;
    View driving;
    View onFoot;

    // Kept by the code: the levels passed as each set's last mission was
    // completed, and the coins before its reward.
    int32_t currentLevel = 0;
    int32_t currentLevelCultivation = 0;
    int32_t currentCoins = 0;

    void CompletedLevel();
    void CompletedLevelCultivation();
    void FailLevel();
    void Pause() { PauseIn(driving); }
    void PauseFromPlayer() { PauseIn(onFoot); }
    void Continue() { ContinueIn(driving); }
    void ContinueFromPlayer() { ContinueIn(onFoot); }
    void ReStart();
    void ReStartFromPlayer();
    void Home();
    void HomeFromPlayer();
    void Next();
    void LoadScene(std::string sceneName) { LoadSceneIn(std::move(sceneName), driving); }
    void LoadScenePlayer(std::string sceneName) { LoadSceneIn(std::move(sceneName), onFoot); }
    void OpenInterstitial();
    void OpenInterstitialFromPlayer();

private:
    void CompleteMission(const IntKey& passedKey, int32_t selectedLevel, int32_t& current);
    void PauseIn(const View& view);
    void ContinueIn(const View& view);
    void LoadSceneIn(std::string sceneName, const View& view);
    // Back from the completion view to the driving canvas.
    void LeaveCompletion();
    void ContestAgain();
    // The driving scene of the saved level set, or null for a set that does not exist.
    const char* RetryScene();
    Routine LoadSceneAsync(std::string sceneName, Text* percent);

    Component& owner_;
    LevelSetup& setup_;
    VehicleRig& rig_;
    DrivingSound& sound_;
    AdvertCues& adverts_;
    MissionPanels& panels_;
};

}  // namespace furrow
