/*
 * Checks the autopilot's missions at three levels: the parser for the --mission value, the table
 * of results, and the furrow program run with real arguments. The first two call their functions
 * directly and compare whole strings, so their wording and column widths are fixed here, and a
 * change to a message has to be made in both places. The command-line cases start the program
 * through RunFurrow and check its exit status and one piece of its output.
 */
#include <gtest/gtest.h>

#include "RunFurrow.h"
#include "app/autopilot/AutopilotRun.h"

namespace furrow {
namespace {

struct MissionCase {
    const char* text;
    std::vector<std::string> names;  // empty: refused
    // The whole message, compared only when the names are empty.
    const char* error;
};
void PrintTo(const MissionCase& c, std::ostream* out) { *out << c.text; }

class ParseMissionsTest : public ::testing::TestWithParam<MissionCase> {};

TEST_P(ParseMissionsTest, NamesTheMissionsOrSaysWhatIsWrong) {
    const MissionCase& c = GetParam();
    std::string error;
    // Two cargo and three cultivation levels, so the last valid ones are cargo:1 and
    // cultivation:2.
    auto missions = ParseMissions(c.text, 2, 3, error);
    if (c.names.empty()) {
        EXPECT_FALSE(missions);
        EXPECT_EQ(error, c.error);
        // A refused text has no missions to compare, and dereferencing the empty result below
        // would be undefined.
        return;
    }
    ASSERT_TRUE(missions) << error;
    std::vector<std::string> names;
    for (const auto& mission : *missions) names.push_back(mission.Name());
    EXPECT_EQ(names, c.names);
}

// Levels count from 0. "cargo:1x" shows that the number has to fill the rest of the text, and
// "cargo:" that a missing number is not read as 0. "all" lists cargo first, then cultivation, then
// tochan, which takes no level.
INSTANTIATE_TEST_SUITE_P(
    Missions, ParseMissionsTest,
    ::testing::Values(
        MissionCase{"cultivation:2", {"cultivation:2"}, ""}, MissionCase{"cargo:0", {"cargo:0"}, ""},
        MissionCase{"tochan", {"tochan"}, ""},
        MissionCase{"all", {"cargo:0", "cargo:1", "cultivation:0", "cultivation:1", "cultivation:2", "tochan"}, ""},
        MissionCase{"cultivation:3", {}, "--mission cultivation:3: the cultivation level must be a number from 0 to 2"},
        MissionCase{"cargo:-1", {}, "--mission cargo:-1: the cargo level must be a number from 0 to 1"},
        MissionCase{"cargo:1x", {}, "--mission cargo:1x: the cargo level must be a number from 0 to 1"},
        MissionCase{"cargo:", {}, "--mission cargo:: the cargo level must be a number from 0 to 1"},
        MissionCase{"plough", {}, "--mission plough: expected cargo:N, cultivation:N, tochan or all"}));

// The longest outcome, the one for a mission that never ended, stands whole
// in its column; the detail after a colon stays on the mission's own line.
TEST(OutcomeTable, FitsTheColumnToTheLongestOutcome) {
    using Mode = AutopilotMission::Mode;
    // After the mission and its outcome come game seconds, frames and whether it was completed.
    // The single true gives the closing line its 1 of 3.
    std::vector<MissionResult> results = {
        {{Mode::Cargo, 3}, "still under way after the game-time limit", 900.02, 54002, false},
        {{Mode::Tochan, 0}, "not playable: \"TochanLEvels\" has no AutopilotRoute", 0, 1, false},
        {{Mode::Cultivation, 1}, "completed", 190.28, 11418, true},
    };
    // The second outcome is cut at its colon to "not playable", so its long detail does not widen
    // the column. Seconds are printed with two decimals, which turns 0 into 0.00.
    EXPECT_EQ(OutcomeTable(results),
              "mission        outcome                                       game s   frames\n"
              "cargo:3        still under way after the game-time limit     900.02    54002\n"
              "tochan         not playable                                    0.00        1\n"
              "cultivation:1  completed                                     190.28    11418\n"
              "1 of 3 missions completed\n");
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

struct CommandCase {
    const char* arguments;
    // An env prefix that sets or clears variables for this one run.
    const char* environment;
    // 0 when the missions were played, 2 when the arguments are refused.
    int status;
    // A piece that has to occur somewhere in the output, so the figures around it may change with
    // the game.
    const char* output;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << "furrow " << c.arguments; }

// The runs keep their (unused) save directory out of the user's own.
constexpr const char* kScratchData = "env XDG_DATA_HOME=/tmp/furrow-autopilot-test";

class AutopilotCommandLineTest : public ::testing::TestWithParam<CommandCase> {};

// The real executable: one line per mission, and the plain command without
// a display plays every mission instead of idling.
TEST_P(AutopilotCommandLineTest, RunsOrRefuses) {
    const CommandCase& c = GetParam();
    testing::Outcome outcome = testing::RunFurrow(c.arguments, c.environment);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.output), std::string::npos) << outcome.output;
}

// The message for cultivation:99 is cut off before the upper limit, which depends on how many
// levels the game has. In the level set case the two lines have to follow each other directly, so
// the chosen set is named before its mission. The last case passes no arguments and clears both
// display variables; its expected text leaves out the counts, so it holds for any number of
// missions.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AutopilotCommandLineTest,
    ::testing::Values(
        CommandCase{"play --autopilot --mission cultivation:0", kScratchData, 0, "cultivation:0: completed, "},
        CommandCase{"play --autopilot --mission cultivation:99", kScratchData, 2, "the cultivation level must be a number from 0 to"},
        CommandCase{"play --mission all", kScratchData, 2, "--mission needs --autopilot"},
        CommandCase{"play --autopilot --level-set 1 --mission cultivation:0", kScratchData, 0,
                    "level set 1: \"GamePlay 1\"\ncultivation:0: completed, "},
        CommandCase{"play --autopilot --level-set 2", kScratchData, 2, "--level-set: Value 2 not in range 0 to 1"},
        CommandCase{"play --level-set 1", kScratchData, 2, "--level-set needs --autopilot"},
        CommandCase{"", "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=/tmp/furrow-autopilot-test", 0, "missions completed"}));

}  // namespace
}  // namespace furrow
