/*
 * Polls the driven vehicle once a frame and copies its speed to the text and the dial. OnFrame
 * asks Vehicle for the vehicle to show, which is the assigned one or a cached search result, and
 * keeps the speed in speed_ for Speed to return between frames.
 */
#include "platform/vehicle/Dashboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/UiGraphics.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<Dashboard> registration("Dashboard", [](auto& c) {
    c.Field("vehicle", &Dashboard::vehicle);
    c.Field("vehicleCamera", &Dashboard::vehicleCamera);
    c.Field("speedText", &Dashboard::speedText);
    c.Field("speedGauge", &Dashboard::speedGauge);
    c.Field("dashboardUI", &Dashboard::dashboardUI);
    c.Field("onChangeCamera", &Dashboard::onChangeCamera);
    // The setter ignores writes, so the speed is read-only through reflection.
    c.template Property<float>("speed", [](Dashboard& d) { return d.Speed(); }, [](Dashboard&, const float&) {});
    c.Operation("ChangeCamera", &Dashboard::ChangeCamera);
});

// The dial reads up to the ten above the vehicle's top speed, as a real
// speedometer has room past what the vehicle can do.
float DialTop(float topSpeed) { return std::max(10.0f, std::floor(topSpeed / 10 + 1) * 10); }

}  // namespace

VehicleController* Dashboard::Vehicle() {
    // An assigned vehicle is shown even while it can't be driven.
    if (vehicle) return vehicle;
    // The vehicle found before, while it can still be driven; else a new search.
    if (found_ && found_->canControl && found_->IsActiveAndEnabled()) return found_;
    found_ = nullptr;
    for (SceneObject* root : GetEngine().LoadedRoots()) {
        std::vector<VehicleController*> vehicles;
        root->GetComponentsInChildren(vehicles);
        for (VehicleController* v : vehicles) {
            // Cached, so the scenes are searched again only once this vehicle stops being
            // drivable; while none is found, every call searches.
            if (v->canControl && v->IsActiveAndEnabled()) return found_ = v;
        }
    }
    return nullptr;
}

void Dashboard::ChangeCamera() {
    VehicleCamera* camera = vehicleCamera ? vehicleCamera : GetEngine().FindFirst<VehicleCamera>();
    if (camera) {
        camera->ChangeCamera();
    } else {
        GetEngine().ReportFault("Dashboard on \"" + Object().Path() + "\": there is no VehicleCamera to change");
    }
    // Runs even when no camera was found, so the game's response doesn't depend on one.
    onChangeCamera.Invoke();
}

void Dashboard::OnEnabled() { SetActive(dashboardUI, true); }

void Dashboard::OnFrame() {
    VehicleController* shown = Vehicle();
    speed_ = shown ? shown->Speed() : 0.0f;
    if (speedText) speedText->SetText(std::to_string(static_cast<int>(std::lround(speed_))));
    if (speedGauge) {
        speedGauge->value = speed_;
        // A top speed of 120 or 125 gives a dial to 130. With no vehicle the needle drops to 0 and
        // the dial keeps its last range.
        if (shown) speedGauge->maxValue = DialTop(shown->maxspeed);
    }
}

}  // namespace furrow
