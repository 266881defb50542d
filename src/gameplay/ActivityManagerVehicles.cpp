// The driving scene's vehicles, implements and cameras: boarding, the
// harvester hand-over, trolleys and implements, the timed stops, the stunt
// balance and every follow-camera value these set.

#include <initializer_list>
#include <utility>

#include "ads/AdService.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "mechanics/Fields.h"
#include "platform/presentation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/presentation/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

// Null comes back for a null parent or an index past the last child, so calls can be nested, as
// OkBtnTrctrPnl does to reach a grandchild of VehicleCam.
SceneObject* ChildOf(SceneObject* object, size_t index) {
    return object && index < object->ChildCount() ? &object->Child(index) : nullptr;
}

// Implement selection: which parts of the set go on or off; those not
// named stay as they are.
using Switches = std::initializer_list<std::pair<SceneObject* Equipments::*, bool>>;

// Each pair holds a pointer to a member of Equipments, resolved against the instance current at
// the call. Pairs are applied in order, so a part named twice ends in its last state. Without an
// instance nothing is switched.
void Select(Switches switches) {
    Equipments* set = Equipments::Instance;
    if (!set) return;
    for (auto [part, on] : switches) SetActive(set->*part, on);
}

// Switches an implement's working volume on, and the children it works with.
void StartWork(SceneObject* implement, std::initializer_list<std::pair<size_t, bool>> children) {
    if (!implement) return;
    // Autopilot's WorkingBox looks for an enabled box like this one below the vehicle. Until it is
    // on, no field lanes are planned.
    if (auto* volume = implement->GetComponent<BoxCollider>()) volume->SetEnabled(true);
    for (auto [child, on] : children) SetActive(ChildOf(implement, child), on);
}

// Position and rotation are copied from the marker, while scale is left alone. If either object is
// missing, nothing moves.
void MoveTo(SceneObject* object, const SceneObject* marker) {
    if (!object || !marker) return;
    object->GetTransform().SetPose(marker->GetTransform().Position(), marker->GetTransform().Rotation());
}

constexpr double kBannerDelay = 0.8;

}  // namespace

// The component is looked up on every call, and a missing one is reported as a fault. Callers must
// test for null; those here then skip their camera values and carry on with the rest.
VehicleCamera* ActivityManager::FollowCamera() {
    VehicleCamera* camera = VehicleCam ? VehicleCam->GetComponent<VehicleCamera>() : nullptr;
    if (!camera) GetEngine().ReportFault("ActivityManager: VehicleCam carries no VehicleCamera to set");
    return camera;
}

// The tractor is moved as a physics body through TeleportBody, unlike MoveTo, which sets a plain
// transform. A missing marker leaves it where it stands.
void ActivityManager::TakePose(SceneObject* marker) {
    if (!Player || !marker) return;
    TeleportBody(*Player, marker->GetTransform().Position(), marker->GetTransform().Rotation());
}

Routine ActivityManager::BannerAfter(double seconds) {
    co_await Wait(seconds);
    GetEngine().Module<AdService>().ShowBanner(1);
}

// Boarding.

void ActivityManager::EnableTractorControl() {
    // Mode 1 opens TractorPnl and mode 0 opens TractorPnl1; any other value opens neither, though
    // the banner is still scheduled. OkBtnTrctrPnl reads the same key to close the matching panel,
    // so the two must be changed together.
    int32_t mode = Read(GetEngine().Store(), keys::LevelMode);
    if (mode == 1) SetActive(TractorPnl, true);
    if (mode == 0) SetActive(TractorPnl1, true);
    StartRoutine(BannerAfter(kBannerDelay));
}

void ActivityManager::OkBtnTrctrPnl() {
    PlayerKinematic(false);
    int32_t mode = Read(GetEngine().Store(), keys::LevelMode);
    if (mode == 1) SetActive(TractorPnl, false);
    if (mode == 0) SetActive(TractorPnl1, false);
    // These switches also steer Autopilot: its Step walks while PlayerCharacter is active and
    // drives only once VehicleCanvas is.
    SetActive(PlayerCharacter, false);
    SetActive(PlayerCam, false);
    SetActive(PlayerCanvas, false);
    SetActive(VehicleCanvas, true);
    // PlayerCam has just gone off, so picture and sound pass to the camera and listener two levels
    // below VehicleCam. They are enabled as components, each only if present.
    if (SceneObject* view = ChildOf(ChildOf(VehicleCam, 0), 0)) {
        if (auto* camera = view->GetComponent<Camera>()) camera->SetEnabled(true);
        if (auto* listener = view->GetComponent<AudioListener>()) listener->SetEnabled(true);
    }
    // The follow camera takes up the tractor just boarded.
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(playerVehicle);
    if (Equipments* set = Equipments::Instance) SetActive(set->Chracter, true);
    AdService& ads = GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowInterstitial();
}

// The harvester hand-over: the camera goes dark for a second while the
// tractor is put away.

