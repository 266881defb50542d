/*
 * Checks that a scene's JSON becomes the objects, fields, references and event calls it describes,
 * and that a bad text gives no scene but faults with their place. Sample and Crane are registered
 * in the reflection table under the names the texts use, and Read stores a text as
 * scenes/Test.json and loads it. Tests of good scenes inspect the built objects, then go on to
 * invoke an event list or the table's own entries. Each test makes its own TempProject, so the
 * prefabs it needs must be written there before Read is called.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "TempProject.h"
#include "platform/core/EventList.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// A component with one field of every kind a scene can set.
class Sample : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    SceneObject* panel = nullptr;
    Sample* partner = nullptr;
    std::vector<SceneObject*> levels;
    std::vector<float> limits;
    EventList onDone;
    // This counter, lastName, total and picked are not registered as fields. A scene cannot set
    // them, so what they hold after an Invoke came through the operations.
    int pressed = 0;
    std::string lastName;
    int32_t total = 0;
    SceneObject* picked = nullptr;

    // The four operations take nothing, a string, an integer and an object, so one event list can
    // show each kind of argument arriving.
    void Press() { ++pressed; }
    void Name(std::string name) { lastName = std::move(name); }
    void Count(int32_t amount) { total += amount; }
    void Pick(SceneObject* object) { picked = object; }
};

// The order of these lines shows in fault messages: UnknownField expects "flag, count, speed," and
// UnknownOperation expects "Press, Name, Count, Pick". A line added or moved here can break those
// cases.
const ClassRegistration<Sample> sampleClass("Sample", [](auto& c) {
    c.Field("flag", &Sample::flag);
    c.Field("count", &Sample::count);
    c.Field("speed", &Sample::speed);
    c.Field("label", &Sample::label);
    c.Field("offset", &Sample::offset);
    c.Field("tint", &Sample::tint);
    c.Field("panel", &Sample::panel);
    c.Field("partner", &Sample::partner);
    c.Field("levels", &Sample::levels);
    c.Field("limits", &Sample::limits);
    c.Field("onDone", &Sample::onDone);
    c.Operation("Press", &Sample::Press);
    c.Operation("Name", &Sample::Name);
    c.Operation("Count", &Sample::Count);
    c.Operation("Pick", &Sample::Pick);
});

// A part a component owns, with a part of its own.
struct Winch {
    // Makes turns lie two members deep in a Winch, so that a registered path has to pass through a
    // part of a part.
    struct Drum {
        int32_t turns = 0;
    };
    Drum drum;
    std::string label;
    int pulls = 0;

    void Pull() { ++pulls; }
    void Name(std::string name) { label = std::move(name); }
};

// A component whose fields and operations are its parts' members, reached
// through an accessor or a data member.
class Crane : public Component {
public:
    // Two parts of one type, this one reached as a data member and main_ through Main(). A write
    // that goes to the wrong winch shows as a change in the other.
    Winch spare;
    // Returns a reference because writes through the table must land in main_ itself; a copy would
    // swallow them.
    Winch& Main() { return main_; }

private:
    Winch main_;
};

// The members after each name form a path followed from left to right, with accessors called and
// data members entered: "turns" leads to Main().drum.turns and "spareTurns" to spare.drum.turns.
// The last step decides the field's kind or the operation to call. Both the Winch operations are
// registered on different parts, Pull on the main one and Name on the spare.
const ClassRegistration<Crane> craneClass("Crane", [](auto& c) {
    c.Field("turns", &Crane::Main, &Winch::drum, &Winch::Drum::turns);
    c.Field("label", &Crane::Main, &Winch::label);
    c.Field("spareTurns", &Crane::spare, &Winch::drum, &Winch::Drum::turns);
    c.Operation("Pull", &Crane::Main, &Winch::Pull);
    c.Operation("Name", &Crane::spare, &Winch::Name);
});

// The file name is fixed because the expected faults spell out scenes/Test.json.
SceneLoadResult Read(const TempProject& project, const std::string& text) {
    return ReadSceneFile(project.Write("scenes/Test.json", text), project.Dir(), AssetCatalog{});
}

// Manager stands before Other in the file, yet names it as partner and as event target. Such
// references can be resolved only once the later objects exist, so the order of roots in a text
// must not matter.
TEST(SceneFile, BuildsObjectsFieldsReferencesAndEventLists) {
    TempProject project;
    SceneLoadResult result = Read(project, R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Panel", "active": false}]},
      {"name": "Manager", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"class": "Sample", "flag": true, "count": 7, "speed": 2.5, "label": "hi",
                       "offset": [1, 0, -1], "tint": [1, 0, 0], "panel": "Canvas/Panel", "partner": "Other",
                       "levels": ["Canvas", "Canvas/#0"], "limits": [1, 2],
                       "onDone": [{"target": "Other", "call": "Sample.Press"},
                                  {"target": "Other", "call": "Sample.Name", "arg": "done"},
                                  {"target": "Other", "call": "Sample.Count", "arg": -3},
                                  {"target": "Other", "call": "Sample.Pick", "arg": "Canvas/Panel"},
                                  {"target": "Canvas/Panel", "call": "SceneObject.SetActive", "arg": true}]}]},
      {"name": "Other", "components": [{"class": "Sample", "enabled": false}]}
    ]})");
    ASSERT_TRUE(result.faults.empty()) << result.faults.front();
    Scene& scene = *result.scene;
    SceneObject& manager = *scene.FindRoot("Manager");
    Sample& sample = *manager.GetComponent<Sample>();
    SceneObject& panel = scene.FindRoot("Canvas")->Child(0);
    Sample& other = *scene.FindRoot("Other")->GetComponent<Sample>();
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.count, 7);
    EXPECT_EQ(sample.speed, 2.5f);
    EXPECT_EQ(sample.label, "hi");
    EXPECT_EQ(sample.offset, (Vector3{1, 0, -1}));
    // The text gives three numbers for the colour; the fourth is filled in as 1.
    EXPECT_EQ(sample.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(sample.panel, &panel);
    EXPECT_EQ(sample.partner, &other);
    // "Canvas/#0" picks a child by its index, so here it means the same object as "Canvas/Panel".
    EXPECT_EQ(sample.levels, (std::vector<SceneObject*>{scene.FindRoot("Canvas"), &panel}));
    EXPECT_EQ(sample.limits, (std::vector<float>{1, 2}));
    EXPECT_EQ(manager.Tag(), "Player");
    // Rotations are given in degrees: 90 about y turns forward to +x. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(manager.GetTransform().Forward().x, 1, 1e-6);
    EXPECT_FALSE(other.IsEnabled());
    EXPECT_FALSE(panel.ActiveSelf());

    Engine engine;
    // The engine takes over the scene, while the references to its objects taken above stay in use
    // below. The handover must not relocate them.
    engine.Scenes().Activate(std::move(result.scene));
    sample.onDone.Invoke();
    // Other's Sample was loaded with enabled false, and its operations are still expected to run
    // when an event list calls them.
    EXPECT_EQ(other.pressed, 1);
    EXPECT_EQ(other.lastName, "done");
    EXPECT_EQ(other.total, -3);
    EXPECT_EQ(other.picked, &panel);
    // Panel was loaded inactive, so this holds only if the last entry of onDone ran. That entry
    // calls SetActive on the object itself, not on one of its components.
    EXPECT_TRUE(panel.ActiveInScene());
}

// The prefab refers to its own parts as "Patch/Marker", although its instances end up named Single
// or Patch_2_3. The path has to be resolved within each instance, under the prefab's own root
// name; the two partner checks show this for a single instance and for a grid cell.
TEST(SceneFile, PrefabsWithOverridesAndGrids) {
    TempProject project;
    project.Write("scenes/prefabs/Patch.json", R"({"objects": [{"name": "Patch", "tag": "Plogh",
        "components": [{"class": "Sample", "partner": "Patch/Marker"}],
        "children": [{"name": "Marker", "components": [{"class": "Sample", "count": 1}]}]}]})");
    SceneLoadResult result = Read(project, R"({"objects": [
      {"name": "Single", "prefab": "prefabs/Patch.json", "position": [5, 0, 0],
       "components": [{"class": "Sample", "count": 3}],
       "overrides": {"Marker": {"active": false, "components": [{"class": "Sample", "count": 9}]}}},
      {"name": "Field", "grid": {"prefab": "prefabs/Patch.json", "rows": 3, "columns": 4, "spacing": [1, 2]}}
    ]})");
    ASSERT_TRUE(result.faults.empty()) << result.faults.front();
    SceneObject& single = *result.scene->FindRoot("Single");
    // The scene gives Single no tag, so the prefab's value must come through.
    EXPECT_EQ(single.Tag(), "Plogh");
    EXPECT_EQ(single.GetComponent<Sample>()->count, 3);
    EXPECT_EQ(single.GetComponent<Sample>()->partner, single.Child(0).GetComponent<Sample>());
    // An override is keyed by the child's path below the instance, without the instance's name:
    // "Marker" finds the child, and its count goes from the prefab's 1 to 9.
    EXPECT_EQ(single.Child(0).GetComponent<Sample>()->count, 9);
    EXPECT_FALSE(single.Child(0).ActiveSelf());
    // Both the prefab and the scene list a Sample on this object. The scene's values are laid over
    // the prefab's component, which keeps its partner, instead of adding a second one.
    EXPECT_EQ(single.Components().size(), 1u);
    SceneObject& field = *result.scene->FindRoot("Field");
    ASSERT_EQ(field.ChildCount(), 12u);
    // Cells are filled row by row: with 4 columns, child 11 is in row 11 / 4 = 2 and column 11 % 4
    // = 3, hence Patch_2_3.
    SceneObject& last = field.Child(11);
    EXPECT_EQ(last.Name(), "Patch_2_3");
    // The first spacing is applied along x by column and the second along z by row: 3 x 1 = 3 and
    // 2 x 2 = 4.
    EXPECT_EQ(last.GetTransform().LocalPosition(), (Vector3{3, 0, 4}));
    EXPECT_EQ(last.GetComponent<Sample>()->partner, last.Child(0).GetComponent<Sample>());
}

// Sets the parts' fields first from a scene and then through the table's entries, checking after
// each step that the right winch changed and the other did not.
TEST(SceneFile, FieldsAndOperationsOfAPartGoThroughTheTable) {
    TempProject project;
    SceneLoadResult result = Read(project, R"({"objects": [
      {"name": "Crane", "components": [{"class": "Crane", "turns": 3, "label": "hoist", "spareTurns": 5}]}]})");
    ASSERT_TRUE(result.faults.empty()) << result.faults.front();
    Crane& crane = *result.scene->FindRoot("Crane")->GetComponent<Crane>();
    EXPECT_EQ(crane.Main().drum.turns, 3);
    EXPECT_EQ(crane.Main().label, "hoist");
    EXPECT_EQ(crane.spare.drum.turns, 5);

    // The entries are handed a Component pointer, so they have to find their way from the base
    // class to the Crane and on to its part.
    Component* instance = &crane;
    const ClassInfo& info = ClassOf<Crane>();
    // The result is dereferenced at once, so the name must be one of those registered for Crane.
    const FieldInfo& turns = *info.FindField("turns");
    EXPECT_EQ(turns.type->kind, FieldKind::Int);
    turns.Write<int32_t>(instance, 8);
    EXPECT_EQ(crane.Main().drum.turns, 8);
    EXPECT_EQ(crane.spare.drum.turns, 5);
    // Changed directly, past the table: Read must fetch the member's present value, not the 8
    // written before.
    crane.Main().drum.turns = 9;
    EXPECT_EQ(turns.Read<int32_t>(instance), 9);
    EXPECT_EQ(info.FindField("label")->type->kind, FieldKind::String);

    const OperationInfo& pull = *info.FindOperation("Pull");
    EXPECT_EQ(pull.argument, ArgumentKind::None);
    // An operation that takes no argument is still passed an empty one.
    pull.invoke(instance, {});
    EXPECT_EQ(crane.Main().pulls, 1);
    const OperationInfo& name = *info.FindOperation("Name");
    EXPECT_EQ(name.argument, ArgumentKind::String);
    name.invoke(instance, std::string("reserve"));
    EXPECT_EQ(crane.spare.label, "reserve");
    // Name is registered on the spare winch, so the main one must keep the label the scene gave
    // it.
    EXPECT_EQ(crane.Main().label, "hoist");
}

// The last member is only the start of the expected message, so a case can stop partway through a
// long list of known names.
struct FaultCase {
    const char* name;
    const char* scene;
    const char* fault;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const FaultCase kFaults[] = {
    {"Syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "scenes/Test.json:2:16: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"NotASceneDocument", R"([1, 2])", "scenes/Test.json: /: expected an object with an \"objects\" array"},
    {"UnknownClass", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
     "scenes/Test.json: /objects/0/components/0/class: unknown component class \"Nope\""},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"class": "Sample", "sped": 1}]}]})",
     "scenes/Test.json: /objects/0/components/0/sped: unknown field \"sped\" of class Sample (known: flag, count, speed,"},
    {"WrongKind", R"({"objects": [{"name": "A", "components": [{"class": "Sample", "count": "seven"}]}]})",
     "scenes/Test.json: /objects/0/components/0/count: expected an integer, found \"seven\""},
    {"FractionForInteger", R"({"objects": [{"name": "A", "components": [{"class": "Sample", "count": 1.5}]}]})",
     "scenes/Test.json: /objects/0/components/0/count: expected an integer, found 1.5"},
    {"WrongArrayElement", R"({"objects": [{"name": "A", "components": [{"class": "Sample", "limits": [1, true]}]}]})",
     "scenes/Test.json: /objects/0/components/0/limits/1: expected a number, found true"},
    {"DanglingObject", R"({"objects": [{"name": "A", "components": [{"class": "Sample", "panel": "A/Gone"}]}]})",
     "scenes/Test.json: /objects/0/components/0/panel: dangling reference \"A/Gone\": \"A\" has no child \"Gone\""},
    {"ReferenceToMissingComponent",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "partner": "B"}]}, {"name": "B"}]})",
     "scenes/Test.json: /objects/0/components/0/partner: object \"B\" has no Sample"},
    {"PartFieldOfWrongKind", R"({"objects": [{"name": "A", "components": [{"class": "Crane", "turns": "three"}]}]})",
     "scenes/Test.json: /objects/0/components/0/turns: expected an integer, found \"three\""},
    {"UnknownPartField", R"({"objects": [{"name": "A", "components": [{"class": "Crane", "turn": 1}]}]})",
     "scenes/Test.json: /objects/0/components/0/turn: unknown field \"turn\" of class Crane "
     "(known: turns, label, spareTurns"},
    {"PartOperationArgumentOfWrongKind",
     R"({"objects": [{"name": "A", "components": [{"class": "Crane"},
         {"class": "Sample", "onDone": [{"target": "A", "call": "Crane.Name", "arg": 3}]}]}]})",
     "scenes/Test.json: /objects/0/components/1/onDone/0/arg: Crane.Name takes a string, found 3"},
    {"DuplicatePath", R"({"objects": [{"name": "A", "children": [{"name": "X"}, {"name": "X"}]}]})",
     "scenes/Test.json: /objects/0/children/1: duplicate path \"A/X\" (also at /objects/0/children/0): sibling names must differ"},
    {"UnknownOperation",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Jump"}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/call: class Sample has no operation \"Jump\" (known: Press, Name, Count, Pick)"},
    {"OperationArgumentOfWrongKind",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Name", "arg": 3}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/arg: Sample.Name takes a string, found 3"},
    {"OperationArgumentMissing",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Count"}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/arg: Sample.Count takes an integer, and none was given"},
    {"OperationTakesNoArgument",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Press", "arg": 1}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/arg: Sample.Press takes no argument, found 1"},
    {"OperationIntegerArgumentOutOfRange",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Count", "arg": 3000000000}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/arg: integer out of range: 3000000000"},
    {"OperationObjectArgumentDangling",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "A", "call": "Sample.Pick", "arg": "A/Gone"}]}]}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/arg: dangling reference \"A/Gone\": \"A\" has no child \"Gone\""},
    {"EventTargetWithoutTheClass",
     R"({"objects": [{"name": "A", "components": [{"class": "Sample", "onDone": [{"target": "B", "call": "Sample.Press"}]}]}, {"name": "B"}]})",
     "scenes/Test.json: /objects/0/components/0/onDone/0/target: object \"B\" has no Sample"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})",
     "scenes/Test.json: /objects/0/colour: unknown key (expected one of: name, tag, active,"},
    {"MissingPrefab", R"({"objects": [{"name": "A", "prefab": "prefabs/None.json"}]})",
     "scenes/prefabs/None.json: cannot be read (missing or not readable)"},
    {"BadVector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "scenes/Test.json: /objects/0/position: expected a 3D vector [x, y, z], found [1,2]"},
};

class SceneFileFaults : public ::testing::TestWithParam<FaultCase> {};

// Loads each text alone in a project without prefabs, which is also what makes MissingPrefab's
// file missing.
TEST_P(SceneFileFaults, AreReportedWithFilePointerAndExpectation) {
    TempProject project;
    SceneLoadResult result = Read(project, GetParam().scene);
    EXPECT_EQ(result.scene, nullptr);
    ASSERT_FALSE(result.faults.empty());
    // Cuts the fault to the length of the expected start before comparing. A fault shorter than
    // that is left whole by substr and simply fails to match.
    EXPECT_EQ(result.faults[0].substr(0, std::string(GetParam().fault).size()), GetParam().fault) << result.faults[0];
}

INSTANTIATE_TEST_SUITE_P(Engine, SceneFileFaults, ::testing::ValuesIn(kFaults),
                         CaseName());

// The three faults are count and speed on A and the unknown class on B, so loading must carry on
// past a bad field to the next one and past a faulty object to the next.
TEST(SceneFile, EveryFaultIsReportedNotJustTheFirst) {
    TempProject project;
    SceneLoadResult result = Read(project, R"({"objects": [
      {"name": "A", "components": [{"class": "Sample", "count": "x", "speed": "y"}]},
      {"name": "B", "components": [{"class": "Nope"}]}]})");
    EXPECT_EQ(result.faults.size(), 3u);
}

}  // namespace
}  // namespace furrow::testing
