/*
 * Chooses what the SmoothOrbitCam on the same object circles, each time this component is enabled.
 * A target of the followed camera wins; otherwise the first active contest line with both tractors
 * active is framed through the focus object. framing_ is set only in that second case, and it is
 * what makes OnLateStep keep moving the focus with the tractors.
 */
#include "mechanics/OrbitFollowedVehicle.h"

#include <algorithm>
#include <string>
#include <vector>

#include "mechanics/SmoothOrbitCam.h"
#include "mechanics/TochanLine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<OrbitFollowedVehicle> registration("OrbitFollowedVehicle", [](auto& c) {
    c.Field("followCamera", &OrbitFollowedVehicle::followCamera);
    c.Field("contestLines", &OrbitFollowedVehicle::contestLines);
    c.Field("focus", &OrbitFollowedVehicle::focus);
    c.Check([](OrbitFollowedVehicle& aim, std::vector<std::string>& problems) {
        std::string where = "OrbitFollowedVehicle on " + aim.Object().Path();
        if (!aim.followCamera) problems.push_back(where + ": followCamera is not set");
        if (!aim.Object().GetComponent<SmoothOrbitCam>()) problems.push_back(where + " needs a SmoothOrbitCam beside it");
        if (!aim.contestLines.empty() && !aim.focus) problems.push_back(where + ": contestLines need a focus to circle");
    });
});

// The rig keeps this far beyond the contest's tractors, so both show whole.
constexpr float kContestMargin = 4;

}  // namespace

void OrbitFollowedVehicle::OnEnabled() {
    // Forget the last line first, so that each early return below leaves OnLateStep idle.
    framing_ = nullptr;
    auto* rig = Object().GetComponent<SmoothOrbitCam>();
    if (!rig) return;
    if (followCamera && followCamera->target) {
        rig->target = &followCamera->target->Object();
        return;
    }
    auto on = std::find_if(contestLines.begin(), contestLines.end(), [](TochanLine* line) {
        return line && line->IsActiveAndEnabled() && line->Player && line->Player->ActiveInScene() &&
               line->Opponent && line->Opponent->ActiveInScene();
    });
    if (on == contestLines.end() || !focus) return;
    framing_ = *on;
    rig->target = focus;
    // The distance is only ever widened: with tractors 12 apart, 5 becomes 16, while 20 stays.
    // framing_ must be set before this, since PlaceFocus reads it.
    rig->distance = std::max(rig->distance, PlaceFocus() + kContestMargin);
}

void OrbitFollowedVehicle::OnLateStep() {
    if (framing_) PlaceFocus();
}

// Needs framing_, its two tractors and focus, which OnEnabled checks before it sets framing_.
float OrbitFollowedVehicle::PlaceFocus() {
    Vector3 player = framing_->Player->GetTransform().Position();
    Vector3 opponent = framing_->Opponent->GetTransform().Position();
    focus->GetTransform().SetPosition((player + opponent) * 0.5f);
    return (player - opponent).Length();
}

}  // namespace furrow
