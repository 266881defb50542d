#include "gameplay/LevelSetup.h"

#include <algorithm>
#include <string>

#include "gameplay/Equipments.h"
#include "gameplay/VehicleRig.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// Element `i` of a scene list, or null when the list is shorter.
SceneObject* At(const std::vector<SceneObject*>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void LevelSetup::Start() {
    SetActive(environment, true);
    LoadPlayer();
    ApplyControlMode();
    ShowModeGroup();
}

void LevelSetup::ShowModeGroup() {
    int32_t mode = Read(owner_.GetEngine().Store(), keys::LevelMode);
    if (mode < 0 || mode > 2) return;
    SetActive(cargoGroup, mode == 0);
    SetActive(cultivationGroup, mode == 1);
    SetActive(contestGroup, mode == 2);
}

void LevelSetup::LoadPlayer() {
    int32_t i = Read(owner_.GetEngine().Store(), keys::SelectedCharacterPlayer);
    // A stored tractor beyond the list (the list shrank between versions)
    // falls back to the nearest tractor there is.
    if (!tractors.empty()) i = std::clamp(i, 0, static_cast<int32_t>(tractors.size()) - 1);
    SceneObject* tractor = At(tractors, i);
    if (!tractor) return;
    tractor->SetActive(true);
    rig_.player.object = tractor;
    if (auto* vehicle = tractor->GetComponent<VehicleController>()) rig_.player.vehicle = vehicle;
}

void LevelSetup::ApplyControlMode() {
    DrivingCanvas* canvas = rig_.vehicleCanvas ? rig_.vehicleCanvas->GetComponent<DrivingCanvas>() : nullptr;
    if (!canvas) return;
    Engine& engine = owner_.GetEngine();
    // The settings menu numbers the choices in its own order.
    switch (int32_t stored = Read(engine.Store(), keys::Control)) {
        case 0: canvas->SetControlMode(DrivingCanvas::kTouchButtons); break;
        case 1: canvas->SetControlMode(DrivingCanvas::kSteeringWheel); break;
        case 2: canvas->SetControlMode(DrivingCanvas::kTilt); break;
        default:
            engine.ReportFault("saved key \"Control\" holds " + std::to_string(stored) +
                               ", not 0, 1 or 2; the driving controls keep the scene's mode");
    }
}

void LevelSetup::HideLevels() {
    for (SceneObject* level : cargoLevels) SetActive(level, false);
}

void LevelSetup::ChooseLevel(const std::vector<SceneObject*>& levels, const IntKey& mainSetKey,
                             const IntKey& secondSetKey, bool withProps, Choice& choice) {
    Engine& engine = owner_.GetEngine();
    SaveStore& store = engine.Store();
    const int32_t count = static_cast<int32_t>(levels.size());
    auto activateProps = [&](int32_t i) {
        Equipments* set = withProps ? Equipments::Instance(engine) : nullptr;
        if (set) SetActive(At(set->LevelsProps, i), true);
    };
    const IntKey* setKeys[2] = {&mainSetKey, &secondSetKey};  // by "GameMode"
    for (int32_t set = 0; set < 2; ++set) {
        if (Read(store, keys::GameMode) != set) continue;
        const IntKey& key = *setKeys[set];
        int32_t stored = Read(store, key);
        choice.selected = stored;
        if (count == 0) return;
        if (stored == count) {
            // Every level of the set was passed: a random earlier one, never the last.
            choice.random = engine.GetRandom().Range(0, count - 1);
            SetActive(At(levels, choice.random), true);
            Write(store, key, choice.random);
            choice.randomSelected = Read(store, key);
            activateProps(choice.randomSelected);
            continue;
        }
        if (stored < 0 || stored > count) {
            // A stored level outside the list (the lists changed between
            // versions) plays the nearest level there is, and the key says
            // so, so that the next mission follows on from it.
            choice.selected = std::clamp(stored, 0, count - 1);
            Write(store, key, choice.selected);
        }
        SetActive(At(levels, choice.selected), true);
        activateProps(choice.selected);
    }
}

void LevelSetup::LoadLevel() { ChooseLevel(cargoLevels, keys::Levels, keys::LevelsCity, true, cargo); }

// Cultivation levels carry no props on the tractor.
void LevelSetup::LoadLevelCultivation() {
    ChooseLevel(cultivationLevels, keys::LevelsCultivation, keys::LevelsCityCultivation, false, cultivation);
}

void LevelSetup::LoadTochan() {
    if (Read(owner_.GetEngine().Store(), keys::LevelMode) != 2) return;
    SetActive(rig_.vehicleCam, false);
    // The contest starts in the cab: given the wheel first, the tractor is
    // held by the contest's count until it lets go.
    rig_.TakeTheWheel(rig_.player.vehicle);
    SetActive(contest, true);
    TochanComponentsEnable();
    if (rig_.player.vehicle) rig_.player.vehicle->maxspeed = 5;
    contestMarks_.clear();
    for (SceneObject* tractor : opponents) {
        if (tractor && tractor->ActiveInScene()) contestMarks_.push_back({tractor, {}, {}});
    }
    if (rig_.player.object) contestMarks_.push_back({rig_.player.object, {}, {}});
    for (Mark& mark : contestMarks_) {
        mark.position = mark.object->GetTransform().Position();
        mark.rotation = mark.object->GetTransform().Rotation();
    }
}

// Switched off and on, the line and the opponent's pull start anew and the
// chain is made again at the marks' distance.
void LevelSetup::RestartTochan() {
    if (contestMarks_.empty()) return;
    for (const Mark& mark : contestMarks_) {
        TeleportBody(*mark.object, mark.position, mark.rotation);
        if (mark.object != rig_.player.object) {
            mark.object->SetActive(false);
            mark.object->SetActive(true);
        }
    }
    SetActive(contest, false);
    SetActive(contest, true);
}

void LevelSetup::TochanComponentsEnable() {
    for (int32_t i = 0; i < 6; ++i) {
        SceneObject* tractor = At(tractors, i);
        if (tractor && tractor->ActiveInScene()) SetActive(At(opponents, i), true);
    }
    SetActive(vehicleChangeCam, false);
    SetActive(contestChangeCam, true);
    SetActive(rig_.vehicleCanvas, true);
    SetActive(rig_.walkingCanvas, false);
    SetActive(rig_.walkingDriver, false);
    SetActive(timelineCamera, false);
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) {
        SetActive(set->TochanModeCam, true);
        SetActive(set->Chracter, true);
    }
    SetActive(vehicleDrag, false);
}

}  // namespace furrow
