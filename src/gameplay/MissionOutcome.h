#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Routine.h"
#include "progression/SavedKeys.h"

namespace furrow {

class ActivityManager;
class AdvertCues;
class DrivingSound;
class SceneObject;
class Text;

// How a mission ends and where the player goes from there: completion and
// its reward, failure, pause and continue in either view (driving or on
// foot), retry, next mission, home, each scene change behind a loading panel.
class MissionOutcome {
public:
    MissionOutcome(ActivityManager& face, DrivingSound& sound, AdvertCues& adverts)
        : face_(face), sound_(sound), adverts_(adverts) {}

    void CompletedLevel();
    void CompletedLevelCultivation();
    void FailLevel();
    void PauseIn(SceneObject* adsPanel, SceneObject* panel);
    void ContinueIn(SceneObject* panel);
    void ReStart();
    void ReStartFromPlayer();
    void Home();
    void HomeFromPlayer();
    void Next();
    void LoadScene(std::string sceneName, SceneObject* loadingPanel, Text* percent);

private:
    void CompleteMission(const IntKey& passedKey, int32_t selectedLevel, int32_t& currentLevel);
    // Back from the completion view to the driving canvas.
    void LeaveCompletion();
    // The driving scene of the saved level set, or null for a set that does not exist.
    const char* RetryScene();
    Routine LoadSceneAsync(std::string sceneName, Text* percent);

    ActivityManager& face_;
    DrivingSound& sound_;
    AdvertCues& adverts_;
};

}  // namespace furrow
