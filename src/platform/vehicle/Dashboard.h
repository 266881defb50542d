#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class Gauge;
class SceneObject;
class Text;
class VehicleCamera;
class VehicleController;

// The driving view's dashboard: the vehicle's speed, shown in whole km/h
// on its text and on its dial, and the
// change-camera button, which changes the follow camera's view and then
// runs `onChangeCamera`, where the game hooks its own response. Its own UI
// (the speed's canvas) comes up with the driving canvas it sits on.
class Dashboard : public Component {
public:
    // Null: the first vehicle in the loaded scenes that can be driven now.
    VehicleController* vehicle = nullptr;
    // Null: the first follow camera in the loaded scenes.
    VehicleCamera* vehicleCamera = nullptr;
    Text* speedText = nullptr;
    Gauge* speedGauge = nullptr;
    SceneObject* dashboardUI = nullptr;
    EventList onChangeCamera;

    void ChangeCamera();
    // The speed shown, in km/h.
    float Speed() const { return speed_; }

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    VehicleController* Vehicle();

    VehicleController* found_ = nullptr;
    float speed_ = 0;
};

}  // namespace furrow
