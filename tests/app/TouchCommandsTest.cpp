/*
 * Checks the scenario commands that put fingers on the screen, move them and lift them. One test
 * plays several scripts on one engine and reads the touches from the Input module between them;
 * the others each run one faulty script and check its status and last line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../platform/TempProject.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// One run of scripts on one engine; each Script() goes on where the last
// stopped.
struct ScriptRun {
    TempProject project;
    // The order of these members matters: the engine is built from the project's folder and the
    // runner from the engine and the stream, and they are destroyed in reverse.
    Engine engine{EngineOptions{project.Dir(), {}, 1, true}};
    std::ostringstream out;
    ScenarioRunner runner{engine, out};

    int Script(const std::string& text) { return runner.RunText(text, "touch.scn"); }
    // Needs at least one printed line ending in a newline, which is skipped when looking for the
    // line's start and then removed.
    std::string LastLine() const {
        std::string text = out.str();
        std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
        last.pop_back();
        return last;
    }
};

TEST(TouchCommands, FingersMoveTogetherInOneFrameAndLift) {
    ScriptRun run;
    // Touch commands wait for the next frame, so both fingers move in the same one. Finger 0 goes
    // from 100,200 to 110,190, a delta of 10 and -10.
    ASSERT_EQ(run.Script("touch 0 100 200\ntouch 1 300 200\nframes 1\ntouch 0 110 190\ntouch 1 290 210\nframes 1\n"), 0)
        << run.out.str();
    // Kept as a reference, and the checks below rely on it following the later scripts.
    const auto& touches = run.engine.Module<Input>().Touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.x, 10);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition.y, -10);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[1].position.x, 290);

    ASSERT_EQ(run.Script("release 0\nframes 1\n"), 0) << run.out.str();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended) << "the lift is shown for one frame";
    ASSERT_EQ(run.Script("frames 1\n"), 0);
    // With finger 0 gone, finger 1 moves up to index 0.
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 1);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
}

struct TouchFault {
    const char* name;
    const char* script;
    const char* output;
};
void PrintTo(const TouchFault& c, std::ostream* out) { *out << c.name; }

// The range cases are one past the edge. In ReleaseTwice no frame passes between the two releases,
// so a finger counts as lifted at once.
const TouchFault kFaults[] = {
    {"ReleaseOfAFingerNotDown", "release 2\n",
     "touch.scn:1: cannot release finger 2: it is not down (touch 2 X Y first)"},
    {"ReleaseTwice", "touch 0 5 5\nrelease 0\nrelease 0\n",
     "touch.scn:3: cannot release finger 0: it is not down (touch 0 X Y first)"},
    {"OffTheScreen", "touch 0 1281 5\n", "touch.scn:1: expected X within 0..1280 (the screen), found 1281"},
    {"BelowTheScreen", "touch 0 5 -1\n", "touch.scn:1: expected Y within 0..720 (the screen), found -1"},
    {"BadFinger", "touch 10 5 5\n", "touch.scn:1: expected a finger ID from 0 to 9, found 10"},
};

class TouchFaults : public ::testing::TestWithParam<TouchFault> {};

TEST_P(TouchFaults, StopTheScriptSayingWhy) {
    ScriptRun run;
    EXPECT_EQ(run.Script(GetParam().script), 1);
    EXPECT_EQ(run.LastLine(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Scenario, TouchFaults, ::testing::ValuesIn(kFaults), CaseName());

}  // namespace
}  // namespace furrow::testing
