// Scene files, prefabs, the scene list and the build settings as someone
// out to break the game would write them: each is a clear fault naming the
// file and where in it, never a crash, a hang or a read outside scenes/.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "TempProject.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// The text is built with loops, so depth can be 100000 without this helper running deep itself.
// Nested("[", "1", "]", 2) gives [[1]].
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// `depth` objects, each the only child of the one before.
std::string DeepChildren(int depth) {
    return "{\"objects\": [" + Nested("{\"name\": \"A\", \"children\": [", "{\"name\": \"A\"}", "]}", depth) + "]}";
}

// Prefab Fan0 holds two instances of Fan1, which holds two of Fan2, ...:
// 2^levels objects from a few lines.
void WriteFanOut(const TempProject& project, int levels) {
    // Each file names the next one twice, so the files grow by one per level while the instances
    // double. With 30 levels, 31 small files stand for 2^30, over a billion, leaves.
    for (int i = 0; i < levels; ++i) {
        std::string next = "prefabs/Fan" + std::to_string(i + 1) + ".json";
        project.Write("scenes/prefabs/Fan" + std::to_string(i) + ".json",
                      "{\"objects\": [{\"name\": \"F\", \"children\": [{\"name\": \"L\", \"prefab\": \"" + next +
                          "\"}, {\"name\": \"R\", \"prefab\": \"" + next + "\"}]}]}");
    }
    // The last file holds no prefab, which ends the chain. Without it the deepest level would be a
    // missing file rather than a pure fan-out.
    project.Write("scenes/prefabs/Fan" + std::to_string(levels) + ".json", R"({"objects": [{"name": "Leaf"}]})");
}

// The path goes in without escaping, so it must not hold quotes or backslashes.
std::string PrefabScene(const std::string& prefab) {
    return "{\"objects\": [{\"name\": \"A\", \"prefab\": \"" + prefab + "\"}]}";
}

struct HostileScene {
    const char* name;
    // Called inside the test rather than when the table is built, because the files and links it
    // makes need that test's own project folder.
    std::function<std::string(const TempProject&)> scene;  // writes what it needs, returns the scene text
    // Only the start is compared, so a row can leave out the tail of a message or a pointer too
    // long to spell out.
    std::string fault;                                     // the start of the first fault
};

void PrintTo(const HostileScene& c, std::ostream* out) { *out << c.name; }

// Wraps a fixed text for rows that need no extra files. The lambda keeps its own copy, so it stays
// valid for as long as the table does.
auto Text(std::string text) {
    return [text](const TempProject&) { return text; };
}

