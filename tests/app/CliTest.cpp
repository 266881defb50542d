#include <gtest/gtest.h>

#include "../platform/TempProject.h"
#include "RunFurrow.h"

namespace furrow::testing {
namespace {

TEST(Cli, ExitStatusesAndMessages) {
    TempProject saves;
    std::string saveDir = "--save-dir '" + saves.Dir().string() + "'";
    TempProject scripts;
    std::string failing = scripts.Write("fail.scn", "set-int Coins 5\nexpect-int Coins 6\n").string();
    std::string passing = scripts.Write("pass.scn", "set-int Coins 5\nexpect-int Coins 5\n").string();
    std::string broken = scripts.Write("broken.json", R"({"objects": [{"name": "A", "active": 1}]})").string();
    struct Case {
        std::string arguments;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"play --headless " + saveDir + " --script '" + passing + "'", 0, "scenario passed"},
        {"play --headless " + saveDir + " --script '" + failing + "'", 1, failing + ":2: saved \"Coins\": expected 6, found 5"},
        {"play --headless " + saveDir + " --seconds 1", 0, "ran 1 s of game time"},
        {"play --headless --speed 3", 2, "--speed"},
        {"play --headless --seconds -1", 2, "--seconds"},
        {"play --headless --script /no/such/file.scn", 2, "/no/such/file.scn"},
        {"validate '" + broken + "'", 1, "/objects/0/active: expected true or false, found 1"},
        {"validate", 0, "0 faults"},
        {"save dump " + saveDir, 0, "Coins\tint\t5"},
        {"fly", 2, "fly"},
        {"play --help", 0, "--script"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunFurrow(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.arguments << "\n" << outcome.output;
    }
}

}  // namespace
}  // namespace furrow::testing
