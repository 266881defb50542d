/*
 * Runs the game's command line through RunFurrow and checks the exit status and text it hands
 * back, and in some tests the files a run leaves behind. The tests build scripts, stores and data
 * folders in a TempProject and pass the paths as options or in FURROW_DATA_DIR. Paths stand in
 * single quotes because the command goes through a shell. In these tests status 0 means the run
 * did its work, 1 that a scenario, save or data file failed, and 2 that the command itself was
 * refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "../platform/TempProject.h"
#include "RunFurrow.h"

namespace furrow::testing {
namespace {

// Each row runs on a save directory of its own ("{saves}" in its arguments),
// after its own `before` command, so no row reads what another one wrote.
TEST(Cli, ExitStatusesAndMessages) {
    TempProject scripts;
    // The expectation stands on the script's second line, which is where the ":2:" in the expected
    // message comes from.
    std::string failing = scripts.Write("fail.scn", "set-int Coins 5\nexpect-int Coins 6\n").string();
    std::string passing = scripts.Write("pass.scn", "set-int Coins 5\nexpect-int Coins 5\n").string();
    std::string broken = scripts.Write("broken.json", R"({"objects": [{"name": "A", "active": 1}]})").string();
    struct Case {
        std::string arguments;
        int status;
        // Text to find somewhere in the output; an empty string demands that there is no output at
        // all.
        std::string output;
        std::string before = "";
    };
    // 4294967295 is the largest 32-bit unsigned value, so 4294967296 is the first seed past the
    // range. The two plain `save dump` rows differ only in `before`: the first finds the Coins its
    // scenario saved, the second a directory nothing was saved in.
    const Case cases[] = {
        {"play --headless {saves} --script '" + passing + "'", 0, "scenario passed"},
        {"play --headless {saves} --script '" + failing + "'", 1, failing + ":2: saved \"Coins\": expected 6, found 5"},
        {"play --headless {saves} --seconds 1", 0, "ran 1 s of game time"},
        {"play --headless --speed 3", 2, "--speed"},
        {"play --headless --seconds -1", 2, "--seconds"},
        {"play --headless --seconds 1e300", 2, "--seconds: expected a number of seconds"},
        {"play --headless --seconds nan", 2, "found 'nan'"},
        {"play --headless --seconds inf", 2, "found 'inf'"},
        {"play --headless --seed -1", 2, "--seed: expected a whole number from 0 to 4294967295"},
        {"play --headless --seed 4294967296", 2, "found '4294967296'"},
        {"play --headless --save-dir '' --seconds 1", 2, "--save-dir: an empty path names no save directory"},
        {"save dump --save-dir ''", 2, "--save-dir: an empty path"},
        {"play --headless --script /no/such/file.scn", 2, "/no/such/file.scn"},
        {"validate '" + broken + "'", 1, "/objects/0/active: expected true or false, found 1"},
        {"validate", 0, "0 faults"},
        {"save dump {saves}", 0, "Coins\tint\t5", "play --headless {saves} --script '" + passing + "'"},
        {"save dump {saves}", 0, ""},
        {"fly", 2, "fly"},
        {"play --help", 0, "--script"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so that each row gets a new save directory.
        TempProject saves;
        // Takes the arguments by value, since it edits them, and `saves` by reference, so `before`
        // and the row's own command get the same directory.
        auto withSaves = [&](std::string arguments) {
            // Replaces the first placeholder only; 7 is the length of "{saves}". Arguments without
            // one come back unchanged.
            if (size_t at = arguments.find("{saves}"); at != std::string::npos) {
                arguments.replace(at, 7, "--save-dir '" + saves.Dir().string() + "'");
            }
            return arguments;
        };
        // A failed `before` ends the whole test, as the row's result would then say nothing about
        // its own command.
        if (!c.before.empty()) {
            ASSERT_EQ(RunFurrow(withSaves(c.before)).status, 0) << c.before;
        }
        Outcome outcome = RunFurrow(withSaves(c.arguments));
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        // Searching for an empty string succeeds in any output, so a row that expects silence
        // needs an exact comparison.
        if (c.output.empty()) {
            EXPECT_EQ(outcome.output, "") << c.arguments;
        } else {
            EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.arguments << "\n" << outcome.output;
        }
    }
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    // With an error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        // Folders show up only through the regular files in them.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

// `save dump` only reads: a missing directory counts as an empty one and is not created, and a
// store it cannot read makes it fail but stays in place, byte for byte.
TEST(Cli, SaveDumpCreatesAndMovesNothing) {
    TempProject saves;
    const std::string missing = (saves.Dir() / "not-yet").string();
    Outcome outcome = RunFurrow("save dump --save-dir '" + missing + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "");
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string damaged = saves.Write("store.db", std::string(4096, '#')).string();
    // Taken after the damaged store is written and before the dump, so any difference later is the
    // dump's doing.
    const auto before = Snapshot(saves.Dir());
    outcome = RunFurrow("save dump --save-dir '" + saves.Dir().string() + "'");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("Save file '" + damaged + "' could not be read"), std::string::npos) << outcome.output;
    // Compared with == inside EXPECT_TRUE, so a failure prints this one sentence and not the full
    // bytes of both maps.
    EXPECT_TRUE(Snapshot(saves.Dir()) == before) << "save dump changed the save directory";
}

// Past a file-size limit the game keeps running and says why nothing is
// saved, and what was saved before stays readable.
TEST(Cli, FileSizeLimitIsAReportedWriteFailure) {
    TempProject project;
    // Coins gets a frame of its own, so it is saved before the large strings come near the limit.
    std::string script = "set-int Coins 40\nframes 1\n";
    // 40 strings of 4000 bytes make 160000 bytes, well past the limit of 102400.
    for (int i = 0; i < 40; ++i) script += "set-string Plot" + std::to_string(i) + " " + std::string(4000, 'w') + "\n";
    // The second frame makes the game try to save the strings. The expectation after it matches
    // what the script set, so the status of 1 below is not meant to come from there.
    script += "frames 1\nexpect-int Coins 40\n";
    const std::string file = project.Write("big.scn", script).string();
    const std::string saves = (project.Dir() / "saves").string();
    // 100 KB, in the shell's 512-byte blocks.
    Outcome outcome = RunFurrow("play --headless --save-dir '" + saves + "' --script '" + file + "'", "ulimit -f 200;");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    // 200 blocks of 512 bytes are the 102400 bytes named here.
    EXPECT_NE(outcome.output.find("files may not grow past 102400 bytes"), std::string::npos) << outcome.output;

    // Runs without the ulimit prefix, which held only for the first command's shell and the game
    // started from it.
    outcome = RunFurrow("save dump --save-dir '" + saves + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("Coins\tint\t40"), std::string::npos) << outcome.output;
}

TEST(Cli, MovedAsideStoreIsSaidOnceOnTheConsoleAndInTheTrace) {
    TempProject project;
    const std::string saves = (project.Dir() / "saves").string();
    // A single byte, so the store is reported as cut short.
    project.Write("saves/store.db", "S");
    const std::string trace = (project.Dir() / "run.trace").string();
    const Outcome outcome =
        RunFurrow("play --headless --seconds 0.1 --save-dir '" + saves + "' --trace '" + trace + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // Stops inside the parenthesis, so the same text matches on the console and in the trace
    // whatever follows it.
    const std::string said = "could not be read (the file is cut short";
    const size_t first = outcome.output.find(said);
    EXPECT_NE(first, std::string::npos) << outcome.output;
    // Looks for a second copy just past the first. If there was no first, npos + 1 wraps to 0 and
    // this check passes, leaving the one above to report the failure.
    EXPECT_EQ(outcome.output.find(said, first + 1), std::string::npos) << "said twice:\n" << outcome.output;
    std::ifstream in(trace);
    const std::string traced{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(traced.find("fault: Save file '" + saves + "/store.db' " + said), std::string::npos) << traced;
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
    // The scene of the DamagedSound row has no objects, so its fault can only come from the sound.
    // PlainScene shows that a clean folder is still counted, with status 0.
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
        // Given no path, validate checks the whole data folder, which the environment variable
        // points at this row's own.
        Outcome outcome = RunFurrow("validate", "env FURROW_DATA_DIR='" + data.Dir().string() + "'");
        EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.name << "\n" << outcome.output;
    }
}

// Two scenes built on one base: a fault written in the base is told for
// each scene read on it, at the base's file and pointer, and a reference of
// the base that only one of the scenes cannot give is told for that one.
TEST(Cli, ValidateNamesFaultsInABaseForEachSceneBuiltOnIt) {
    TempProject data;
    // The slot takes index 1, so Sky is /objects/2 in the messages below. The button's target,
    // Level/Goal, is not in the base: a scene built on it has to bring it.
    data.Write("scenes/prefabs/Stage.json", R"({"objects": [
      {"name": "Start", "components": [{"class": "Button",
        "onClick": [{"target": "Level/Goal", "call": "SceneObject.SetActive", "arg": true}]}]},
      {"slot": true},
      {"name": "Sky", "active": 1}]})");
    // One brings Level with its child Goal; Two brings Level alone, so the target dangles only
    // there.
    data.Scenes({{"One", R"({"base": "prefabs/Stage.json", "objects": [{"name": "Level", "children": [{"name": "Goal"}]}]})"},
                 {"Two", R"({"base": "prefabs/Stage.json", "objects": [{"name": "Level"}]})"}});
    Outcome outcome = RunFurrow("validate", "env FURROW_DATA_DIR='" + data.Dir().string() + "'");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    // The whole output is compared, so order and count matter too: one fault through One and two
    // through Two make 3, and the base is not counted as a scene file.
    EXPECT_EQ(outcome.output,
              "scenes/prefabs/Stage.json: /objects/2/active: expected true or false, found 1 (read as the base of scenes/One.json)\n"
              "scenes/prefabs/Stage.json: /objects/2/active: expected true or false, found 1 (read as the base of scenes/Two.json)\n"
              "scenes/prefabs/Stage.json: /objects/0/components/0/onClick/0/target: dangling reference \"Level/Goal\": "
              "\"Level\" has no child \"Goal\" (read as the base of scenes/Two.json)\n"
              "2 scene files, 3 faults\n");
}

// A headless run on data that validate faults fails as validate does, with
// the same lines, before it plays: by the clock or by a script. Each row is
// a data folder of its own, set up by its `make`.
TEST(Cli, HeadlessPlayFailsOnTheFaultsOfItsStart) {
    struct Case {
        const char* name;
        std::function<void(const TempProject&)> make;
        std::string fault;
    };
    // Opening a FIFO for reading waits until something writes to it, so a run that opened
    // settings.json without looking at its type would hang instead of failing.
    const Case cases[] = {
        {"DamagedSound", [](const TempProject& data) { data.Write("assets/sounds/Horn.wav", "RIFF....WAVE"); },
         "assets/sounds/Horn.wav: no format chunk"},
        {"SettingsAsAFifo", [](const TempProject& data) { mkfifo((data.Dir() / "scenes/settings.json").c_str(), 0644); },
         "scenes/settings.json: not a regular file"},
        {"SettingWithABadValue",
         [](const TempProject& data) { data.Write("scenes/settings.json", R"({"adverts": {"loadingSeconds": "soon"}})"); },
         "scenes/settings.json: /adverts/loadingSeconds: expected a number"},
    };
    for (const Case& c : cases) {
        TempProject data;
        // This scene has no fault, so what a run reports comes from the row's `make`.
        data.Scenes({{"Main", R"({"objects": [{"name": "A"}]})"}});
        // Has to follow Scenes: mkfifo creates no parent folders and needs scenes/ to be there.
        c.make(data);
        const std::string script = data.Write("pass.scn", "frames 1\n").string();
        const std::string environment = "env FURROW_DATA_DIR='" + data.Dir().string() + "'";
        const std::string saves = " --save-dir '" + (data.Dir() / "saves").string() + "'";
        // The first element is spelled as a std::string because a braced list in a range-for needs
        // one type throughout, and the other two are strings already.
        for (const std::string& run : {std::string("validate"), "play --headless --seconds 1" + saves,
                                       "play --headless --script '" + script + "'" + saves}) {
            const Outcome outcome = RunFurrow(run, environment);
            EXPECT_EQ(outcome.status, 1) << c.name << ": " << run << "\n" << outcome.output;
            EXPECT_NE(outcome.output.find(c.fault), std::string::npos) << c.name << ": " << run << "\n" << outcome.output;
            // A passing script ends with these words, so their absence shows that the script run
            // did not get to play through.
            EXPECT_EQ(outcome.output.find("scenario passed"), std::string::npos) << c.name << ": " << run;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