// The two number rows fail at different stages: 1e309 is beyond the largest double, about 1.8e308,
// while -1e300 is a good double but beyond a float's 3.4e38. The deep rows give only the start of
// the pointer, as the depth at which reading stops is not fixed here.
const HostileScene kHostileScenes[] = {
    {"NumberBeyondADouble", Text(R"({"objects": [{"name": "a", "position": [1e309, 0, 0]}]})"),
     "scenes/Test.json: /objects/0/position/0: number too large (beyond the range of a double)"},
    {"NumberBeyondAFloat", Text(R"({"objects": [{"name": "a", "position": [0, -1e300, 0]}]})"),
     "scenes/Test.json: /objects/0/position/1: number out of range for a float: -1e+300"},
    {"EngineClassOnAnObject",
     Text(R"({"objects": [{"name": "a", "components": [{"class": "Engine", "loggerEnabled": true}]}]})"),
     "scenes/Test.json: /objects/0/components/0/class: class \"Engine\" belongs to the engine"},
    {"DeepChildren", Text(DeepChildren(5000)), "scenes/Test.json: /objects/0/children/0/"},
    {"DeepWrongValue", Text("{\"objects\": [{\"name\": \"a\", \"position\": " + Nested("[", "1", "]", 100000) + "}]}"),
     "scenes/Test.json: /objects/0/position/0/0/"},
    {"DuplicateKey", Text(R"({"objects": [{"name": "a", "tag": "x", "tag": "y"}]})"),
     "scenes/Test.json: /objects/0/tag: key \"tag\" written twice in one object"},
    {"DuplicateKeyAtTheTop", Text(R"({"objects": [], "objects": []})"),
     "scenes/Test.json: /objects: key \"objects\" written twice"},
    {"NameWithASlash", Text(R"({"objects": [{"name": "a/b"}]})"),
     "scenes/Test.json: /objects/0/name: the name \"a/b\" holds one of / # $ %"},
    {"NameWithAHash", Text(R"({"objects": [{"name": "#1"}]})"), "scenes/Test.json: /objects/0/name: the name \"#1\""},
    {"NameWithADollar", Text(R"({"objects": [{"name": "$Engine"}]})"), "scenes/Test.json: /objects/0/name: the name"},
    {"NameWithAPercent", Text(R"({"objects": [{"name": "%Player[0]"}]})"), "scenes/Test.json: /objects/0/name: the name"},
    {"HugeGrid",
     [](const TempProject& project) {
         // The cell prefab is valid, so the size is the only thing wrong. The fault expected is
         // the grid's own, 1000000 against 250000, although the test also sets a limit of 5000
         // instances; the size must be refused before cells are made.
         project.Write("scenes/prefabs/Cell.json", R"({"objects": [{"name": "Cell"}]})");
         return std::string(R"({"objects": [{"name": "G", "grid": {"prefab": "prefabs/Cell.json", "rows": 1000, "columns": 1000}}]})");
     },
     "scenes/Test.json: /objects/0/grid: rows x columns is 1000000, more than the 250000 cells a grid may have"},
    {"PrefabFanOut",
     [](const TempProject& project) {
         // The expected text stops at "Fan" because the file in which the limit is crossed depends
         // on how the reader walks the tree.
         WriteFanOut(project, 30);
         return PrefabScene("prefabs/Fan0.json");
     },
     "scenes/prefabs/Fan"},
    {"AbsolutePrefab", Text(PrefabScene("/etc/hostname")),
     "scenes/Test.json: /objects/0/prefab: prefab \"/etc/hostname\" is an absolute path"},
    {"PrefabClimbingOut", Text(PrefabScene("../../../../etc/hostname")),
     "scenes/Test.json: /objects/0/prefab: prefab \"../../../../etc/hostname\" climbs out of its folder"},
    {"PrefabDevice",
     [](const TempProject& project) {
         // Reading /dev/zero would never end, so the type has to be checked before any reading.
         // The link also leads out of scenes/, but the fault expected is the one about the file
         // type.
         std::filesystem::create_symlink("/dev/zero", project.Dir() / "scenes" / "zero.json");
         return PrefabScene("zero.json");
     },
     "scenes/Test.json: /objects/0/prefab: prefab \"zero.json\" is not a regular file"},
    {"PrefabFifo",
     [](const TempProject& project) {
         // Opening a pipe for reading normally waits for a writer, and none comes here. A reader
         // that opened it before checking its type would hang the test.
         mkfifo((project.Dir() / "scenes" / "pipe.json").c_str(), 0600);
         return PrefabScene("pipe.json");
     },
     "scenes/Test.json: /objects/0/prefab: prefab \"pipe.json\" is not a regular file"},
    {"PrefabLinkOut",
     [](const TempProject& project) {
         // The target is a valid prefab inside the project but outside scenes/, so following the
         // link would load without complaint. Its object is named Secret so that the test can
         // search every fault for it.
         std::filesystem::path outside = project.Write("outside.json", R"({"objects": [{"name": "Secret"}]})");
         std::filesystem::create_symlink(outside, project.Dir() / "scenes" / "link.json");
         return PrefabScene("link.json");
     },
     "scenes/Test.json: /objects/0/prefab: prefab \"link.json\" leads out of its folder through a link"},
    {"PrefabFolder",
     [](const TempProject& project) {
         // The folder is made first so that the fault is about its type and not about a missing
         // file.
         std::filesystem::create_directories(project.Dir() / "scenes" / "prefabs");
         return PrefabScene("prefabs");
     },
     "scenes/Test.json: /objects/0/prefab: prefab \"prefabs\" is not a regular file"},
};

class HostileScenes : public ::testing::TestWithParam<HostileScene> {};

// Each row must yield no scene at all, not a partly built one, and its first fault must begin with
// the expected text. The size and content checks then cover every fault, not just the first.
TEST_P(HostileScenes, AreFaultsNamingFileAndPointer) {
    TempProject project;
    // Runs before the scene is read, since it also creates the prefabs, links and pipes that the
    // returned text refers to.
    std::string text = GetParam().scene(project);
    // A low instance limit, so the fan-out row stops soon; no other row comes near it.
    SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", text), project.Dir(), AssetCatalog{}, {},
                                           SceneLimits{.prefabInstances = 5000});
    EXPECT_EQ(result.scene, nullptr);
    // Fatal, because the next check takes element 0.
    ASSERT_FALSE(result.faults.empty());
    EXPECT_TRUE(result.faults[0].starts_with(GetParam().fault)) << result.faults[0];
    for (const auto& fault : result.faults) {
        // The pointer of a value at the depth limit is long; the value itself is never written out.
        EXPECT_LT(fault.size(), 1000u) << fault.substr(0, 200);
        EXPECT_EQ(fault.find("Secret"), std::string::npos) << "an outside file's contents are never shown: " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(SceneFile, HostileScenes, ::testing::ValuesIn(kHostileScenes), CaseName());

// The table row for the same fan-out checks only which file is named. This one checks the wording
// and that the number shown is the limit passed in, searching within the fault because its file
// and pointer may vary.
TEST(HostileScenes, FanOutStopsAtTheInstanceLimit) {
    TempProject project;
    WriteFanOut(project, 30);
    // A low limit, so the test stops soon; the rule is the same at any limit.
    SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", PrefabScene("prefabs/Fan0.json")),
                                           project.Dir(), AssetCatalog{}, {}, SceneLimits{.prefabInstances = 5000});
    ASSERT_FALSE(result.faults.empty());
    EXPECT_NE(result.faults[0].find("more than 5000 prefab instances in one scene"), std::string::npos) << result.faults[0];
}

// Here the pipe is the scene file itself, not a prefab named in one. Nothing has been parsed yet,
// so the fault carries the file name without a pointer, and it must be the only one.
TEST(HostileScenes, TheFileGivenIsReadOnlyWhenRegular) {
    TempProject project;
    std::filesystem::path pipe = project.Dir() / "scenes" / "pipe.json";
    mkfifo(pipe.c_str(), 0600);
    SceneLoadResult result = ReadSceneFile(pipe, project.Dir(), AssetCatalog{});
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_EQ(result.faults[0], "scenes/pipe.json: not a regular file");
}

struct HostileList {
    const char* name;
    // Returns the text of scenes/build.json, after creating whatever files that list names.
    std::function<std::string(const TempProject&)> list;
    std::string fault;
};

void PrintTo(const HostileList& c, std::ostream* out) { *out << c.name; }

// Scene names are listed without their extension and the faults show it added, "/etc/hostname"
// becoming "/etc/hostname.json". The top level is an array, so pointers begin with an index:
// /1/name is the second entry.
const HostileList kHostileLists[] = {
    {"AbsoluteScene", Text(R"([{"name": "/etc/hostname", "index": 0}])"),
     "scenes/build.json: /0/name: scene file \"/etc/hostname.json\" is an absolute path"},
    {"SceneClimbingOut", Text(R"([{"name": "Main", "index": 0}, {"name": "../../x", "index": 1}])"),
     "scenes/build.json: /1/name: scene file \"../../x.json\" climbs out of its folder"},
    {"SceneFifo",
     [](const TempProject& project) {
         // The file needs the .json ending because the list entry is just "Pipe".
         mkfifo((project.Dir() / "scenes" / "Pipe.json").c_str(), 0600);
         return std::string(R"([{"name": "Pipe", "index": 0}])");
     },
     "scenes/build.json: /0/name: scene file \"Pipe.json\" is not a regular file"},
    {"DuplicateKey", Text(R"([{"name": "Main", "name": "Other", "index": 0}])"),
     "scenes/build.json: /0/name: key \"name\" written twice"},
    {"NumberBeyondADouble", Text(R"([{"name": "Main", "index": 1e999}])"),
     "scenes/build.json: /0/index: number too large"},
    {"DeepList", Text(Nested("[", "", "]", 100000)), "scenes/build.json: /0/0/"},
};

class HostileLists : public ::testing::TestWithParam<HostileList> {};

// A list is accepted whole or not at all: even when only the second entry is bad, as in
// SceneClimbingOut, BuildList() must stay empty.
TEST_P(HostileLists, AreFaultsAndNoSceneIsListed) {
    TempProject project;
    project.Write("scenes/build.json", GetParam().list(project));
    Engine engine(EngineOptions{project.Dir(), {}, 1, true}, EngineSinks{{}, [](const std::string&) {}});
    EXPECT_FALSE(engine.Scenes().ReadBuildList());
    EXPECT_TRUE(engine.Scenes().BuildList().empty());
    ASSERT_FALSE(engine.Faults().empty());
    // The last fault is compared, so faults the engine may have recorded before ReadBuildList do
    // not matter.
    EXPECT_TRUE(engine.Faults().back().starts_with(GetParam().fault)) << engine.Faults().back();
}

INSTANTIATE_TEST_SUITE_P(SceneList, HostileLists, ::testing::ValuesIn(kHostileLists), CaseName());

struct HostileSetting {
    const char* name;
    std::string settings;
    std::string fault;
};

void PrintTo(const HostileSetting& c, std::ostream* out) { *out << c.name; }

// 1e300 passes as a double and fails only against the int range, so it tests the conversion and
// not the parser. LongWrongValue holds 100000 characters to show that a fault quotes just the
// beginning of a wrong value.
const HostileSetting kHostileSettings[] = {
    {"NumberBeyondADouble", R"({"adverts": {"interstitialSeconds": 1e309}})",
     "scenes/settings.json: /adverts/interstitialSeconds: number too large"},
    {"NumberBeyondAnInt", R"({"headlessDevice": {"systemMemoryMB": 1e300}})",
     "scenes/settings.json: /headlessDevice/systemMemoryMB: expected a number from -2147483647 to 2147483647, found 1e+300"},
    {"DuplicateKey", R"({"links": {}, "links": {}})", "scenes/settings.json: /links: key \"links\" written twice"},
    {"Deep", Nested("{\"a\": ", "1", "}", 100000), "scenes/settings.json: /a/a/"},
    {"LongWrongValue", "{\"headlessDevice\": {\"systemMemoryMB\": \"" + std::string(100000, 'x') + "\"}}",
     "scenes/settings.json: /headlessDevice/systemMemoryMB: expected a number, found \"xxx"},
};

class HostileSettings : public ::testing::TestWithParam<HostileSetting> {};

TEST_P(HostileSettings, AreReportedAndDefaultsApply) {
    TempProject project;
    // The settings file is written before the engine exists, so it is in place whenever the engine
    // reads it.
    project.Write("scenes/settings.json", GetParam().settings);
    Engine engine(EngineOptions{project.Dir(), {}, 1, true}, EngineSinks{{}, [](const std::string&) {}});
    BuildSettings& settings = engine.Module<BuildSettings>();
    // Both settings are asked for in every row. Whether the row spoils one of them or the whole
    // file, each must come back as the default passed in the call.
    EXPECT_EQ(settings.Number("/headlessDevice/systemMemoryMB", 4096), 4096);
    EXPECT_EQ(settings.Number("/adverts/interstitialSeconds", 2), 2);
    ASSERT_FALSE(engine.Faults().empty());
    // Faults are looked at after both lookups, so one recorded while loading and one recorded by
    // Number() are both seen.
    EXPECT_TRUE(engine.Faults()[0].starts_with(GetParam().fault)) << engine.Faults()[0];
    for (const auto& fault : engine.Faults()) EXPECT_LT(fault.size(), 400u);
}

INSTANTIATE_TEST_SUITE_P(BuildSettings, HostileSettings, ::testing::ValuesIn(kHostileSettings), CaseName());

}  // namespace
}  // namespace furrow::testing
