#include "gameplay/VehicleRig.h"

#include <initializer_list>
#include <utility>

#include "gameplay/ActivityManager.h"
#include "gameplay/AdvertCues.h"
#include "gameplay/Equipments.h"
#include "gameplay/ThirdPersonOrbitCamBasic.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

SceneObject* ChildOf(SceneObject* object, size_t index) {
    return object && index < object->ChildCount() ? &object->Child(index) : nullptr;
}

// The implements a mission chooses between; choosing one takes the others off.
constexpr VehicleRig::Part kMissionImplements[] = {&Equipments::Seeder, &Equipments::Ploughing, &Equipments::SprayTank,
                                                   &Equipments::WaterTank, &Equipments::Cutter};

// Switches an implement's working volume on, and the children it works with.
void StartWork(SceneObject* implement, std::initializer_list<std::pair<size_t, bool>> children) {
    if (!implement) return;
    if (auto* volume = implement->GetComponent<BoxCollider>()) volume->SetEnabled(true);
    for (auto [child, on] : children) SetActive(ChildOf(implement, child), on);
}

void MoveTo(SceneObject* object, const SceneObject* marker) {
    if (!object || !marker) return;
    object->GetTransform().SetPose(marker->GetTransform().Position(), marker->GetTransform().Rotation());
}

// Puts an object at a marker's pose; a body on it goes there at rest.
void PlaceAt(SceneObject* object, const SceneObject& marker) {
    if (object) TeleportBody(*object, marker.GetTransform().Position(), marker.GetTransform().Rotation());
}

// How long the closing camera move keeps the driving buttons away.
constexpr double kButtonsAway = 6;

}  // namespace

VehicleCamera* VehicleRig::FollowCamera() {
    VehicleCamera* camera = face_.VehicleCam ? face_.VehicleCam->GetComponent<VehicleCamera>() : nullptr;
    if (!camera) face_.GetEngine().ReportFault("ActivityManager: VehicleCam carries no VehicleCamera to set");
    return camera;
}

void VehicleRig::TakePose(SceneObject* marker) {
    if (marker) PlaceAt(face_.Player, *marker);
}

void VehicleRig::SetFollowDistance(float distance) {
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = distance;
}

void VehicleRig::PlayerKinematic(bool status) {
    if (!face_.Player) return;
    if (auto* body = face_.Player->GetComponent<Rigidbody>()) body->SetKinematic(status);
}

// Boarding.

void VehicleRig::EnableTractorControl() {
    int32_t mode = Read(face_.GetEngine().Store(), keys::LevelMode);
    if (mode == 1) SetActive(face_.TractorPnl, true);
    if (mode == 0) SetActive(face_.TractorPnl1, true);
    adverts_.BannerSoon();
}

void VehicleRig::OkBtnTrctrPnl() {
    ActivityManager& a = face_;
    PlayerKinematic(false);
    int32_t mode = Read(a.GetEngine().Store(), keys::LevelMode);
    if (mode == 1) SetActive(a.TractorPnl, false);
    if (mode == 0) SetActive(a.TractorPnl1, false);
    SetActive(a.PlayerCharacter, false);
    SetActive(a.PlayerCam, false);
    SetActive(a.PlayerCanvas, false);
    SetActive(a.VehicleCanvas, true);
    if (SceneObject* view = ChildOf(ChildOf(a.VehicleCam, 0), 0)) {
        if (auto* camera = view->GetComponent<Camera>()) camera->SetEnabled(true);
        if (auto* listener = view->GetComponent<AudioListener>()) listener->SetEnabled(true);
    }
    // The follow camera takes up the tractor just boarded.
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(a.playerVehicle);
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) SetActive(set->Chracter, true);
    adverts_.InterstitialForBanner();
}

// The harvester hand-over: the camera goes dark for a second while the
// tractor is put away.

void VehicleRig::ChangeVehicleAtCamera() {
    if (VehicleCamera* camera = FollowCamera()) {
        camera->SetTarget(face_.Harvester);
        camera->TPSHeight = 3;
        camera->TPSDistance = 10.4f;
        camera->TPSPitch = 10;
        camera->TPSOffset = {0.8f, 0, 0.35f};
    }
    SetActive(face_.VehicleCam, false);
    face_.StartRoutine(HandOverToHarvester());
}

Routine VehicleRig::HandOverToHarvester() {
    co_await Wait(1);
    SetActive(face_.Player, false);
    SetActive(face_.VehicleCam, true);
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(face_.Harvester);
}

// Trolleys, implements and the attach panel.

void VehicleRig::EnableTrolley(Part trolley, float distance, SceneObject* marker) {
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) SetActive(set->*trolley, true);
    TakePose(marker);
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = distance;
        camera->TPSPitch = 16;
    }
}

void VehicleRig::EnableTractorPloghing(SceneObject* marker) {
    AttachPanel();
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) {
        SetActive(set->Ploughing, true);
        SetActive(set->Seeder, false);
    }
    TakePose(marker);
    SetFollowDistance(10);
    PlayerKinematic(false);
}

void VehicleRig::AttachPanel() {
    SetActive(face_.AttachPnl, true);
    adverts_.BannerSoon();
}

