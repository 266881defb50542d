#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class Button;
class Text;
template <class V>
struct SavedKey;

// The level map of the main menu: a list of cargo buttons and one of
// cultivation buttons that open as the pass counters grow, the pulling
// contest button, and the road from a pressed button to the driving scene
// (cover panel, interstitial, background load behind a percentage). A
// second page holds the second level set's buttons ("GamePlay 1"), opened
// by the same counters.
class LevelSelectionManager : public Component {
public:
    // The second level set's page: its own buttons and lock pictures.
    struct CityPage {
        std::vector<Button*> levels;
        std::vector<Button*> levelsCultivation;
        std::vector<SceneObject*> lock;  // element i lies over levels[i]
        std::vector<SceneObject*> lockCultivation;
        SceneObject* tochinLock = nullptr;
        Button* tochinbtn = nullptr;
    };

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
    CityPage city;
    // The advert button that opens the contest: gone once the contest is
    // open, as its advert would grant nothing more.
    SceneObject* tochinVideoBtn = nullptr;
    // The advert button that opens one more cargo level: gone once the
    // reward has no more to open.
    SceneObject* cargoVideoBtn = nullptr;

    static LevelSelectionManager* instance(Engine& engine);

    void SelectLevel(int32_t index);
    void SelectLevelCultivation(int32_t index);
    void SelectLevelTochan();
    // The second level set: "GameMode" 1 and its own level keys.
    void SelectLevelCity(int32_t index);
    void SelectLevelCityCultivation(int32_t index);
    void SelectLevelTochanCity();
    // The second level set's cargo run at its saved level ("levelsCity"),
    // down the same road to its own driving scene.
    void SelectCityCargo();
    void TochinVideo();
    // Opens one more cargo level while the unlocked index is 3 or less.
    void GiveReward();
    // A rewarded advert whose reward is GiveReward.
    void CargoVideo();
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
    void UnlockCityPage();
    void ShowCargoVideo();
    // A rewarded advert that grants `reward` only when watched.
    void ShowRewarded(std::function<void()> reward);
    void Choose(int32_t mode, int32_t set, const SavedKey<int32_t>* levelKey, int32_t index);
    Routine AddPanelRoutine(std::string SceneName);
    Routine LoadSceneAsync(std::string SceneName);
};

}  // namespace furrow
