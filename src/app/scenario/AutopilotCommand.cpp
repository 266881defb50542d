// The scenario command "autopilot on|off": the autopilot plays the mission
// under way while the script's frames run.

#include "app/scenario/ScenarioRunner.h"
#include "gameplay/Autopilot.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

const ScenarioCommandRegistration autopilot("autopilot", "on|off", 1, 1,
                                            [](ScenarioRunner& runner, const std::vector<std::string>& w) {
    Autopilot& pilot = runner.GetEngine().Module<Autopilot>();
    if (w[0] == "on") {
        pilot.Start();
    } else if (w[0] == "off") {
        pilot.Stop();
    } else {
        throw ScenarioFailure("expected on or off, found \"" + w[0] + "\"");
    }
});

}  // namespace

}  // namespace furrow
