#include "gameplay/VehicleRig.h"

#include <vector>

#include "gameplay/AdvertCues.h"
#include "gameplay/Equipments.h"
#include "gameplay/Implements.h"
#include "gameplay/MissionPanels.h"
#include "gameplay/ThirdPersonOrbitCamBasic.h"
#include "mechanics/Fields.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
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

// Switches an implement's working volume on, and the children it works with.
void StartWork(SceneObject* implement, const std::vector<ChildSwitch>& children) {
    if (!implement) return;
    if (auto* volume = implement->GetComponent<BoxCollider>()) volume->SetEnabled(true);
    for (ChildSwitch change : children) SetActive(ChildOf(implement, change.child), change.on);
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
    VehicleCamera* camera = vehicleCam ? vehicleCam->GetComponent<VehicleCamera>() : nullptr;
    if (!camera) owner_.GetEngine().ReportFault("ActivityManager: VehicleCam carries no VehicleCamera to set");
    return camera;
}

void VehicleRig::TakePose(SceneObject* marker) {
    if (marker) PlaceAt(player.object, *marker);
}

void VehicleRig::SetFollowDistance(float distance) {
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = distance;
}

void VehicleRig::PlayerKinematic(bool status) {
    if (!player.object) return;
    if (auto* body = player.object->GetComponent<Rigidbody>()) body->SetKinematic(status);
}

void VehicleRig::TakeTheWheel(VehicleController* vehicle) {
    for (VehicleController* each : {player.vehicle, harvester}) {
        if (each) each->canControl = each == vehicle;
    }
}

// Boarding.

SceneObject* VehicleRig::BoardingPanel() const {
    switch (Read(owner_.GetEngine().Store(), keys::LevelMode)) {
        case 0: return tractorPanelCargo;
        case 1: return tractorPanelCultivation;
        default: return nullptr;
    }
}

void VehicleRig::EnableTractorControl() {
    if (boarded_) return;
    if (SceneObject* panel = BoardingPanel()) panels_.Open(panel);
    adverts_.BannerSoon();
}

void VehicleRig::SeatTaken() {
    SceneObject* panel = BoardingPanel();
    if (panel && panel->ActiveSelf()) return;
    EnableTractorControl();
}

void VehicleRig::OkBtnTrctrPnl() {
    boarded_ = true;
    TakeTheWheel(player.vehicle);
    PlayerKinematic(false);
    SetActive(BoardingPanel(), false);
    SetActive(walkingDriver, false);
    SetActive(walkingCamera, false);
    SetActive(walkingCanvas, false);
    SetActive(vehicleCanvas, true);
    if (SceneObject* view = ChildOf(ChildOf(vehicleCam, 0), 0)) {
        if (auto* camera = view->GetComponent<Camera>()) camera->SetEnabled(true);
        if (auto* listener = view->GetComponent<AudioListener>()) listener->SetEnabled(true);
    }
    // The follow camera takes up the tractor just boarded.
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(player.vehicle);
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) SetActive(set->Chracter, true);
    adverts_.InterstitialForBanner();
}

// The harvester hand-over: the camera goes dark for a second while the
// tractor is put away.

void VehicleRig::ChangeVehicleAtCamera() {
    if (VehicleCamera* camera = FollowCamera()) {
        camera->SetTarget(harvester);
        camera->TPSHeight = 3;
        camera->TPSDistance = 10.4f;
        camera->TPSPitch = 10;
        camera->TPSOffset = {0.8f, 0, 0.35f};
    }
    TakeTheWheel(harvester);
    SetActive(vehicleCam, false);
    owner_.StartRoutine(HandOverToHarvester());
}

Routine VehicleRig::HandOverToHarvester() {
    co_await Wait(1);
    SetActive(player.object, false);
    SetActive(vehicleCam, true);
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(harvester);
}

// Trolleys, implements and the attach panel.

// An implement goes on: what it takes off comes off, and the follow camera
// takes the values its row frames it with.
void VehicleRig::PutOn(const Implement& implement) {
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) {
        for (Part other : implement.takesOff) {
            if (other != implement.part) SetActive(set->*other, false);
        }
        SetActive(set->*implement.part, true);
    }
    const Framing& framing = implement.framing;
    if (!framing.height && !framing.distance && !framing.pitch) return;
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = framing.height.value_or(camera->TPSHeight);
        camera->TPSDistance = framing.distance.value_or(camera->TPSDistance);
        camera->TPSPitch = framing.pitch.value_or(camera->TPSPitch);
    }
}

void VehicleRig::EnableTrolley(Part trolley, SceneObject* marker) {
    PutOn(ImplementFor(trolley));
    TakePose(marker);
}

void VehicleRig::EnableTractorTrolly(SceneObject* marker) { EnableTrolley(&Equipments::Trolly, marker); }

void VehicleRig::EnableVarloTrolly(SceneObject* marker) { EnableTrolley(&Equipments::VarloTrolly, marker); }

void VehicleRig::EnableTractorPloghing(SceneObject* marker) {
    AttachPanel();
    PutOn(ImplementFor(&Equipments::Ploughing));
    TakePose(marker);
    PlayerKinematic(false);
}

void VehicleRig::AttachPanel() {
    panels_.Open(attachPanel);
    adverts_.BannerSoon();
}

void VehicleRig::OkAttachPanel() {
    PlayerKinematic(false);
    SetActive(attachPanel, false);
    adverts_.InterstitialForBanner();
}

void VehicleRig::SelectImplement(Part implement) { PutOn(ImplementFor(implement)); }

