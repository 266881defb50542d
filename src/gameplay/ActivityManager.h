#pragma once

#include <vector>

#include "gameplay/AdvertCues.h"
#include "gameplay/Briefings.h"
#include "gameplay/DrivingSound.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/MissionOutcome.h"
#include "gameplay/MissionPanels.h"
#include "gameplay/VehicleRig.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace furrow {

class Engine;

// The controller of a driving scene, as scenes and scripts name it. Its
// fields and operations are its jobs' own, bound to the scene's names in
// its registration: start-up and level set-up, sound, adverts, briefings,
// the mission's outcome and navigation, and the vehicle rig. Every other
// script of the scene reaches it through Instance; the last created one wins.
class ActivityManager : public Component {
public:
    static ActivityManager* Instance(Engine& engine);

    // Set in the scene: the sky's rotation per second of game time.
    float skySpeed = 0.5f;

    // Operations that change nothing: there is no quality setting, no
    // mini-map and no coin reward for the scene's rewarded adverts.
    void SetQualitySettings() {}
    void MiniMapStatus(bool /*status*/) {}
    void GiveCoinReward() {}

    // The jobs, for the scripts and tests that work with one of them.
    LevelSetup& Setup() { return setup_; }
    MissionOutcome& Outcome() { return outcome_; }
    VehicleRig& Rig() { return rig_; }
    DrivingSound& Sound() { return sound_; }
    AdvertCues& Adverts() { return adverts_; }
    Briefings& Briefing() { return briefings_; }

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Field work, a level's start-up and the widgets tell the controller through
    // signals; only the last created controller answers, as only it is
    // Instance.
    void ListenToFieldWork();

    // The jobs, in the order they are built: the later ones use the earlier.
    MissionPanels panels_;
    AdvertCues adverts_{*this};
    VehicleRig rig_{*this, adverts_, panels_};
    LevelSetup setup_{*this, rig_};
    DrivingSound sound_{*this, rig_, adverts_};
    MissionOutcome outcome_{*this, setup_, rig_, sound_, adverts_, panels_};
    Briefings briefings_{*this, rig_, adverts_, panels_};
    std::vector<Connection> fieldWork_;
};

}  // namespace furrow
