/*
 * Constructs its scene graph in one constructor and keeps plain pointers to the parts as public
 * members, so a test can reach an object without searching for it. The order of construction
 * matters: the tractor comes before its implement set, and the controller comes last because it is
 * handed pointers to nearly everything made before it. The table in Implements() is the shared
 * key: BuildImplementSet() creates objects from it and fills the matching fields of Equipments,
 * and Implement() reads those fields back by name.
 */
#pragma once

// A driving scene built in code, with what the vehicles, implements and
// field work touch: the controller with its panels, a tractor on flat
// ground carrying its implement set (laid out as the tractor prefab lays
// it out), the harvester, the follow camera and the driving canvas. Tests
// add their own objects before Start().

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../physics/TractorFixture.h"
#include "../presentation/Stage.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "platform/presentation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/presentation/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleCamera.h"

namespace furrow::testing {

// The angle of the turn from one rotation to the other, in degrees.
inline float DegreesBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; without that, two equal rotations could read as 360 degrees apart.
    float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product of two equal rotations just above 1, where acos gives NaN,
    // hence the clamp. The dot is the cosine of half the turn: for a quarter turn it is about
    // 0.707, acos gives 45 degrees, and doubling gives 90.
    return 2 * std::acos(std::min(dot, 1.0f)) * kRadiansToDegrees;
}

// An implement of the set: its field, its number of children and the
// animator states its poses play (raised first).
struct ImplementLayout {
    std::string name;
    // A pointer to member, so that one loop can fill, and one lookup can read, a different field
    // of Equipments for each row.
    SceneObject* Equipments::*field;
    size_t children;
    // Left empty for an implement without an Animator, which BuildImplementSet() then doesn't add.
    std::vector<std::string> states;
};

// Built on the first call and shared by later ones, so the references handed out stay valid. The
// child counts must cover the child indexes that the poses switch: Ploughing has 7, for indexes 0
// to 6.
inline const std::vector<ImplementLayout>& Implements() {
    static const std::vector<ImplementLayout> layouts = {
        {"Ploughing", &Equipments::Ploughing, 7, {"DiggerUp", "DiggerDown"}},
        {"Cutter", &Equipments::Cutter, 7, {}},
        {"Seeder", &Equipments::Seeder, 2, {"SeederUp", "SeederDown"}},
        {"WaterTank", &Equipments::WaterTank, 1, {"SprayClose", "SprayOpen"}},
        {"SprayTank", &Equipments::SprayTank, 1, {"MachineUp", "MachineDown"}},
        {"WaterTanker", &Equipments::WaterTanker, 1, {}},
        {"Planner", &Equipments::Planner, 6, {"PlannerUp", "PlannerDown"}},
    };
    return layouts;
}

class DrivingStage : public Stage {
public:
    // A different start position moves the tractor alone; the harvester stays at x 30, clear of a
    // tractor at the default place.
    explicit DrivingStage(Vector3 tractorAt = {0, 0.05f, 0}) {
        scene_->name = "Driving";
        scene_->roots.push_back(FlatField());

        tractor = &Root(MakeTractor("Tractor", tractorAt));
        tractor->SetTag("Player");
        tractor->SetActive(false);  // the controller activates the saved tractor
        // Needs the tractor pointer set above, since it adds the component and the children to
        // that object.
        BuildImplementSet();
        harvester = &Root(MakeTractor("Harvester", {30, 0.05f, 0}));
        harvester->SetTag("Player");

        vehicleCam = &Add("VehicleCam");
        auto& camAnimator = vehicleCam->AddComponent<Animator>();
        camAnimator.states = {"Finish"};
        // The animator starts disabled, so its state isn't already playing when a test begins; the
        // camera and listener below start disabled too.
        camAnimator.SetEnabled(false);
        followCamera = &vehicleCam->AddComponent<VehicleCamera>();
        SceneObject& view = vehicleCam->CreateChild("Pivot").CreateChild("DrivingCamera");
        view.AddComponent<Camera>().SetEnabled(false);
        view.AddComponent<AudioListener>().SetEnabled(false);
        vehicleUI = &Add("VehicleUI");
        slider = &vehicleUI->CreateChild("Progress").AddComponent<Slider>();
        vehicleCanvas = &Add("VehicleCanvas");
        drivingButtons = &vehicleCanvas->CreateChild("DrivingButtons");
        completeCanvas = &Add("CompleteCanvas");
        completeCanvas->SetActive(false);
        completedLevelPanel = &completeCanvas->CreateChild("CompletedLevelPanel");
        completedLevelPanel->SetActive(false);

        playerCharacter = &Add("PlayerCharacter");
        playerCam = &Add("PlayerCam");
        playerCanvas = &Add("PlayerCanvas");
        tractorPnl = &Hidden(*playerCanvas, "TractorPnl");
        tractorPnl1 = &Hidden(*playerCanvas, "TractorPnl1");
        SceneObject& panels = Add("Panels");
        attachPnl = &Hidden(panels, "AttachPnl");
        rewardfail = &Hidden(panels, "rewardfail");
        SceneObject& env = Add("ENV");
        waterFilling = &Hidden(env, "WaterFilling");
        fillerOff = &env.CreateChild("FillerOff");

        // These assignments store the pointers as they are now, so an object created further down
        // would be handed over as null.
        SceneObject& controller = Add("GameController");
        manager = &controller.AddComponent<ActivityManager>();
        manager->Setup().tractors = {tractor};
        manager->Rig().harvester = harvester->GetComponent<VehicleController>();
        manager->Rig().fieldProgress = slider;
        manager->Rig().vehicleCam = vehicleCam;
        manager->Rig().vehicleUI = vehicleUI;
        manager->Rig().vehicleCanvas = vehicleCanvas;
        manager->Outcome().completeCanvas = completeCanvas;
        manager->Outcome().completedPanel = completedLevelPanel;
        manager->Rig().walkingDriver = playerCharacter;
        manager->Rig().walkingCamera = playerCam;
        manager->Rig().walkingCanvas = playerCanvas;
        manager->Rig().tractorPanelCultivation = tractorPnl;
        manager->Rig().tractorPanelCargo = tractorPnl1;
        manager->Rig().attachPanel = attachPnl;
        manager->Adverts().rewardFailPanel = rewardfail;
        manager->Rig().waterFilling = waterFilling;
        manager->Rig().fillerOff = fillerOff;
    }

