#pragma once

#include <cstdint>

#include "gameplay/PlayerTractor.h"
#include "platform/core/Routine.h"

namespace furrow {

class AdvertCues;
class MissionPanels;
class Component;
class Equipments;
struct Implement;
class SceneObject;
class Slider;
class VehicleCamera;
class VehicleController;

// The driving scene's vehicles, implements and cameras: boarding, the
// harvester hand-over, trolleys and implements, the timed stops, the stunt
// balance, every follow-camera value these set, and what the vehicles and
// the driving canvas do when a level starts or a field is finished.
class VehicleRig {
public:
    // A part of the implement set, as named in Equipments.
    using Part = SceneObject* Equipments::*;

    VehicleRig(Component& owner, AdvertCues& adverts, MissionPanels& panels)
        : owner_(owner), adverts_(adverts), panels_(panels) {}

    // Set in the scene (the tractor by the level set-up).
    PlayerTractor player;
    VehicleController* harvester = nullptr;
    SceneObject* vehicleCam = nullptr;  // carries the follow camera
    SceneObject* vehicleCanvas = nullptr;
    SceneObject* vehicleUI = nullptr;
    Slider* fieldProgress = nullptr;
    SceneObject* tractorPanelCultivation = nullptr;
    SceneObject* tractorPanelCargo = nullptr;
    SceneObject* attachPanel = nullptr;
    SceneObject* waterFilling = nullptr;
    SceneObject* fillerOff = nullptr;
    // On foot.
    SceneObject* walkingDriver = nullptr;
    SceneObject* walkingCamera = nullptr;  // carries the ThirdPersonOrbitCamBasic
    SceneObject* walkingCanvas = nullptr;
    SceneObject* walkingUI = nullptr;
    SceneObject* dog = nullptr;

    // Kept by the code: the pulling contest's camera toggle.
    int32_t contestCamera = 0;

    void PlayerKinematic(bool status);
    // The player drives `vehicle` (the tractor or the harvester) and no
    // other: a parked vehicle takes no driving input.
    void TakeTheWheel(VehicleController* vehicle);

    // Boarding. Once the player has boarded, the boarding point opens
    // nothing more: the tractor may drive through it.
    void EnableTractorControl();
    // The driver took the seat: the board-the-tractor panel opens, unless
    // the boarding point already opened it.
    void SeatTaken();
    void OkBtnTrctrPnl();
    void ChangeVehicleAtCamera();

    // Trolleys, implements and the timed stops.
    void EnableTractorTrolly(SceneObject* marker);
    void EnableVarloTrolly(SceneObject* marker);
    void EnableTractorPloghing(SceneObject* marker);
    void AttachPanel();
    void OkAttachPanel();
    void EnableSeedingScene(SceneObject* marker);
    void EnableWaterFillerScene(SceneObject* marker);
    // The mission's implement goes on, and what its row takes off comes off.
    void EnableSeeder();
    void EnableSpraytank();
    void EnableGrassCutter();
    void EnableWaterTanker();
    void EnableWatertank();
    void EnablePlanner();
    void Ploughing();
    // The field's trail lines.
    void OnEmitting();
    void OffEmitting();
    void TractorStunt();
    void TractorNormal();
    void CambtnTochan();
    void FinishAnim2ndmode();

    // What field work and a level's start-up ask of the vehicles.
    void ShowFieldProgress(int32_t count, float maximum);
    void FieldFinished(bool byHarvester);
    void PlaceWalkingDriver(const SceneObject& marker);
    void PlaceTractor(const SceneObject& marker);

private:
    // The board-the-tractor panel of the saved mode, or null (the contest has none).
    SceneObject* BoardingPanel() const;
    void EnableTrolley(Part trolley, SceneObject* marker);
    void SelectImplement(Part implement);
    void PutOn(const Implement& implement);
    void SetFollowDistance(float distance);
    VehicleCamera* FollowCamera();
    void TakePose(SceneObject* marker);
    // The driving canvas's buttons go away while a closing camera move plays.
    void HideDrivingButtons();
    Routine DrivingButtonsAway();
    Routine HandOverToHarvester();
    Routine SeedingStop();
    Routine WaterStop();

    Component& owner_;
    AdvertCues& adverts_;
    MissionPanels& panels_;
    bool boarded_ = false;
};

}  // namespace furrow
