#pragma once

#include <cstdint>

#include "platform/core/EngineModule.h"
#include "platform/core/Signal.h"

namespace furrow {

class Engine;
class Fields;
class FuelFilling;
class LevelActivity;
class LoadWatch;
class SceneObject;

// What field work, a level's start-up and the in-level widgets tell the
// driving scene's controller. Each signal names the one class that emits
// it; the controller connects, so this layer never reaches into it. One
// per engine.
class FieldWorkSignals final : public EngineModule {
public:
    explicit FieldWorkSignals(Engine& /*engine*/) {}

    // A counted patch was worked: the shared counter and the progress
    // slider's maximum for the patch's kind.
    Signal<Fields, int32_t, float> Progress;
    // The field is finished; `byHarvester` when the harvester worked it.
    Signal<Fields, bool> Completed;
    // The mission is over, some seconds after the field was finished.
    Signal<Fields> MissionComplete;
    // A level was switched on: the walking driver goes to this marker at
    // once, the tractor to its own a second later.
    Signal<LevelActivity, const SceneObject&> PlaceWalkingDriver;
    Signal<LevelActivity, const SceneObject&> PlaceTractor;
    // Hold the player's vehicle still (true) or let it go (false), as the
    // fuel pump does while it fills.
    Signal<FuelFilling, bool> HoldPlayer;
    // The load being carried fell off its trolley, or the trolley turned
    // over: the mission is failed.
    Signal<LoadWatch> LoadLost;
};

}  // namespace furrow
