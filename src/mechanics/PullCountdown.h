#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class Text;
class VehicleController;

// The start of the pulling contest: from the moment it is switched on,
// `label` shows "3", "2", "1", a second each of game time, then "Pull!";
// until then the tractors of `vehicles` take no controls, and at "Pull!"
// they are let go and `GoEvent` starts the opponents' pull.
class PullCountdown : public Component {
public:
    Text* label = nullptr;
    std::vector<SceneObject*> vehicles;
    EventList GoEvent;

    static constexpr int kCount = 3;
    static constexpr double kPullShownSeconds = 1;

    bool Counting() const { return counting_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine CountDown();
    void ShowLabel(const char* text);
    void LetGo();

    std::vector<VehicleController*> held_;  // the vehicles held, which could be controlled before
    bool counting_ = false;
};

}  // namespace furrow
