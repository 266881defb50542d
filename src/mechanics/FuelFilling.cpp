/*
 * Each frame starts its own FillStep, which holds the player, adds that frame's share to the bar,
 * waits loadingTime seconds and then closes the panel.
 */
#include "mechanics/FuelFilling.h"

#include <string>

#include "mechanics/FieldWorkSignals.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

namespace furrow {

namespace {

constexpr float kFillPerSecond = 10;

const ClassRegistration<FuelFilling> registration("FuelFilling", [](auto& c) {
    c.Field("loadingBar", &FuelFilling::loadingBar);
    c.Field("loadingTime", &FuelFilling::loadingTime);
    c.Check([](FuelFilling& filling, std::vector<std::string>& problems) {
        if (!filling.loadingBar) problems.push_back("loadingBar is not set: the fuel panel needs its Slider");
    });
});

}  // namespace

void FuelFilling::OnFrame() { StartRoutine(FillStep(GetEngine().GetTime().deltaTime)); }

Routine FuelFilling::FillStep(float frameTime) {
    auto& holdPlayer = GetEngine().Module<FieldWorkSignals>().HoldPlayer;
    holdPlayer.Emit(true);
    // A frame of 0.02 seconds adds 0.2, so the fill rate does not depend on the frame rate.
    if (loadingBar) loadingBar->SetValue(loadingBar->Value() + frameTime * kFillPerSecond);
    co_await Wait(loadingTime);
    // Closing comes before the release, so no later frame's step can hold the player again.
    Object().SetActive(false);
    holdPlayer.Emit(false);
}

}  // namespace furrow
