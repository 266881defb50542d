/*
 * Takes control from the listed vehicles when enabled, then runs a coroutine that counts down in
 * the label, gives control back and fires GoEvent. held_ joins the two ends: it records the
 * vehicles this countdown took control from, and LetGo returns just those, whether the count
 * finished or the component was disabled midway.
 */
#include "mechanics/PullCountdown.h"

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

const ClassRegistration<PullCountdown> registration("PullCountdown", [](auto& c) {
    c.Field("label", &PullCountdown::label);
    c.Field("vehicles", &PullCountdown::vehicles);
    c.Field("GoEvent", &PullCountdown::GoEvent);
    c.Check([](PullCountdown& countdown, std::vector<std::string>& problems) {
        if (!countdown.label) problems.push_back("label is not set: the countdown needs a Text to show");
    });
});

}  // namespace

void PullCountdown::OnEnabled() {
    for (SceneObject* object : vehicles) {
        VehicleController* vehicle = object ? object->GetComponent<VehicleController>() : nullptr;
        // A vehicle that already had no control is left out, so LetGo won't hand it any.
        if (!vehicle || !vehicle->canControl) continue;
        vehicle->canControl = false;
        held_.push_back(vehicle);
    }
    counting_ = true;
    StartRoutine(CountDown());
}

// A contest switched off before its start lets its tractors go.
void PullCountdown::OnDisabled() {
    LetGo();
    if (label) SetActive(&label->Object(), false);
}

void PullCountdown::ShowLabel(const char* text) {
    if (!label) return;
    label->SetText(text);
    SetActive(&label->Object(), true);
}

void PullCountdown::LetGo() {
    for (VehicleController* vehicle : held_) vehicle->canControl = true;
    held_.clear();
    counting_ = false;
}

Routine PullCountdown::CountDown() {
    for (int left = kCount; left > 0; --left) {
        ShowLabel(std::to_string(left).c_str());
        co_await Wait(1);
    }
    ShowLabel("Pull!");
    // Let go first, so GoEvent's listeners find Counting() false and the held vehicles
    // controllable.
    LetGo();
    GoEvent.Invoke();
    co_await Wait(kPullShownSeconds);
    if (label) SetActive(&label->Object(), false);
}

}  // namespace furrow
