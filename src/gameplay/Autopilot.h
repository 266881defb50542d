#pragma once

#include <string>
#include <vector>

#include "gameplay/AutopilotPath.h"
#include "platform/core/EngineModule.h"

namespace furrow {

class Engine;
class SceneObject;
class VehicleController;

// A driver that plays the mission under way as a player would: it presses
// the OK buttons of the panels that open, walks the driver to the tractor
// with the on-screen joystick, and drives with the held throttle, steering
// and brake, first through the waypoints of the level's "AutopilotRoute"
// and then over its field, lane by lane. In the pulling contest it pulls
// away from the opponent at full throttle until the line decides. It never
// moves a vehicle itself.
class Autopilot final : public EngineModule {
public:
    enum class Outcome { Off, Playing, Completed, Failed, NotPlayable };

    explicit Autopilot(Engine& engine) : engine_(engine) {}

    void Start();
    // Lets go of every control.
    void Stop();
    Outcome GetOutcome() const { return outcome_; }
    // Why a mission is not playable.
    const std::string& Problem() const { return problem_; }

    void ReadInput() override;
    void SceneUnloading(Scene& scene) override;

private:
    enum class Phase { FindLevel, Walk, Drive };

    void Step();
    bool PressOpenPanel();
    SceneObject* CurrentLevel() const;
    bool PrepareLevel(SceneObject& level);
    void Walk();
    void Drive();
    VehicleController* DrivenVehicle() const;
    void HoldStill();
    void Pull(VehicleController& vehicle);
    bool PlanField(VehicleController& vehicle);
    void Finish(Outcome outcome);

    Engine& engine_;
    Outcome outcome_ = Outcome::Off;
    Phase phase_ = Phase::FindLevel;
    std::string problem_;
    SceneObject* level_ = nullptr;
    std::vector<SceneObject*> patches_;
    PathPursuit pursuit_;
    VehicleController* driving_ = nullptr;  // the vehicle the pursuit was planned for
    bool onField_ = false;
    bool contest_ = false;  // the level is the pulling contest
    int fieldPasses_ = 0;
};

}  // namespace furrow