void VehicleRig::okbtnattchpnl() {
    PlayerKinematic(false);
    SetActive(face_.AttachPnl, false);
    adverts_.InterstitialForBanner();
}

void VehicleRig::SelectImplement(Part implement) {
    Equipments* set = Equipments::Instance(face_.GetEngine());
    if (!set) return;
    bool listed = false;
    for (Part part : kMissionImplements) {
        SetActive(set->*part, part == implement);
        listed = listed || part == implement;
    }
    if (!listed) SetActive(set->*implement, true);
}

// Field work starts: every implement's working volume comes on.
void VehicleRig::Ploughing() {
    Equipments* set = Equipments::Instance(face_.GetEngine());
    if (!set) return;
    StartWork(set->Planner, {});
    StartWork(set->Ploughing, {{4, true}, {5, false}, {6, true}});
    StartWork(set->Seeder, {{0, true}});
    StartWork(set->SprayTank, {{0, true}});
    StartWork(set->WaterTank, {});
    StartWork(set->Cutter, {{6, true}});
    StartWork(set->WaterTanker, {{0, true}});
}

// Timed stops: the tractor is held while the seed or the water goes in.

void VehicleRig::EnableSeedingScene(SceneObject* marker) {
    TakePose(marker);
    PlayerKinematic(true);
    SetFollowDistance(10);
    face_.StartRoutine(SeedingStop());
}

Routine VehicleRig::SeedingStop() {
    co_await Wait(8);
    PlayerKinematic(false);
}

void VehicleRig::EnableWaterFillerScene(SceneObject* marker) {
    TakePose(marker);
    PlayerKinematic(true);
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) SetActive(set->WaterTanker, false);
    SetActive(face_.WaterFilling, true);
    SetActive(face_.FillerOff, false);
    SetFollowDistance(12.5f);
    face_.StartRoutine(WaterStop());
}

Routine VehicleRig::WaterStop() {
    co_await Wait(5);
    PlayerKinematic(false);
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) SetActive(set->WaterTanker, true);
    SetActive(face_.WaterFilling, false);
    SetActive(face_.FillerOff, true);
}

// Stunt driving moves the centre of mass back and down.

void VehicleRig::TractorStunt() {
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) MoveTo(set->Com, set->StuntPos);
}

void VehicleRig::TractorNormal() {
    if (Equipments* set = Equipments::Instance(face_.GetEngine())) MoveTo(set->Com, set->ComPos);
}

// The pulling contest's two cameras, in turn; the advert is asked for
// without waiting on it.
void VehicleRig::CambtnTochan() {
    int32_t old = face_.index;
    face_.index = old + 1;
    Equipments* set = Equipments::Instance(face_.GetEngine());
    SceneObject* cam1 = set ? set->cam1 : nullptr;
    SceneObject* cam2 = set ? set->cam2 : nullptr;
    if (old != 0) {
        SetActive(cam2, false);
        SetActive(cam1, true);
        face_.index = 0;
    } else {
        SetActive(cam1, false);
        SetActive(cam2, true);
    }
    ActivityManager& face = face_;
    adverts_.Rewarded([&face] { face.GiveCoinReward(); }, [&face] { face.RewardFail(); });
}

// The end of a cultivation mission's work: the camera plays its closing
// move while the driving buttons are away.
void VehicleRig::FinishAnim2ndmode() {
    HideDrivingButtons();
    SetActive(face_.VehicleUI, false);
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = 10;
    }
    if (face_.VehicleCam) {
        if (auto* animator = face_.VehicleCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
}

void VehicleRig::HideDrivingButtons() { face_.StartRoutine(DrivingButtonsAway()); }

Routine VehicleRig::DrivingButtonsAway() {
    SceneObject* buttons = ChildOf(face_.VehicleCanvas, 0);
    SetActive(buttons, false);
    co_await Wait(kButtonsAway);
    SetActive(buttons, true);
}

// Field work and level start-up.

void VehicleRig::ShowFieldProgress(int32_t count, float maximum) {
    if (Slider* slider = face_.SliderCultivation) {
        slider->SetMaxValue(maximum);
        slider->SetValue(static_cast<float>(count));
    }
}

// A finished field stops the vehicle that worked it while the camera
// plays its closing move.
void VehicleRig::FieldFinished(bool byHarvester) {
    HideDrivingButtons();
    if (byHarvester && face_.Harvester) {
        if (auto* body = face_.Harvester->Object().GetComponent<Rigidbody>()) body->SetKinematic(true);
    }
    if (face_.VehicleCam) {
        if (auto* animator = face_.VehicleCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
    SetActive(face_.VehicleUI, false);
    if (!byHarvester) PlayerKinematic(true);
}

void VehicleRig::PlaceWalkingDriver(const SceneObject& marker) {
    PlaceAt(face_.PlayerCharacter, marker);
    // The camera kept the heading the driver had in the scene file.
    if (auto* orbit = face_.PlayerCam ? face_.PlayerCam->GetComponent<ThirdPersonOrbitCamBasic>() : nullptr) {
        orbit->LookFromBehind();
    }
}

void VehicleRig::PlaceTractor(const SceneObject& marker) { PlaceAt(face_.Player, marker); }

}  // namespace furrow
