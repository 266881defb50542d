// A grid's cells are copies of one cell read from its prefab; these tests
// hold them to the objects that reading each cell as its own prefab instance
// gives, field by field, and to the faults a grid reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempProject.h"
#include "platform/audio/AssetLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Renderers.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A dial with references, lists, an event list and two properties whose
// setters depend on each other, so the order a file sets them in matters.
class Dial : public Component {
public:
    SceneObject* needle = nullptr;
    Dial* twin = nullptr;
    std::vector<SceneObject*> marks;
    std::vector<int32_t> steps;
    std::string label;
    Color tint;
    EventList onFull;

    float Limit() const { return limit_; }
    // Lowering the limit pulls the value down with it, but raising it does not bring a cut value
    // back. From the starting limit of 1, setting value 5 and then limit 10 leaves 1; limit 10 and
    // then value 5 leaves 5.
    void SetLimit(float limit) {
        limit_ = limit;
        value_ = std::min(value_, limit_);
    }
    float Value() const { return value_; }
    void SetValue(float value) { value_ = std::min(value, limit_); }
    // Show and Say do nothing; their signatures give event lists one operation that takes an
    // object and one that takes text.
    void Show(SceneObject*) {}
    void Say(std::string) {}

private:
    // Both setters keep value_ from exceeding limit_.
    float limit_ = 1;
    float value_ = 0;
};

const ClassRegistration<Dial> dialClass("GridStampDial", [](auto& c) {
    c.Field("needle", &Dial::needle);
    c.Field("twin", &Dial::twin);
    c.Field("marks", &Dial::marks);
    c.Field("steps", &Dial::steps);
    c.Field("label", &Dial::label);
    c.Field("tint", &Dial::tint);
    c.Field("onFull", &Dial::onFull);
    // `c` is a generic lambda's parameter, so its type is dependent and `template` is needed for
    // `<float>` to be read as a template argument. Going through the setters, not the members, is
    // what makes the order of the two properties count.
    c.template Property<float>("limit", [](Dial& d) { return d.Limit(); }, [](Dial& d, const float& v) { d.SetLimit(v); });
    c.template Property<float>("value", [](Dial& d) { return d.Value(); }, [](Dial& d, const float& v) { d.SetValue(v); });
    c.Operation("Show", &Dial::Show);
    c.Operation("Say", &Dial::Say);
});

// Hexadecimal floating point writes a number without rounding, so two neighbouring floats that
// print alike in short decimals still differ here, as do 0 and -0.
std::string Hex(double number) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", number);
    return text;
}

std::string ObjectText(const SceneObject* object) { return object ? object->Path() : "none"; }

// A value as text that tells any two different values apart: numbers
// exactly, references by the path of what they name.
std::string ValueText(const FieldType& type, const void* value) {
    // Kinds that hold references or further values are written out here. The others leave the
    // switch and are told by their numbers or, failing those, by their script text.
    switch (type.kind) {
        case FieldKind::Object: return ObjectText(*static_cast<SceneObject* const*>(value));
        case FieldKind::ComponentRef: {
            // The field holds a pointer to some derived class, so the type's own getRef turns it
            // into a Component pointer. Casting the raw field, as the Object case does, would
            // assume the two pointers are the same.
            const Component* component = type.getRef(value);
            if (!component) return "none";
            // The path alone would not do, because one object may carry several components of a
            // class. Gauge has two dials, which become "#0" and "#1" after its path.
            const auto& all = component->Object().Components();
            auto at = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == component; });
            return component->Object().Path() + "#" + std::to_string(at - all.begin());
        }
        case FieldKind::Array: {
            std::string text = "[";
            // Calls ValueText for the elements, so lists of references are compared by path too.
            // The const_cast is there because `at` takes a plain void*; the elements are just
            // read.
            for (size_t i = 0; i < type.size(value); ++i) {
                text += ValueText(*type.element, type.at(const_cast<void*>(value), i)) + ";";
            }
            return text + "]";
        }
        case FieldKind::EventList: {
            std::string text;
            for (const EventCall& call : static_cast<const EventList*>(value)->calls) {
                text += ObjectText(call.target) + " " + call.targetClass->name + "." + call.operation->name + "(";
                // The last branch takes whatever the others leave, such as the `false` given to
                // SetActive, and needs it to convert to double. A call without an argument adds
                // nothing between the brackets.
                std::visit(
                    [&](const auto& argument) {
                        using A = std::decay_t<decltype(argument)>;
                        if constexpr (std::is_same_v<A, SceneObject*>) text += ObjectText(argument);
                        else if constexpr (std::is_same_v<A, const AudioClip*>) text += argument ? "clip" : "no clip";
                        else if constexpr (std::is_same_v<A, std::string>) text += argument;
                        else if constexpr (std::is_same_v<A, std::monostate>) text += "";
                        else text += Hex(static_cast<double>(argument));
                    },
                    call.argument);
                text += ") ";
            }
            return text;
        }
        default: break;
    }
    std::vector<double> numbers = NumbersOf(type, value);
    if (numbers.empty()) return ScriptText(type, value);
    std::string text;
    for (double number : numbers) text += Hex(number) + " ";
    return text;
}