void ActivityManager::ChangeVehicleAtCamera() {
    // The harvester's framing is set before VehicleCam goes dark, so it is in place when the
    // routine switches the camera on again a second later.
    if (VehicleCamera* camera = FollowCamera()) {
        camera->SetTarget(Harvester);
        camera->TPSHeight = 3;
        camera->TPSDistance = 10.4f;
        camera->TPSPitch = 10;
        camera->TPSOffset = {0.8f, 0, 0.35f};
    }
    SetActive(VehicleCam, false);
    StartRoutine(HandOverToHarvester());
}

Routine ActivityManager::HandOverToHarvester() {
    co_await Wait(1);
    // While Player is active, Autopilot's DrivenVehicle keeps returning playerVehicle. Switching
    // it off is what passes the driving to Harvester.
    SetActive(Player, false);
    SetActive(VehicleCam, true);
    if (VehicleCamera* camera = FollowCamera()) camera->SetTarget(Harvester);
}

// Trolleys.

void ActivityManager::EnableTractorTrolly(SceneObject* Pos) {
    if (Equipments* set = Equipments::Instance) SetActive(set->Trolly, true);
    TakePose(Pos);
    // Nothing here restores these values afterwards. Height 4 and pitch 16 therefore stay in force
    // when a later step such as EnableSeedingScene changes only TPSDistance.
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = 14;
        camera->TPSPitch = 16;
    }
}

void ActivityManager::EnableVarloTrolly(SceneObject* Pos) {
    if (Equipments* set = Equipments::Instance) SetActive(set->VarloTrolly, true);
    TakePose(Pos);
    // The framing matches EnableTractorTrolly except for the distance, 16 instead of 14.
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = 16;
        camera->TPSPitch = 16;
    }
}

// The plough and the attach panel.

void ActivityManager::EnableTractorPloghing(SceneObject* Pos) {
    StartRoutine(AttachPanelRoutine());
    // Only these two parts change. Unlike EnableSeeder, this leaves SprayTank, WaterTank and
    // Cutter as they were.
    Select({{&Equipments::Ploughing, true}, {&Equipments::Seeder, false}});
    TakePose(Pos);
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = 10;
    PlayerKinematic(false);
}

void ActivityManager::AttachPanel() { StartRoutine(AttachPanelRoutine()); }

// The banner follows the panel by 0.8 seconds. It is number 1, the same one okbtnattchpnl hides
// when the panel is closed.
Routine ActivityManager::AttachPanelRoutine() {
    SetActive(AttachPnl, true);
    co_await Wait(kBannerDelay);
    GetEngine().Module<AdService>().ShowBanner(1);
}

void ActivityManager::okbtnattchpnl() {
    PlayerKinematic(false);
    SetActive(AttachPnl, false);
    AdService& ads = GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowInterstitial();
}

// Timed stops: the tractor is held while the seed or the water goes in.

void ActivityManager::EnableSeedingScene(SceneObject* Pos) {
    // The tractor takes its place first and is held there afterwards. SeedingStop ends the hold,
    // so the two belong together.
    TakePose(Pos);
    PlayerKinematic(true);
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = 10;
    StartRoutine(SeedingStop());
}

// The clock alone ends the stop: after 8 seconds the tractor is released, with no check on how far
// the seeding has come.
Routine ActivityManager::SeedingStop() {
    co_await Wait(8);
    PlayerKinematic(false);
}

// Every switch made here has its opposite in WaterStop five seconds later. An object added to one
// must be added to the other, or it stays in its filling state.
void ActivityManager::EnableWaterFillerScene(SceneObject* Pos) {
    TakePose(Pos);
    PlayerKinematic(true);
    if (Equipments* set = Equipments::Instance) SetActive(set->WaterTanker, false);
    SetActive(WaterFilling, true);
    SetActive(FillerOff, false);
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = 12.5f;
    StartRoutine(WaterStop());
}

Routine ActivityManager::WaterStop() {
    co_await Wait(5);
    PlayerKinematic(false);
    // The instance is fetched again after the wait instead of being kept across it, because the
    // set may have changed or gone in those five seconds.
    if (Equipments* set = Equipments::Instance) SetActive(set->WaterTanker, true);
    SetActive(WaterFilling, false);
    SetActive(FillerOff, true);
}

// The mission's implement.

void ActivityManager::EnableSeeder() {
    // Seeder, Ploughing, SprayTank, WaterTank and Cutter exclude one another, so each selector
    // names all five and turns on at most one. Planner and WaterTanker are not in this list and
    // keep their state. A new implement meant to exclude these has to be added to every selector.
    Select({{&Equipments::Seeder, true},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, false},
            {&Equipments::WaterTank, false},
            {&Equipments::Cutter, false}});
}

void ActivityManager::EnableSpraytank() {
    Select({{&Equipments::Seeder, false},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, true},
            {&Equipments::WaterTank, false},
            {&Equipments::Cutter, false}});
}

