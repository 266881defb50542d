#pragma once

#include <cstdint>

#include "platform/core/Routine.h"

namespace furrow {

class ActivityManager;
class AdvertCues;
class Equipments;
struct Implement;
class SceneObject;
class VehicleCamera;

// The driving scene's vehicles, implements and cameras: boarding, the
// harvester hand-over, trolleys and implements, the timed stops, the stunt
// balance, every follow-camera value these set, and what the vehicles and
// the driving canvas do when a level starts or a field is finished.
class VehicleRig {
public:
    // A part of the implement set, as named in Equipments.
    using Part = SceneObject* Equipments::*;

    VehicleRig(ActivityManager& face, AdvertCues& adverts) : face_(face), adverts_(adverts) {}

    void PlayerKinematic(bool status);

    // Boarding.
    void EnableTractorControl();
    void OkBtnTrctrPnl();
    void ChangeVehicleAtCamera();

    // Trolleys, implements and the timed stops.
    void EnableTrolley(Part trolley, SceneObject* marker);
    void EnableTractorPloghing(SceneObject* marker);
    void AttachPanel();
    void okbtnattchpnl();
    void EnableSeedingScene(SceneObject* marker);
    void EnableWaterFillerScene(SceneObject* marker);
    // The mission's implement goes on, and what its row takes off comes off.
    void SelectImplement(Part implement);
    void SetFollowDistance(float distance);
    void Ploughing();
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
    VehicleCamera* FollowCamera();
    void PutOn(const Implement& implement);
    void TakePose(SceneObject* marker);
    // The driving canvas's buttons go away while a closing camera move plays.
    void HideDrivingButtons();
    Routine DrivingButtonsAway();
    Routine HandOverToHarvester();
    Routine SeedingStop();
    Routine WaterStop();

    ActivityManager& face_;
    AdvertCues& adverts_;
};

}  // namespace furrow