void VehicleRig::EnableSeeder() { SelectImplement(&Equipments::Seeder); }
void VehicleRig::EnableSpraytank() { SelectImplement(&Equipments::SprayTank); }
void VehicleRig::EnableGrassCutter() { SelectImplement(&Equipments::Cutter); }
void VehicleRig::EnableWaterTanker() { SelectImplement(&Equipments::WaterTanker); }
void VehicleRig::EnableWatertank() { SelectImplement(&Equipments::WaterTank); }
void VehicleRig::EnablePlanner() { SelectImplement(&Equipments::Planner); }

// Field work starts: every implement's working volume in the set comes on.
void VehicleRig::Ploughing() {
    Equipments* set = Equipments::Instance(owner_.GetEngine());
    if (!set) return;
    for (const Implement& implement : AllImplements()) {
        if (implement.part && !implement.works.empty()) StartWork(set->*implement.part, implement.startWork);
    }
}

void VehicleRig::OnEmitting() {
    if (Fields* fields = Fields::Instance(owner_.GetEngine())) fields->OnEmitting();
}

void VehicleRig::OffEmitting() {
    if (Fields* fields = Fields::Instance(owner_.GetEngine())) fields->OffEmitting();
}

// Timed stops: the tractor is held while the seed or the water goes in.

void VehicleRig::EnableSeedingScene(SceneObject* marker) {
    TakePose(marker);
    PlayerKinematic(true);
    SetFollowDistance(10);
    owner_.StartRoutine(SeedingStop());
}

Routine VehicleRig::SeedingStop() {
    co_await Wait(8);
    PlayerKinematic(false);
}

void VehicleRig::EnableWaterFillerScene(SceneObject* marker) {
    TakePose(marker);
    PlayerKinematic(true);
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) SetActive(set->WaterTanker, false);
    SetActive(waterFilling, true);
    SetActive(fillerOff, false);
    SetFollowDistance(12.5f);
    owner_.StartRoutine(WaterStop());
}

Routine VehicleRig::WaterStop() {
    co_await Wait(5);
    PlayerKinematic(false);
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) SetActive(set->WaterTanker, true);
    SetActive(waterFilling, false);
    SetActive(fillerOff, true);
}

// Stunt driving moves the centre of mass back and down.

void VehicleRig::TractorStunt() {
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) MoveTo(set->Com, set->StuntPos);
}

void VehicleRig::TractorNormal() {
    if (Equipments* set = Equipments::Instance(owner_.GetEngine())) MoveTo(set->Com, set->ComPos);
}

// The pulling contest's two cameras, in turn; the advert is asked for
// without waiting on it.
void VehicleRig::CambtnTochan() {
    int32_t old = contestCamera;
    contestCamera = old + 1;
    Equipments* set = Equipments::Instance(owner_.GetEngine());
    SceneObject* cam1 = set ? set->cam1 : nullptr;
    SceneObject* cam2 = set ? set->cam2 : nullptr;
    if (old != 0) {
        SetActive(cam2, false);
        SetActive(cam1, true);
        contestCamera = 0;
    } else {
        SetActive(cam1, false);
        SetActive(cam2, true);
    }
    adverts_.RewardedAdvert();
}

// The end of a cultivation mission's work: the camera plays its closing
// move while the driving buttons are away.
void VehicleRig::FinishAnim2ndmode() {
    HideDrivingButtons();
    SetActive(vehicleUI, false);
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = 10;
    }
    if (vehicleCam) {
        if (auto* animator = vehicleCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
}

void VehicleRig::HideDrivingButtons() { owner_.StartRoutine(DrivingButtonsAway()); }

Routine VehicleRig::DrivingButtonsAway() {
    SceneObject* buttons = ChildOf(vehicleCanvas, 0);
    SetActive(buttons, false);
    co_await Wait(kButtonsAway);
    SetActive(buttons, true);
}

// Field work and level start-up.

void VehicleRig::ShowFieldProgress(int32_t count, float maximum) {
    if (Slider* slider = fieldProgress) {
        slider->SetMaxValue(maximum);
        slider->SetValue(static_cast<float>(count));
    }
}

// A finished field stops the vehicle that worked it while the camera
// plays its closing move.
void VehicleRig::FieldFinished(bool byHarvester) {
    HideDrivingButtons();
    if (byHarvester && harvester) {
        if (auto* body = harvester->Object().GetComponent<Rigidbody>()) body->SetKinematic(true);
    }
    if (vehicleCam) {
        if (auto* animator = vehicleCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
    SetActive(vehicleUI, false);
    if (!byHarvester) PlayerKinematic(true);
}

// A level that starts the driver on foot parks the vehicles until he
// boards.
void VehicleRig::PlaceWalkingDriver(const SceneObject& marker) {
    TakeTheWheel(nullptr);
    // The dog keeps the place at the driver's side that the scene gives it.
    if (dog && walkingDriver) {
        const Transform& from = walkingDriver->GetTransform();
        const Quaternion back = from.Rotation().Inverse();
        const Vector3 beside = back * (dog->GetTransform().Position() - from.Position());
        const Quaternion turned = back * dog->GetTransform().Rotation();
        const Quaternion facing = marker.GetTransform().Rotation();
        dog->GetTransform().SetPose(marker.GetTransform().Position() + facing * beside, facing * turned);
    }
    PlaceAt(walkingDriver, marker);
    // The camera kept the heading the driver had in the scene file.
    if (auto* orbit = walkingCamera ? walkingCamera->GetComponent<ThirdPersonOrbitCamBasic>() : nullptr) {
        orbit->LookFromBehind();
    }
}

void VehicleRig::PlaceTractor(const SceneObject& marker) { PlaceAt(player.object, marker); }

}  // namespace furrow
