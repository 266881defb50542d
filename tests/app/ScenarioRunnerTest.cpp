/*
 * Runs short scenario scripts through ScenarioRunner and checks the status it returns and the last
 * line it prints. The scripts work on a one-scene project whose Manager object carries the Counter
 * component below, registered by name so that the scene's JSON and the scripts can reach its
 * fields and operations. Each script case gets a new project, engine and runner, so none builds on
 * what another left behind. A separate test checks how a script line is split into words, with no
 * engine at all.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../platform/Recorder.h"
#include "../platform/TempProject.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Reflection.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A scene component with a field and operations for scripts to reach.
class Counter : public Component {
public:
    int32_t count = 0;
    float rate = 0.5f;
    SceneObject* target = nullptr;
    // Filled from object names in the scene, and reached from a script by index:
    // $Counter.levels[1] is "Level 2".
    std::vector<SceneObject*> levels;
    void Add(int32_t amount) { count += amount; }
    // Needs a real object, as the pointer is used unchecked; the script passes one as @Panel.
    // Hiding Panel also makes its child Inner count as inactive, which is what the script then
    // expects.
    void Hide(SceneObject* object) { object->SetActive(false); }
};

// Runs during static initialisation, before the tests start. The strings, not the C++ names, are
// what the JSON and the scripts must spell.
const ClassRegistration<Counter> counterClass("Counter", [](auto& c) {
    c.Field("count", &Counter::count);
    c.Field("rate", &Counter::rate);
    c.Field("target", &Counter::target);
    c.Field("levels", &Counter::levels);
    c.Operation("Add", &Counter::Add);
    c.Operation("Hide", &Counter::Hide);
});

// The Counter sets neither count nor rate, so scripts find the class's own 0 and 0.5. "Level 2"
// starts inactive, which gives the scripts an object to switch on and one that differs from the
// active Panel.
constexpr const char* kScene = R"({"objects": [
  {"name": "Manager", "components": [{"class": "Counter", "target": "Panel", "levels": ["Panel", "Level 2"]}]},
  {"name": "Panel", "tag": "Player", "children": [{"name": "Inner"}]},
  {"name": "Level 2", "active": false}
]})";

struct ScriptCase {
    const char* name;
    const char* script;
    // What RunText must return: 0 for a script that passes, 1 for one that stops on a fault or a
    // failed expectation.
    int status;
    const char* output;  // the last line printed
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

const ScriptCase kScripts[] = {
    {"EmptyScriptPasses", "# nothing\n\n", 0, "scenario passed"},
    {"LoadsAndReadsFields",
     "load Main\nexpect-scene Main\nexpect-field Manager Counter.count 0\nexpect-field Manager Counter.rate 0.5\n"
     "expect-near Manager Counter.rate 0.4 0.2\nexpect-field Manager Counter.target Panel\n"
     "expect-field Manager Counter.enabled true\nexpect-active Panel/#0 true\nexpect-active \"Level 2\" false\n",
     0, "scenario passed"},
    {"PathsByFieldClassAndTag",
     "load Main\nexpect-active $Counter.target/Inner true\nexpect-self $Counter.levels[1] false\n"
     "expect-active %Player[0] true\nexpect-active $Counter true\nexpect-active $Engine true\n",
     0, "scenario passed"},
    {"CallsOperationsWithArguments",
     "load Main\ncall Manager Counter.Add 3\ncall Manager Counter.Add 4\nexpect-field Manager Counter.count 7\n"
     "call Manager Counter.Hide @Panel\nexpect-active Panel/Inner false\n",
     0, "scenario passed"},
    {"SavedKeys",
     "set-int Coins 1000\nset-float MusicSlider 0.8\nset-string FaceName \"Old \\\"Joe\\\"\"\nexpect-int Coins 1000.0\n"
     "expect-float MusicSlider 0.8\nexpect-string FaceName \"Old \\\"Joe\\\"\"\nexpect-int-in Coins 999 1001\n"
     "expect-int Missing 0\n",
     0, "scenario passed"},
    {"TimeAndSpeed",
     "load Main\nwait 1\nexpect-near $Engine Engine.frameCount 61 0\nspeed 0\nrealtime 0.5\n"
     "expect-field $Engine Engine.timeScale 0\nspeed 1\nfps 30\nwait 1\nexpect-near $Engine Engine.frameCount 121 0\n",
     0, "scenario passed"},
    {"ActivateAndTeleport",
     "load Main\nactivate \"Level 2\" true\nexpect-active \"Level 2\" true\nteleport Panel 1 2 3 90\n"
     "expect-field Panel Transform.position 1,2,3\nexpect-field Panel Transform.rotation 0,90,0\n"
     "teleport-to Manager Panel\nexpect-field Manager Transform.position 1,2,3\nexpect-count Counter 1\n",
     0, "scenario passed"},
    {"FailedExpectationNamesLineExpectedAndFound", "load Main\n\nexpect-field Manager Counter.count 5\n", 1,
     "script.scn:3: Manager Counter.count: expected 5, found 0"},
    {"FailedSavedKey", "expect-int Coins 10\n", 1, "script.scn:1: saved \"Coins\": expected 10, found 0"},
    {"UnknownCommand", "jump 3\n", 1, "script.scn:1: unknown command \"jump\""},
    {"AutopilotWord", "load Main\nautopilot maybe\n", 1, "script.scn:2: expected on or off, found \"maybe\""},
    {"WrongWordCount", "frames\n", 1, "script.scn:1: usage: frames N"},
    {"UnknownObject", "load Main\nexpect-active Nowhere true\n", 1,
     "script.scn:2: no object at \"Nowhere\": no root object \"Nowhere\""},
    {"UnknownScene", "load Gameplay\n", 1,
     "script.scn:1: scene \"Gameplay\" is not in the build's scene list; known scenes: \"Main\" (0)"},
    {"UnknownField", "load Main\nexpect-field Manager Counter.cont 1\n", 1,
     "script.scn:2: Counter has no field \"cont\""},
    {"MissingComponent", "load Main\nexpect-field Panel Counter.count 1\n", 1, "script.scn:2: \"Panel\" has no Counter"},
    {"BadNumber", "frames ten\n", 1, "script.scn:1: expected an integer, found \"ten\""},
    {"UnterminatedQuote", "set-string A \"open\n", 1, "script.scn:1: unterminated quoted word"},
    {"WaitAtSpeedZero", "speed 0\nwait 1\n", 1, "script.scn:2: game time does not pass at game speed 0; use realtime"},
    {"ExpectLog", "expect-log OnSceneLoaded\n", 1, "script.scn:1: no log line contains \"OnSceneLoaded\" (nothing was logged)"},
    {"ByteOrderMark", "\xEF\xBB\xBFset-int Coins 3\nexpect-int Coins 3\n", 0, "scenario passed"},
    {"HugeSpeed", "speed 1000000\n", 1, "script.scn:1: expected a game speed from 0 to 100, found 1000000"},
    {"TinyFrameRate", "fps 1e-300\n", 1, "script.scn:1: expected a frame rate from 1 to 1000, found 1e-300"},
    {"HugeFrameRate", "fps 1e300\n", 1, "script.scn:1: expected a frame rate from 1 to 1000, found 1e300"},
    {"EndlessWait", "wait 1e300\n", 1, "script.scn:1: expected seconds of game time from 0 to 3600, found 1e300"},
    {"NegativeRealtime", "realtime -1\n", 1, "script.scn:1: expected seconds of real time from 0 to 3600, found -1"},
    {"NotANumberWait", "wait nan\n", 1, "script.scn:1: expected a number, found \"nan\""},
    {"InfiniteSpeed", "speed inf\n", 1, "script.scn:1: expected a number, found \"inf\""},
    {"FloatBeyondRange", "set-float Rate 1e300\n", 1, "script.scn:1: number out of range for a float: 1e300"},
    {"EndlessFrames", "frames 10000001\n", 1, "script.scn:1: expected a frame count from 0 to 10000000, found 10000001"},
    {"NegativeFrames", "frames -1\n", 1, "script.scn:1: expected a frame count from 0 to 10000000, found -1"},
    {"NegativeSeed", "seed -1\n", 1, "script.scn:1: expected a seed from 0 to 4294967295, found -1"},
    {"SeedPast32Bits", "seed 4294967296\n", 1, "script.scn:1: expected a seed from 0 to 4294967295, found 4294967296"},
    {"LargestSeed", "seed 4294967295\n", 0, "scenario passed"},
    {"TeleportOutOfTheWorld", "load Main\nteleport Panel 1 1e300 3\n", 1,
     "script.scn:2: expected metres from -100000 to 100000, found 1e300"},
    {"TeleportYawPastATurn", "load Main\nteleport Panel 1 2 3 1e40\n", 1,
     "script.scn:2: expected a yaw in degrees from -360 to 360, found 1e40"},
    {"EndlessWaitFor", "load Main\nwait-for Manager Counter.count 5 1e300\n", 1,
     "script.scn:2: expected seconds of game time from 0 to 3600, found 1e300"},
    {"DragPastTheScreen", "load Main\ndrag Panel 1e300 0\n", 1,
     "script.scn:2: expected pixels from -100000 to 100000, found 1e300"},
    {"BannerSlotPast32Bits", "expect-banner 4294967296 shown\n", 1,
     "script.scn:1: expected a banner slot from -2147483648 to 2147483647, found 4294967296"},
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

// Plays one script from start to end and compares the status and the closing line, which is either
// the pass message or the fault that stopped the script.
TEST_P(Scripts, RunAsTheDesignSays) {
    TempProject project;
    // Written before ReadBuildList runs, so that the list holds Main when a script loads it.
    project.Scenes({{"Main", kScene}});
    Engine engine(EngineOptions{project.Dir(), {}, 1, true});
    // Drops the engine's fault reports: the cases are judged by what the runner itself prints.
    engine.faultSink = [](const std::string&) {};
    ASSERT_TRUE(engine.Scenes().ReadBuildList());
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    // The name given here is the one that opens each fault message, as in "script.scn:3:". On a
    // mismatch the whole output is shown, not just its last line.
    EXPECT_EQ(runner.RunText(GetParam().script, "script.scn"), GetParam().status) << out.str();
    std::string text = out.str();
    // The search starts at the character before the final newline, so it finds the newline that
    // ends the line before. For "a\nb\n" it starts at index 2, finds index 1 and keeps "b\n". With
    // a single line rfind gives npos, and adding 1 wraps to 0, which keeps the whole text. This
    // relies on the runner having printed at least one line.
    std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    last.pop_back();
    EXPECT_EQ(last, GetParam().output);
}

// googletest needs the names made by CaseName() to be unique within the suite and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Scenario, Scripts, ::testing::ValuesIn(kScripts),
                         CaseName());

// Quotes join words and are removed; inside them a backslash keeps the next quote or backslash as
// a plain character.
TEST(ScenarioWords, SplitOnSpacesWithQuotesAndComments) {
    EXPECT_EQ(SplitScenarioLine(R"(call A/B "C D" "say \"hi\" \\ ok" # rest)"),
              (std::vector<std::string>{"call", "A/B", "C D", R"(say "hi" \ ok)"}));
    EXPECT_EQ(SplitScenarioLine("   # only a comment"), std::vector<std::string>{});
    // A # opens a comment at the start of a word only: the one inside Plough/#4 belongs to the
    // path, while the later #4 ends the line.
    EXPECT_EQ(SplitScenarioLine("expect-active Plough/#4 true #4 is the disc"),
              (std::vector<std::string>{"expect-active", "Plough/#4", "true"}));
    // An empty pair of quotes is still a word, so a command can be given an empty argument and its
    // word count stays right.
    EXPECT_EQ(SplitScenarioLine("type F \"\""), (std::vector<std::string>{"type", "F", ""}));
}

}  // namespace
}  // namespace furrow::testing