std::string PoseText(const Transform& pose) {
    std::ostringstream text;
    Vector3 p = pose.LocalPosition(), s = pose.LocalScale();
    Quaternion r = pose.LocalRotation();
    for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) text << Hex(v) << " ";
    return text.str();
}

// Compares two objects and then their children in step, depth first. The counts are asserted
// before anything is indexed by them. A failed assertion leaves this call alone, so the callers go
// on with the siblings and may report more.
void ExpectSameTree(const SceneObject& built, const SceneObject& expected) {
    SCOPED_TRACE(expected.Path());
    EXPECT_EQ(built.Path(), expected.Path());
    EXPECT_EQ(built.Tag(), expected.Tag());
    EXPECT_EQ(built.ActiveSelf(), expected.ActiveSelf());
    EXPECT_EQ(PoseText(built.GetTransform()), PoseText(expected.GetTransform()));
    ASSERT_EQ(built.Components().size(), expected.Components().size());
    for (size_t i = 0; i < expected.Components().size(); ++i) {
        Component& a = *built.Components()[i];
        Component& b = *expected.Components()[i];
        ASSERT_EQ(a.Class().name, b.Class().name);
        EXPECT_EQ(a.IsEnabled(), b.IsEnabled()) << b.Class().name;
        // Climbs from the component's class through its bases, so that fields registered on a base
        // class are compared as well.
        for (const ClassInfo* c = &b.Class(); c; c = c->Base()) {
            for (const FieldInfo& field : c->fields) {
                // Both components are already Component pointers when they turn into void*, so
                // reflection gets the same kind of address on each side.
                FieldValue va(static_cast<void*>(&a), field), vb(static_cast<void*>(&b), field);
                EXPECT_EQ(ValueText(*field.type, va.Get()), ValueText(*field.type, vb.Get()))
                    << b.Class().name << "." << field.name;
            }
        }
    }
    ASSERT_EQ(built.ChildCount(), expected.ChildCount());
    for (size_t i = 0; i < expected.ChildCount(); ++i) ExpectSameTree(built.Child(i), expected.Child(i));
}

void ExpectSameScene(const SceneLoadResult& built, const SceneLoadResult& expected) {
    // Faults are looked at before the scenes, because a result with faults may have no scene, and
    // the roots are read through that pointer.
    ASSERT_TRUE(built.faults.empty()) << built.faults.front();
    ASSERT_TRUE(expected.faults.empty()) << expected.faults.front();
    ASSERT_EQ(built.scene->roots.size(), expected.scene->roots.size());
    for (size_t i = 0; i < expected.scene->roots.size(); ++i) ExpectSameTree(*built.scene->roots[i], *expected.scene->roots[i]);
}

// The same field twice: as a grid, and as one prefab instance per cell, each
// named and placed as the grid names and places its cells.
struct FieldFiles {
    std::string grid, oneByOne;
};

// `prefabPosition` has to be the position written in the prefab. A single instance states its
// place outright, so the cell's offset is added to it here: Gauge at (0.25, 0.5, 0) with spacing
// (1.5, -0.7) puts row 1, column 3 at (4.75, 0.5, -0.7). The second spacing number runs along z.
FieldFiles Field(const std::string& prefab, const std::string& cellName, Vector3 prefabPosition, int rows, int columns,
                 Vector2 spacing) {
    std::string instances;
    // Rows are the outer loop, so the cell at row r and column c is child r * columns + c, the
    // order in which a grid must make its cells too.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Vector3 at = prefabPosition + Vector3{static_cast<float>(c) * spacing.x, 0, static_cast<float>(r) * spacing.y};
            std::ostringstream entry;
            // Nine significant digits bring a float back unchanged when it is read. The usual six
            // could lose its last bits, and PoseText would then show a difference that the grid
            // did not cause.
            entry.precision(9);
            entry << (instances.empty() ? "" : ", ") << "{\"prefab\": \"" << prefab << "\", \"name\": \"" << cellName << "_"
                  << r << "_" << c << "\", \"position\": [" << at.x << ", " << at.y << ", " << at.z << "]}";
            instances += entry.str();
        }
    }
    // This stream keeps the usual six digits, so a spacing should be a short decimal such as 1.5
    // or -0.7. Both texts put Field at the same place, since the cells' paths and poses hang under
    // it.
    std::ostringstream grid;
    grid << "{\"objects\": [{\"name\": \"Field\", \"position\": [3, 0, -2], \"grid\": {\"prefab\": \"" << prefab
         << "\", \"rows\": " << rows << ", \"columns\": " << columns << ", \"spacing\": [" << spacing.x << ", "
         << spacing.y << "]}}]}";
    return {grid.str(), "{\"objects\": [{\"name\": \"Field\", \"position\": [3, 0, -2], \"children\": [" + instances + "]}]}"};
}

