#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "progression/SavedKeys.h"

namespace furrow {

class Component;
class SceneObject;
class VehicleRig;

// Start-up of a driving scene from the saved keys: the tractor, the driving
// controls, the mode's level group, the level of each set and the pulling contest's set-up.
class LevelSetup {
public:
    // The level a set plays, as the saved keys choose it.
    struct Choice {
        int32_t selected = 0;
        // After the last level of the set: the random earlier level, and the key as read back.
        int32_t random = 0;
        int32_t randomSelected = 0;
    };

    LevelSetup(Component& owner, VehicleRig& rig) : owner_(owner), rig_(rig) {}

    // Set in the scene.
    SceneObject* environment = nullptr;
    std::vector<SceneObject*> cargoLevels;
    std::vector<SceneObject*> cultivationLevels;
    // Each mode's group of levels; the pulling contest's is its one level.
    SceneObject* cargoGroup = nullptr;
    SceneObject* cultivationGroup = nullptr;
    SceneObject* contestGroup = nullptr;
    std::vector<SceneObject*> tractors;   // the garage's, in its order
    std::vector<SceneObject*> opponents;  // the contest's, one for each tractor
    SceneObject* contest = nullptr;
    SceneObject* vehicleChangeCam = nullptr;
    SceneObject* contestChangeCam = nullptr;
    SceneObject* timelineCamera = nullptr;
    SceneObject* vehicleDrag = nullptr;

    // Kept by the code.
    Choice cargo;
    Choice cultivation;

    // At the scene's creation: the environment, the saved tractor, the
    // driving controls and the mode's level group.
    void Start();
    void LoadPlayer();
    void HideLevels();
    void LoadLevel();
    void LoadLevelCultivation();
    void LoadTochan();
    void TochanComponentsEnable();
    // The contest again, in the same scene: both tractors back on their
    // marks, the line undecided, the opponent pulling from the start.
    void RestartTochan();

private:
    // Where a tractor of the contest stood as the contest began.
    struct Mark {
        SceneObject* object;
        Vector3 position;
        Quaternion rotation;
    };

    void ShowModeGroup();
    // The driving canvas starts in the control mode chosen in the settings
    // menu; a stored choice outside 0 to 2 leaves the scene's mode.
    void ApplyControlMode();
    // Activates the level the saved keys choose, with the random fallback
    // after the last level of a set.
    void ChooseLevel(const std::vector<SceneObject*>& levels, const IntKey& mainSetKey, const IntKey& secondSetKey,
                     bool withProps, Choice& choice);

    Component& owner_;
    VehicleRig& rig_;
    std::vector<Mark> contestMarks_;
};

}  // namespace furrow
