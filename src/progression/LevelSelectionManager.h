#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class Button;
class Text;

// The level map of the main menu: a list of cargo buttons and one of
// cultivation buttons that open as the pass counters grow, the pulling
// contest button, and the road from a pressed button to the driving scene
// (cover panel, interstitial, background load behind a percentage).
class LevelSelectionManager : public Component {
public:
    SceneObject* loadingPanel = nullptr;
    SceneObject* tochinLock = nullptr;
    Button* tochinbtn = nullptr;
    SceneObject* AddsPanel = nullptr;  // the map's own cover, not the menu's
    Text* percentLoaded = nullptr;     // may be absent
    std::vector<Button*> Levels;
    std::vector<Button*> LevelsCultivation;
    std::vector<SceneObject*> Lock;  // element i lies over Levels[i]
    std::vector<SceneObject*> LockCultivation;
    int32_t currentLevel = 0;  // highest cargo button made available
    int32_t Unlockedindex = 0;  // "LevelPassed" as read at the last rebuild
    int32_t currentLevelCultivation = 0;
    int32_t UnlockedindexCultivation = 0;

    static LevelSelectionManager* instance(Engine& engine);

    void SelectLevel(int32_t index);
    void SelectLevelCultivation(int32_t index);
    void SelectLevelTochan();
    // The second level set's cargo run at its saved level ("levelsCity"),
    // down the same road to its own driving scene.
    void SelectCityCargo();
    void TochinVideo();
    // Opens one more cargo level while the unlocked index is 3 or less.
    void GiveReward();
    // Switches the physics engine's automatic transform sync back on.
    void AutosyncOff();
    void UnlockLevel();
    void UnlockLevelCultivation();
    void AddPanel();

    // The loading label's text: progress p of 0..0.9 as a whole percentage,
    // halves to even ("0%" up to "100%").
    static std::string PercentText(float progress);

    static constexpr double kCoverSeconds = 1.5;
    static constexpr double kAfterAdvertSeconds = 0.05;
    static constexpr double kHoldAtLoadedSeconds = 2;

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnDestroyed() override;

private:
    void CheckUnlockedLevels();
    void CheckUnlockedLevelsCultivation();
    void CheckLevelLock();
    void CheckLevelLockCultivation();
    void Giverewardtochin();
    void RewardFail();
    void OpenTochan();
    Routine AddPanelRoutine(std::string SceneName);
    Routine LoadSceneAsync(std::string SceneName);
};

}  // namespace furrow