    // Goes by the table, so the name must be one of its rows: "Seeder" gives the object in
    // set->Seeder, while "Trolly" throws although the set has such a field.
    SceneObject& Implement(const std::string& name) {
        for (const ImplementLayout& layout : Implements()) {
            if (layout.name == name) return *(set->*layout.field);
        }
        throw std::logic_error("no implement " + name);
    }
    Rigidbody& TractorBody() { return *tractor->GetComponent<Rigidbody>(); }

    ActivityManager* manager = nullptr;
    SceneObject* tractor = nullptr;
    Equipments* set = nullptr;
    SceneObject* harvester = nullptr;
    SceneObject* vehicleCam = nullptr;
    VehicleCamera* followCamera = nullptr;
    SceneObject* vehicleUI = nullptr;
    Slider* slider = nullptr;
    SceneObject* vehicleCanvas = nullptr;
    SceneObject* drivingButtons = nullptr;
    SceneObject* completeCanvas = nullptr;
    SceneObject* completedLevelPanel = nullptr;
    SceneObject* playerCharacter = nullptr;
    SceneObject* playerCam = nullptr;
    SceneObject* playerCanvas = nullptr;
    SceneObject* tractorPnl = nullptr;
    SceneObject* tractorPnl1 = nullptr;
    SceneObject* attachPnl = nullptr;
    SceneObject* rewardfail = nullptr;
    SceneObject* waterFilling = nullptr;
    SceneObject* fillerOff = nullptr;

private:
    // The child's own active flag is cleared, so activating the parent later doesn't reveal it.
    static SceneObject& Hidden(SceneObject& parent, const std::string& name) {
        SceneObject& child = parent.CreateChild(name);
        child.SetActive(false);
        return child;
    }

    // Every implement detached, with a working volume switched off; the
    // markers and the driver figure of the set.
    void BuildImplementSet() {
        set = &tractor->AddComponent<Equipments>();
        for (const ImplementLayout& layout : Implements()) {
            SceneObject& implement = Hidden(*tractor, layout.name);
            implement.GetTransform().SetLocalPosition({0, 0.5f, -3});
            // The children keep their own active flags on although the implement is hidden, so a
            // detached Ploughing still has seven children marked active.
            for (size_t i = 0; i < layout.children; ++i) implement.CreateChild("Child " + std::to_string(i));
            // The raised state is listed first, and an attached implement is expected to be in it
            // before its first lowering.
            if (!layout.states.empty()) implement.AddComponent<Animator>().states = layout.states;
            // The collider is disabled separately from its object, so attaching the implement
            // doesn't by itself switch the volume on.
            AddBox(implement, {3, 1, 1.5f}, true).SetEnabled(false);
            set->*layout.field = &implement;
        }
        set->Trolly = &Hidden(*tractor, "Trolly");
        set->VarloTrolly = &Hidden(*tractor, "VarloTrolly");
        set->Chracter = &Hidden(*tractor, "Chracter");
        set->Com = &tractor->CreateChild("Com");
        set->Com->GetTransform().SetLocalPosition({0, 0.7f, 0.1f});
        set->ComPos = &tractor->CreateChild("ComPos");
        // The same local position as Com, so the two markers coincide at the start.
        set->ComPos->GetTransform().SetLocalPosition({0, 0.7f, 0.1f});
        set->StuntPos = &tractor->CreateChild("StuntPos");
        set->StuntPos->GetTransform().SetLocalPosition({0, 0.5f, -1.4f});
        SceneObject& tochan = tractor->CreateChild("TochanModeCam");
        set->cam1 = &tochan.CreateChild("cam1");
        // Just cam1 of the pair starts active.
        set->cam2 = &Hidden(tochan, "cam2");
        set->SitCamPos = &tractor->CreateChild("SitCamPos");
        set->SitCamPos->GetTransform().SetLocalPosition({0, 2.3f, -0.2f});
    }

};

}  // namespace furrow::testing
