#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class Text;
class VehicleCamera;
class VehicleController;

// The driving view's dashboard: the vehicle's speed, shown in whole km/h
// on its text, and the change-camera button, which changes the follow
// camera's view and then runs `onChangeCamera`, where the game hooks its own
// response.
class Dashboard : public Component {
public:
    // Null: the first vehicle in the loaded scenes that can be driven now.
    VehicleController* vehicle = nullptr;
    // Null: the first follow camera in the loaded scenes.
    VehicleCamera* vehicleCamera = nullptr;
    Text* speedText = nullptr;
    EventList onChangeCamera;

    void ChangeCamera();
    // The speed shown, in km/h.
    float Speed() const { return speed_; }

protected:
    void OnFrame() override;

private:
    VehicleController* Vehicle();

    VehicleController* found_ = nullptr;
    float speed_ = 0;
};

}  // namespace furrow
