#include "gameplay/LevelSetup.h"

#include <algorithm>
#include <string>

#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// Element `i` of a scene list, or null when the list is shorter.
SceneObject* At(const std::vector<SceneObject*>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void LevelSetup::ShowModeGroup() {
    int32_t mode = Read(face_.GetEngine().Store(), keys::LevelMode);
    if (mode < 0 || mode > 2) return;
    SetActive(face_.CargoLevels, mode == 0);
    SetActive(face_.CultivationLevels, mode == 1);
    SetActive(face_.TochanLEvels, mode == 2);
}

void LevelSetup::LoadPlayer() {
    const std::vector<SceneObject*>& tractors = face_.TruckPlayer;
    int32_t i = Read(face_.GetEngine().Store(), keys::SelectedCharacterPlayer);
    // A stored tractor beyond the list (the list shrank between versions)
    // falls back to the nearest tractor there is.
    if (!tractors.empty()) i = std::clamp(i, 0, static_cast<int32_t>(tractors.size()) - 1);
    SceneObject* tractor = At(tractors, i);
    if (!tractor) return;
    tractor->SetActive(true);
    face_.Player = tractor;
    if (auto* vehicle = tractor->GetComponent<VehicleController>()) face_.playerVehicle = vehicle;
}

void LevelSetup::ApplyControlMode() {
    DrivingCanvas* canvas = face_.VehicleCanvas ? face_.VehicleCanvas->GetComponent<DrivingCanvas>() : nullptr;
    if (!canvas) return;
    Engine& engine = face_.GetEngine();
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
    for (SceneObject* level : face_.Levels) SetActive(level, false);
}

void LevelSetup::ChooseLevel(const std::vector<SceneObject*>& levels, const IntKey& mainSetKey,
                             const IntKey& secondSetKey, bool withProps, int32_t& selected, int32_t& randomLevel,
                             int32_t& randomSelect) {
    Engine& engine = face_.GetEngine();
    SaveStore& store = engine.Store();
    const int32_t count = static_cast<int32_t>(levels.size());
    auto activateProps = [&](int32_t i) {
        if (withProps && Equipments::Instance(face_.GetEngine())) SetActive(At(Equipments::Instance(face_.GetEngine())->LevelsProps, i), true);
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
            randomLevel = engine.GetRandom().Range(0, count - 1);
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

void LevelSetup::LoadLevel() {
    ActivityManager& a = face_;
    ChooseLevel(a.Levels, keys::Levels, keys::LevelsCity, true, a.SelectLevel, a.RandomLevel, a.RandomLevelSelect);
}

// Cultivation levels carry no props on the tractor.
void LevelSetup::LoadLevelCultivation() {
    ActivityManager& a = face_;
    ChooseLevel(a.LevelsCultivation, keys::LevelsCultivation, keys::LevelsCityCultivation, false,
                a.SelectLevelCultivation, a.RandomLevelCultivation, a.RandomLevelSelectCultivation);
}

void LevelSetup::LoadTochan() {
    if (Read(face_.GetEngine().Store(), keys::LevelMode) != 2) return;
    SetActive(face_.VehicleCam, false);
    SetActive(face_.Tochan, true);
    TochanComponentsEnable();
    if (face_.playerVehicle) face_.playerVehicle->maxspeed = 5;
}

void LevelSetup::TochanComponentsEnable() {
    ActivityManager& a = face_;
    for (int32_t i = 0; i < 6; ++i) {
        SceneObject* tractor = At(a.TruckPlayer, i);
        if (tractor && tractor->ActiveInScene()) SetActive(At(a.OponnentTractor, i), true);
    }
    SetActive(a.VehicleChangeCam, false);
    SetActive(a.TochanChangeCam, true);
    SetActive(a.VehicleCanvas, true);
    SetActive(a.PlayerCanvas, false);
    SetActive(a.PlayerCharacter, false);
    SetActive(a.TimelineCamera, false);
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) {
        SetActive(set->TochanModeCam, true);
        SetActive(set->Chracter, true);
    }
    SetActive(a.VehicleDrag, false);
}

}  // namespace furrow
