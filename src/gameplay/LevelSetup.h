#pragma once

#include <cstdint>
#include <vector>

#include "progression/SavedKeys.h"

namespace furrow {

class ActivityManager;
class SceneObject;

// Start-up of a driving scene from the saved keys: the tractor, the driving
// controls, the mode's level group, the level of each set and the pulling contest's set-up.
class LevelSetup {
public:
    explicit LevelSetup(ActivityManager& face) : face_(face) {}

    void ShowModeGroup();
    void LoadPlayer();
    // The driving canvas starts in the control mode chosen in the settings
    // menu; a stored choice outside 0 to 2 leaves the scene's mode.
    void ApplyControlMode();
    void HideLevels();
    void LoadLevel();
    void LoadLevelCultivation();
    void LoadTochan();
    void TochanComponentsEnable();

private:
    // Activates the level the saved keys choose, with the random fallback
    // after the last level of a set.
    void ChooseLevel(const std::vector<SceneObject*>& levels, const IntKey& mainSetKey, const IntKey& secondSetKey,
                     bool withProps, int32_t& selected, int32_t& randomLevel, int32_t& randomSelect);

    ActivityManager& face_;
};

}  // namespace furrow
