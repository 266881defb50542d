#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "../platform/TempProject.h"
#include "RunFurrow.h"

namespace furrow::testing {
namespace {

// Each row runs on a save directory of its own ("{saves}" in its arguments),
// after its own `before` command, so no row reads what another one wrote.
TEST(Cli, ExitStatusesAndMessages) {
    TempProject scripts;
    std::string failing = scripts.Write("fail.scn", "set-int Coins 5\nexpect-int Coins 6\n").string();
    std::string passing = scripts.Write("pass.scn", "set-int Coins 5\nexpect-int Coins 5\n").string();
    std::string broken = scripts.Write("broken.json", R"({"objects": [{"name": "A", "active": 1}]})").string();
    struct Case {
        std::string arguments;
        int status;
        std::string output;
        std::string before = "";
    };
    const Case cases[] = {
        {"play --headless {saves} --script '" + passing + "'", 0, "scenario passed"},
        {"play --headless {saves} --script '" + failing + "'", 1, failing + ":2: saved \"Coins\": expected 6, found 5"},
        {"play --headless {saves} --seconds 1", 0, "ran 1 s of game time"},
        {"play --headless --speed 3", 2, "--speed"},
        {"play --headless --seconds -1", 2, "--seconds"},
        {"play --headless --script /no/such/file.scn", 2, "/no/such/file.scn"},
        {"validate '" + broken + "'", 1, "/objects/0/active: expected true or false, found 1"},
        {"validate", 0, "0 faults"},
        {"save dump {saves}", 0, "Coins\tint\t5", "play --headless {saves} --script '" + passing + "'"},
        {"save dump {saves}", 0, ""},
        {"fly", 2, "fly"},
        {"play --help", 0, "--script"},
    };
    for (const Case& c : cases) {
        TempProject saves;
        auto withSaves = [&](std::string arguments) {
            if (size_t at = arguments.find("{saves}"); at != std::string::npos) {
                arguments.replace(at, 7, "--save-dir '" + saves.Dir().string() + "'");
            }
            return arguments;
        };
        if (!c.before.empty()) {
            ASSERT_EQ(RunFurrow(withSaves(c.before)).status, 0) << c.before;
        }
        Outcome outcome = RunFurrow(withSaves(c.arguments));
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        if (c.output.empty()) {
            EXPECT_EQ(outcome.output, "") << c.arguments;
        } else {
            EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.arguments << "\n" << outcome.output;
        }
    }
}

// A store that cannot be read is found while the engine is being made,
// before the first frame: the trace still records it.
TEST(Cli, FaultsFoundWhileTheGameStartsReachTheTrace) {
    TempProject saves;
    saves.Write("store.db", "not a store at all");
    std::string trace = (saves.Dir() / "run.trace").string();
    Outcome outcome = RunFurrow("play --headless --seconds 0.1 --save-dir '" + saves.Dir().string() + "' --trace '" + trace + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream file(trace);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[0 0.000000s] fault: "), std::string::npos) << text;
    EXPECT_NE(text.find("store.db"), std::string::npos) << text;
}

// "0 faults" from validate means the scene loads: what components refuse as
// they start, and a damaged sound, are faults too. Each row is a data folder
// of its own with one scene in its build list.
TEST(Cli, ValidateFaultsWhatPlayingRefuses) {
    struct Case {
        const char* name;
        std::string scene;
        std::string sound;  // assets/sounds/Horn.wav when not empty
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"VehicleWithoutBody", R"({"objects": [{"name": "T", "components": [{"class": "VehicleController"}]}]})", "", 1,
         "scenes/Main.json: VehicleController on \"T\": needs a Rigidbody, switched on, on the same object"},
        {"NegativeColliderSize", R"({"objects": [{"name": "B", "components": [{"class": "BoxCollider", "size": [-1, 1, 1]}]}]})",
         "", 1, "scenes/Main.json: BoxCollider on \"B\": size must not be negative"},
        {"DamagedSound", R"({"objects": []})", "RIFF....WAVE", 1, "assets/sounds/Horn.wav: "},
        {"PlainScene", R"({"objects": [{"name": "A"}]})", "", 0, "1 scene files, 0 faults"},
    };
    for (const Case& c : cases) {
        TempProject data;
        data.Scenes({{"Main", c.scene}});
        if (!c.sound.empty()) data.Write("assets/sounds/Horn.wav", c.sound);
        Outcome outcome = RunFurrow("validate", "env FURROW_DATA_DIR='" + data.Dir().string() + "'");
        EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.name << "\n" << outcome.output;
    }
}

}  // namespace
}  // namespace furrow::testing
