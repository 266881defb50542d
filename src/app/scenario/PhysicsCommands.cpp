// The scenario commands of physics, driving and the on-screen joystick:
// drive, joystick, touch-trigger and expect-param.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/scenario/ScenarioRunner.h"
#include "platform/presentation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

// Reads one control value from -1 to 1, both ends included. The name serves the message alone, so
// that it says which of several words was wrong.
float Control(const std::string& name, const std::string& word) {
    double value = ScenarioRunner::Number(word);
    if (value < -1 || value > 1) throw ScenarioFailure(name + " must be between -1 and 1, found " + word);
    return static_cast<float>(value);
}

// The first collider on the object that takes part, a trigger volume if asked.
Collider* LiveCollider(SceneObject& object, bool trigger) {
    for (const auto& component : object.Components()) {
        // The cast gives null for components that are no collider and accepts every derived kind.
        // With trigger false, a trigger volume still qualifies.
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->IsActiveAndEnabled() && (!trigger || collider->IsTrigger())) return collider;
    }
    return nullptr;
}

// Puts each name in quotes with commas between: speed and gear give "speed", "gear". An empty list
// gives the word none, so the message never ends in a blank.
std::string Listing(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// Replaces all three values together, and only after each has passed its check. It runs no frame
// itself; the values act in the frames of later lines.
const ScenarioCommandRegistration drive("drive", "THROTTLE STEER BRAKE", 3, 3, [](ScenarioRunner& runner, const Words& w) {
    HeldControls& held = runner.GetEngine().Module<HeldControls>();
    held.script = {Control("THROTTLE", w[0]), Control("STEER", w[1]), Control("BRAKE", w[2])};
});

const ScenarioCommandRegistration joystick("joystick", "H V", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    HeldControls& held = runner.GetEngine().Module<HeldControls>();
    held.joystick = {Control("H", w[0]), Control("V", w[1])};
    // The stick counts as held even at 0 0, which is a finger resting in the centre rather than a
    // released stick.
    held.joystickHeld = true;
});

// Runs frames until the physics step that carries the touch has run, so the
// enter callbacks have happened when the next line starts.
const ScenarioCommandRegistration touchTrigger("touch-trigger", "PATH OTHER", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& volume = runner.ObjectAt(w[0]);
    SceneObject& other = runner.ObjectAt(w[1]);
    Collider* trigger = LiveCollider(volume, true);
    // The volume must have a live trigger, while the other object may enter with any live
    // collider.
    if (!trigger) throw ScenarioFailure("\"" + w[0] + "\" has no trigger volume switched on");
    Collider* entering = LiveCollider(other, false);
    if (!entering) throw ScenarioFailure("\"" + w[1] + "\" has no collider switched on");
    Physics& physics = runner.GetEngine().Module<Physics>();
    physics.TouchTrigger(*trigger, *entering);
    // The count is read after the touch is handed over and before any frame runs. If it is 120,
    // the wait ends once it reads 121. A frame need not contain a physics step, so running a
    // single frame would not be enough.
    uint64_t step = physics.StepCount();
    runner.RunFramesUntil([&] { return physics.StepCount() > step; }, 10, "no physics step ran in 10 frames");
});

// Looks for the name among the bool parameters first, then among the floats. The line needs four
// words in either case, but TOL is not read for a bool.
const ScenarioCommandRegistration expectParam("expect-param", "PATH NAME VALUE TOL", 4, 4, [](ScenarioRunner& runner, const Words& w) {
    SceneObject& object = runner.ObjectAt(w[0]);
    Animator* animator = object.GetComponent<Animator>();
    if (!animator) throw ScenarioFailure("\"" + w[0] + "\" has no Animator");
    const std::string& name = w[1];
    auto has = [&name](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    if (has(animator->boolParameters)) {
        bool wanted = ScenarioRunner::Flag(w[2]);
        bool found = animator->GetBool(name);
        if (found != wanted) {
            throw ScenarioFailure(w[0] + " parameter " + name + ": expected " + w[2] + ", found " + (found ? "true" : "false"));
        }
        return;
    }
    if (has(animator->floatParameters)) {
        double wanted = ScenarioRunner::Number(w[2]), tolerance = ScenarioRunner::Number(w[3]);
        float found = animator->GetFloat(name);
        // A difference equal to the tolerance still passes.
        if (std::abs(found - wanted) > tolerance) {
            // The stream writes a float briefly, 0.5 rather than the 0.500000 that to_string would
            // give.
            std::ostringstream text;
            text << w[0] << " parameter " << name << ": expected " << w[2] << " within " << w[3] << ", found " << found;
            throw ScenarioFailure(text.str());
        }
        return;
    }
    // Lists the names the Animator does have, by type, so that a misspelling is easy to spot.
    throw ScenarioFailure("the Animator on \"" + w[0] + "\" has no parameter \"" + name + "\" (float: " +
                          Listing(animator->floatParameters) + "; bool: " + Listing(animator->boolParameters) + ")");
});

}  // namespace

}  // namespace furrow