// Writes two prefabs whose references run in many directions: to the object itself, down, up,
// across to a sibling and into a nested prefab. A copy that left one of them pointing at the
// source cell would show in the comparison.
void WriteDialPrefabs(const TempProject& project) {
    // The value of 0.5 lies below the starting limit of 1, so it survives without a limit being
    // given.
    project.Write("scenes/prefabs/Knob.json", R"({"objects": [{"name": "Knob", "position": [0, 1, 0],
        "components": [{"class": "GridStampDial", "value": 0.5, "needle": "Knob/Tip", "twin": "Knob"}],
        "children": [{"name": "Tip", "scale": [0.5, 0.5, 0.5]}]}]})");
    // The first dial names its value before its limit and the second the other way round, yet both
    // are to end at 5. The nested Knob is changed from outside: its marks lead out to Gauge/Face,
    // and an override gives its Tip a dial that points back to Gauge.
    project.Write("scenes/prefabs/Gauge.json", R"({"objects": [{"name": "Gauge", "tag": "Meter",
        "position": [0.25, 0.5, 0], "rotation": [10, 33, 0],
        "components": [
          {"class": "GridStampDial", "value": 5, "limit": 10, "label": "first value", "tint": [1, 0.5, 0.25, 0.75],
           "needle": "Gauge/Face/Needle", "twin": "Gauge/Face", "marks": ["Gauge", "Gauge/Face", "Gauge/Knob/Tip"],
           "steps": [3, 1, 4],
           "onFull": [{"target": "Gauge/Face", "call": "GridStampDial.Show", "arg": "Gauge/Knob"},
                      {"target": "Gauge/Face/Needle", "call": "SceneObject.SetActive", "arg": false},
                      {"target": "Gauge", "call": "GridStampDial.Say", "arg": "full"}]},
          {"class": "GridStampDial", "limit": 10, "value": 5, "enabled": false}],
        "children": [
          {"name": "Face", "active": false, "components": [{"class": "GridStampDial", "twin": "Gauge", "needle": "Gauge"}],
           "children": [{"name": "Needle", "tag": "Hand"}]},
          {"name": "Knob", "prefab": "prefabs/Knob.json", "position": [0, 2, 0],
           "components": [{"class": "GridStampDial", "label": "overridden", "marks": ["Gauge/Face"]}],
           "overrides": {"Tip": {"active": false, "components": [{"class": "GridStampDial", "needle": "Gauge"}]}}}]}]})");
}

// Each call writes scenes/Test.json anew and reads it before it returns, so two loads can be
// arguments of one call, in either order. The default catalog lasts just until the calling
// expression ends; being empty, it has no clip for a scene to hold on to.
SceneLoadResult Load(const TempProject& project, const std::string& text, const AssetCatalog& assets = AssetCatalog{}) {
    return ReadSceneFile(project.Write("scenes/Test.json", text), project.Dir(), assets);
}

TEST(GridStamp, CellsAreTheObjectsTheirPrefabGivesOneByOne) {
    TempProject project;
    WriteDialPrefabs(project);
    FieldFiles files = Field("prefabs/Gauge.json", "Gauge", {0.25f, 0.5f, 0}, 3, 4, {1.5f, -0.7f});
    SceneLoadResult grid = Load(project, files.grid);
    ExpectSameScene(grid, Load(project, files.oneByOne));

    // Each cell's references lead into that cell, not into the first one.
    SceneObject& cell = grid.scene->roots[0]->Child(7);
    ASSERT_EQ(cell.Name(), "Gauge_1_3");
    const Dial& dial = *cell.GetComponent<Dial>();
    // Compared by address, where ExpectSameScene goes by path. Child 0 of a cell is Face, whose
    // first child is Needle; child 1 is Knob, whose first child is Tip.
    EXPECT_EQ(dial.needle, &cell.Child(0).Child(0));
    EXPECT_EQ(dial.twin, cell.Child(0).GetComponent<Dial>());
    EXPECT_EQ(dial.onFull.calls.at(0).target, &cell.Child(0));
    EXPECT_EQ(std::get<SceneObject*>(dial.onFull.calls.at(0).argument), &cell.Child(1));
    EXPECT_EQ(dial.marks.at(2), &cell.Child(1).Child(0));
    // Gauge.json writes value 5 ahead of limit 10. Applied in that order, the value would have
    // been cut to 1, so 5 shows that the limit came first.
    EXPECT_EQ(dial.Value(), 5);
    EXPECT_EQ(cell.Components().at(1)->IsEnabled(), false);
}

