/*
 * Runs short scenario scripts against a small live physics scene and checks both their printed
 * result and what they did to the engine. Each test builds its own world, passes script text
 * through a ScenarioRunner, and compares the last line printed. Successful scripts are then
 * checked through the probe's log or the held controls, while failing ones are checked by their
 * exact message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PhysicsProbe.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/presentation/Animator.h"
#include "platform/input/HeldControls.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A gate (a static trigger volume) with a probe, a cart far from it, a wall
// with no collider, and a dog with an animator.
struct CommandWorld {
    Engine engine;
    Log log;
    CommandWorld() {
        engine.faultSink = [](const std::string&) {};
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(ObjectAt("Gate", {}));
        AddBox(*roots.back(), {2, 2, 2}, true);
        // Stays are left out because the touch test compares the whole log, and a stay on any step
        // would add an entry.
        AddProbe(*roots.back(), log).recordStays = false;
        // The gate's box reaches 1 from the origin and the cart's begins at 49.5, so only the
        // command can bring about a trigger enter.
        roots.push_back(ObjectAt("Cart", {50, 0, 0}));
        AddBody(*roots.back(), true);
        AddBox(*roots.back(), {1, 1, 1});
        roots.push_back(ObjectAt("Wall", {-50, 0, 0}));
        roots.push_back(ObjectAt("Dog", {}));
        auto& animator = roots.back()->AddComponent<Animator>();
        animator.floatParameters = {"Speed"};
        animator.boolParameters = {"Grounded"};
        ActivatePhysicsScene(engine, std::move(roots));
        engine.RunFrame();
    }
    // The last line the script printed.
    std::string Run(const std::string& script) {
        std::ostringstream out;
        // Each call gets a fresh runner and output, but the engine and log carry over, so a second
        // script continues from where the first left the scene.
        ScenarioRunner runner(engine, out);
        runner.RunText(script, "physics.scn");
        std::string text = out.str();
        // Drops the final newline so that rfind finds the one before the last line. With a single
        // line rfind gives npos, and adding 1 wraps to 0, which keeps the whole text. The output
        // must not be empty here.
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
};

TEST(PhysicsCommands, TouchTriggerEntersThisStepAndLeavesTheNext) {
    CommandWorld w;
    EXPECT_EQ(w.Run("touch-trigger Gate Cart\n"), "scenario passed");
    EXPECT_EQ(w.log, (Log{"Gate.Enter(Cart)"}));
    // Three frames, since at 60 frames to 50 steps a second a single frame may run no physics
    // step.
    EXPECT_EQ(w.Run("frames 3\n"), "scenario passed");
    EXPECT_EQ(w.log, (Log{"Gate.Enter(Cart)", "Gate.Leave(Cart)"}));
}

TEST(PhysicsCommands, DriveAndJoystickHoldTheirValuesUntilChanged) {
    CommandWorld w;
    EXPECT_EQ(w.Run("drive 0.5 -1 0\njoystick 1 -0.25\nframes 5\n"), "scenario passed");
    const HeldControls& held = w.engine.Module<HeldControls>();
    EXPECT_EQ(held.script.throttle, 0.5f);
    EXPECT_EQ(held.script.steer, -1);
    EXPECT_TRUE(held.joystickHeld);
    EXPECT_EQ(held.joystick, (Vector2{1, -0.25f}));
}

struct FailureCase {
    const char* name;
    const char* script;
    const char* output;
};
// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCommandFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PhysicsCommandFailures, SayWhatIsWrong) {
    CommandWorld w;
    EXPECT_EQ(w.Run(GetParam().script), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCommandFailures,
    ::testing::Values(
        FailureCase{"DriveOutOfRange", "drive 1.5 0 0\n", "physics.scn:1: THROTTLE must be between -1 and 1, found 1.5"},
        FailureCase{"DriveNotANumber", "drive 1 left 0\n", "physics.scn:1: expected a number, found \"left\""},
        FailureCase{"JoystickOutOfRange", "joystick 0 -2\n", "physics.scn:1: V must be between -1 and 1, found -2"},
        FailureCase{"TouchWithoutATrigger", "touch-trigger Cart Gate\n",
                    "physics.scn:1: \"Cart\" has no trigger volume switched on"},
        FailureCase{"TouchWithoutACollider", "touch-trigger Gate Wall\n",
                    "physics.scn:1: \"Wall\" has no collider switched on"},
        FailureCase{"ParamWithoutAnimator", "expect-param Gate Speed 0 0\n", "physics.scn:1: \"Gate\" has no Animator"},
        FailureCase{"ParamUnknown", "expect-param Dog Jump true 0\n",
                    "physics.scn:1: the Animator on \"Dog\" has no parameter \"Jump\" (float: \"Speed\"; bool: \"Grounded\")"},
        FailureCase{"ParamFloatOff", "expect-param Dog Speed 1 0.1\n",
                    "physics.scn:1: Dog parameter Speed: expected 1 within 0.1, found 0"},
        FailureCase{"ParamBoolOff", "expect-param Dog Grounded true 0\n",
                    "physics.scn:1: Dog parameter Grounded: expected true, found false"},
        FailureCase{"ParamBoolNotAFlag", "expect-param Dog Grounded 1 0\n",
                    "physics.scn:1: expected true or false, found \"1\""}),
    CaseName());

}  // namespace
}  // namespace furrow::testing