void ActivityManager::EnableGrassCutter() {
    Select({{&Equipments::Seeder, false},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, false},
            {&Equipments::WaterTank, false},
            {&Equipments::Cutter, true}});
}

// WaterTanker is a separate part from WaterTank: here the tank goes off with the other four and
// the tanker comes on.
void ActivityManager::EnableWaterTanker() {
    Select({{&Equipments::Seeder, false},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, false},
            {&Equipments::WaterTank, false},
            {&Equipments::Cutter, false},
            {&Equipments::WaterTanker, true}});
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = 13;
}

void ActivityManager::EnableWatertank() {
    Select({{&Equipments::Seeder, false},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, false},
            {&Equipments::WaterTank, true},
            {&Equipments::Cutter, false}});
    if (VehicleCamera* camera = FollowCamera()) camera->TPSDistance = 13;
}

// Planner comes on after the five exclusive implements go off; the camera distance is left as it
// was.
void ActivityManager::EnablePlanner() {
    Select({{&Equipments::Seeder, false},
            {&Equipments::Ploughing, false},
            {&Equipments::SprayTank, false},
            {&Equipments::WaterTank, false},
            {&Equipments::Cutter, false},
            {&Equipments::Planner, true}});
}

// Field work starts: every implement's working volume comes on.
void ActivityManager::Ploughing() {
    // Implements that are not selected get their boxes enabled too, but their own objects are not
    // switched on, so they remain inactive. The numbers are child positions, so reordering an
    // implement's children in the scene changes what is switched.
    Equipments* set = Equipments::Instance;
    if (!set) return;
    StartWork(set->Planner, {});
    StartWork(set->Ploughing, {{4, true}, {5, false}, {6, true}});
    StartWork(set->Seeder, {{0, true}});
    StartWork(set->SprayTank, {{0, true}});
    StartWork(set->WaterTank, {});
    StartWork(set->Cutter, {{6, true}});
    StartWork(set->WaterTanker, {{0, true}});
}

void ActivityManager::OnEmitting() {
    if (Fields* fields = Fields::Instance) fields->OnEmitting();
}

void ActivityManager::OffEmitting() {
    if (Fields* fields = Fields::Instance) fields->OffEmitting();
}

// Stunt driving moves the centre of mass back and down.

void ActivityManager::TractorStunt() {
    // The marker's pose is copied outright, not added as an offset, so repeated calls do not pile
    // up. TractorNormal undoes this by copying ComPos in the same way.
    if (Equipments* set = Equipments::Instance) MoveTo(set->Com, set->StuntPos);
}

void ActivityManager::TractorNormal() {
    if (Equipments* set = Equipments::Instance) MoveTo(set->Com, set->ComPos);
}

// The pulling contest's two cameras, in turn; the advert is asked for
// without waiting on it.
void ActivityManager::CambtnTochan() {
    int32_t old = index;
    index = old + 1;
    Equipments* set = Equipments::Instance;
    SceneObject* cam1 = set ? set->cam1 : nullptr;
    SceneObject* cam2 = set ? set->cam2 : nullptr;
    // Starting from index 0, the first press shows cam2 and leaves index at 1; the second shows
    // cam1 and puts it back to 0. The view changes whatever becomes of the advert.
    if (old != 0) {
        SetActive(cam2, false);
        SetActive(cam1, true);
        index = 0;
    } else {
        SetActive(cam1, false);
        SetActive(cam2, true);
    }
    GetEngine().Module<AdService>().ShowRewarded([this] { GiveCoinReward(); }, [this] { RewardFail(); });
}

// The end of a cultivation mission's work: the camera plays its closing
// move while the driving buttons are away.
void ActivityManager::FinishAnim2ndmode() {
    StartRoutine(HideDrivingButtons());
    SetActive(VehicleUI, false);
    if (VehicleCamera* camera = FollowCamera()) {
        camera->TPSHeight = 4;
        camera->TPSDistance = 10;
    }
    // The Animator is sought on VehicleCam itself, so the closing move can start even when
    // FollowCamera found nothing to set.
    if (VehicleCam) {
        if (auto* animator = VehicleCam->GetComponent<Animator>()) animator->SetEnabled(true);
    }
}

Routine ActivityManager::HideDrivingButtons() {
    // Only the first child of VehicleCanvas is hidden, for six seconds. The canvas itself stays as
    // it was, so Autopilot still sees it and goes on driving.
    SceneObject* buttons = ChildOf(VehicleCanvas, 0);
    SetActive(buttons, false);
    co_await Wait(6);
    SetActive(buttons, true);
}

void ActivityManager::DrivingControlsAdvert() {
    // Watching to the end gives nothing here, hence the empty reward callback; only a failure has
    // an effect.
    GetEngine().Module<AdService>().ShowRewarded([] {}, [this] { RewardFail(); });
}

}  // namespace furrow