TEST(GridStamp, GridsInsideAGridsPrefabAreCopiedWhole) {
    TempProject project;
    WriteDialPrefabs(project);
    project.Write("scenes/prefabs/Row.json", R"({"objects": [{"name": "Row", "position": [0, 0, 1],
        "components": [{"class": "GridStampDial", "label": "row"}],
        "grid": {"prefab": "prefabs/Gauge.json", "rows": 1, "columns": 3}}]})");
    // Four Rows of three Gauges, each Gauge with a Knob prefab inside: references have to be led
    // into the right copy two levels of grid down.
    FieldFiles files = Field("prefabs/Row.json", "Row", {0, 0, 1}, 2, 2, {4, 2});
    ExpectSameScene(Load(project, files.grid), Load(project, files.oneByOne));
}

// The cells share their texts (tags, materials, meshes) with the cell they
// were copied from, yet each changes on its own as the game works the field.
TEST(GridStamp, CellsOfAFieldChangeOneByOne) {
    const std::filesystem::path source = std::filesystem::path(FURROW_TEST_DIR).parent_path();
    TempProject project;
    // Copies the files directly in the folder; without the recursive option, the contents of
    // subfolders stay behind.
    std::filesystem::copy(source / "scenes" / "prefabs", project.Dir() / "scenes" / "prefabs");
    FieldFiles files = Field("prefabs/Plogh.json", "Plogh", {0, 0, 0}, 2, 2, {1, 1});
    SceneLoadResult grid = Load(project, files.grid);
    ASSERT_TRUE(grid.scene) << ::testing::PrintToString(grid.faults);
    SceneObject& worked = grid.scene->roots[0]->Child(0);
    SceneObject& left = grid.scene->roots[0]->Child(1);
    // The renderer sits on the cell's first child, not on the cell itself.
    auto looks = [](SceneObject& cell) { return cell.Child(0).GetComponent<MeshRenderer>(); };
    looks(worked)->material = "PloughedSoil";
    looks(worked)->mesh = "plane";
    looks(worked)->SetEnabled(false);
    worked.SetTag("Worked");

    // These are the values that Plogh.json gives a cell, so the neighbour must still look as it
    // did when it was loaded.
    EXPECT_EQ(looks(left)->material, "Stubble");
    EXPECT_TRUE(looks(left)->mesh.empty());
    EXPECT_TRUE(looks(left)->IsEnabled());
    EXPECT_EQ(left.Tag(), "Plogh");
    EXPECT_EQ(worked.Tag(), "Worked");
    // Read back as the scene files and scripts see them.
    const FieldInfo& material = *looks(worked)->Class().FindField("material");
    auto read = [&](SceneObject& cell) {
        // The cast to Component* comes before the one to void*, because once the type is gone
        // nothing can adjust the address to the base class any more.
        return material.Read<std::string>(static_cast<void*>(static_cast<Component*>(looks(cell))));
    };
    EXPECT_EQ(read(worked), "PloughedSoil");
    EXPECT_EQ(read(left), "Stubble");
}

struct PrefabCase {
    const char* name;
};

void PrintTo(const PrefabCase& c, std::ostream* out) { *out << c.name; }

class GamePrefabGrids : public ::testing::TestWithParam<PrefabCase> {};

// Every prefab the game ships, as a small grid, against the same cells read one by one.
TEST_P(GamePrefabGrids, MatchTheirCellsReadOneByOne) {
    // The engine is opened on the game's own folder so that its catalog holds the clips the
    // prefabs may name. The scene files are written to the temporary project instead, which leaves
    // the game's folder as it is.
    const std::filesystem::path source = std::filesystem::path(FURROW_TEST_DIR).parent_path();
    EngineOptions options;
    options.projectDir = source;
    Engine engine(options);
    LoadAssets(engine);
    TempProject project;
    std::filesystem::copy(source / "scenes" / "prefabs", project.Dir() / "scenes" / "prefabs");
    const std::string prefab = std::string("prefabs/") + GetParam().name + ".json";
    std::ifstream file(source / "scenes" / prefab);
    // Name and position come from the prefab's first object, because Field has to repeat both in
    // the single instances. A prefab without a position counts as standing at the origin.
    nlohmann::json root = nlohmann::json::parse(file)["objects"][0];
    std::vector<float> position = root.value("position", std::vector<float>{0, 0, 0});
    FieldFiles files = Field(prefab, root["name"].get<std::string>(), {position[0], position[1], position[2]}, 2, 3, {1, 2});
    ExpectSameScene(Load(project, files.grid, engine.Assets()), Load(project, files.oneByOne, engine.Assets()));
}

// Each name is both the file to load and the test's name. The list is kept by hand: a new prefab
// is not covered until it is added here.
const PrefabCase kGamePrefabs[] = {{"Fertilized"}, {"Harvester"}, {"Plain"},          {"Plogh"},    {"Seeding"},
                                   {"ShowroomTractor"}, {"SmallGrass"}, {"Tractor"}, {"Watered"}, {"WheatPatch"}};

INSTANTIATE_TEST_SUITE_P(SceneFile, GamePrefabGrids, ::testing::ValuesIn(kGamePrefabs), CaseName());

struct GridFaultCase {
    const char* name;
    const char* prefab;  // scenes/prefabs/Cell.json
    // The most prefab instances the scene may hold, cells and the prefabs inside them counted
    // together. A Cell with two Leaf prefabs counts three, so three cells make 9, the fourth makes
    // 10, and its first Leaf crosses a limit of 10.
    size_t prefabInstances;
    // The full list in order. Where the limit is crossed decides the file named: inside a cell it
    // is Cell.json, at the cell itself it is the grid in Test.json.
    std::vector<std::string> faults;
};

void PrintTo(const GridFaultCase& c, std::ostream* out) { *out << c.name; }

// Leaf.json is a prefab of one object, for cells that hold prefabs of their own.
const GridFaultCase kGridFaults[] = {
    {"BrokenPrefabIsReportedOnce",
     R"({"objects": [{"name": "Cell", "components": [{"class": "GridStampDial", "limit": "high", "needle": "Cell/Gone"}]}]})",
     300000,
     {"scenes/prefabs/Cell.json: /objects/0/components/0/limit: expected a number, found \"high\"",
      "scenes/prefabs/Cell.json: /objects/0/components/0/needle: dangling reference \"Cell/Gone\": \"Cell\" has no child \"Gone\""}},
    {"InstanceLimitCrossedInsideALaterCell",
     R"({"objects": [{"name": "Cell", "children": [{"name": "L", "prefab": "prefabs/Leaf.json"},
                                                   {"name": "R", "prefab": "prefabs/Leaf.json"}]}]})",
     10,
     {"scenes/prefabs/Cell.json: /objects/0/children/0/prefab: more than 10 prefab instances in one scene (prefabs fan out too far)"}},
    {"InstanceLimitCrossedByACellItself", R"({"objects": [{"name": "Cell"}]})", 4,
     {"scenes/Test.json: /objects/0/grid/prefab: more than 4 prefab instances in one scene (prefabs fan out too far)"}},
};

class GridFaults : public ::testing::TestWithParam<GridFaultCase> {};

// The grid has twelve cells, yet a broken prefab must give its two faults once and not twelve
// times. The object after the grid uses a prefab as well, so a crossed limit must not be reported
// again when the reader gets there.
TEST_P(GridFaults, AreThoseOfTheFirstCellThatHasThem) {
    TempProject project;
    project.Write("scenes/prefabs/Leaf.json", R"({"objects": [{"name": "Leaf"}]})");
    project.Write("scenes/prefabs/Cell.json", GetParam().prefab);
    SceneLoadResult result = ReadSceneFile(
        project.Write("scenes/Test.json",
                      R"({"objects": [{"name": "G", "grid": {"prefab": "prefabs/Cell.json", "rows": 3, "columns": 4}},
                                      {"name": "After", "prefab": "prefabs/Leaf.json"}]})"),
        project.Dir(), AssetCatalog{}, {}, SceneLimits{.prefabInstances = GetParam().prefabInstances});
    EXPECT_EQ(result.scene, nullptr);
    EXPECT_EQ(result.faults, GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(SceneFile, GridFaults, ::testing::ValuesIn(kGridFaults), CaseName());

}  // namespace
}  // namespace furrow::testing
