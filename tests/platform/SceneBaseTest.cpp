/*
 * Loads scenes that name a base, a second file whose objects surround the scene's own, and checks
 * both the built scene and the faults told when the two files do not fit. Read writes both files
 * into a project and loads the scene from there. The shared texts kBase and kLevel refer to each
 * other by path, so a clean load shows references resolving in both directions. The fault cases
 * reuse these texts or replace one side, and compare the complete fault list.
 */
#include <gtest/gtest.h>

#include "../CaseName.h"
#include "TempProject.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"

namespace furrow::testing {
namespace {

// Holds three sorts of reference that may cross between the files: to an object, to another
// component and, through the event list, to an operation.
class BaseProbe : public Component {
public:
    SceneObject* target = nullptr;
    BaseProbe* partner = nullptr;
    EventList onDone;
    int pressed = 0;

    void Press() { ++pressed; }
};

// These names are the keys and the "BaseProbe.Press" used in the JSON texts, so the two must
// change together. The counter pressed is not registered: no scene can set it, and it rises only
// through Press.
const ClassRegistration<BaseProbe> baseProbeClass("BaseProbe", [](auto& c) {
    c.Field("target", &BaseProbe::target);
    c.Field("partner", &BaseProbe::partner);
    c.Field("onDone", &BaseProbe::onDone);
    c.Operation("Press", &BaseProbe::Press);
});

// A base whose objects point into the scene built on it, and the other way.
const char* const kBase = R"({"objects": [
  {"name": "Manager", "components": [{"class": "BaseProbe", "target": "Level/Goal",
                                      "onDone": [{"target": "Level", "call": "BaseProbe.Press"}]}]},
  {"slot": true},
  {"name": "Canvas", "children": [{"name": "Panel"}]}
]})";

// Pastes the text in as it stands, so it may hold several objects separated by commas;
// RootNamedInBothFiles appends a second root to kLevel that way. The base is named relative to
// scenes/, which is where Read writes it.
std::string SceneOnBase(const std::string& level) {
    return R"({"base": "prefabs/Stage.json", "objects": [)" + level + "]}";
}

// Refers to the roots Canvas and Manager of kBase, while its child Goal is what Manager's
// "Level/Goal" looks for. Neither text resolves alone.
const std::string kLevel = R"({"name": "Level", "components": [{"class": "BaseProbe", "target": "Canvas/Panel", "partner": "Manager"}],
   "children": [{"name": "Goal"}]})";

// Writes the base before the scene, since loading starts as soon as the scene's path is returned.
// The base is written even when the scene names another base or none, as in MissingBase and
// SlotInAScene.
SceneLoadResult Read(const TempProject& project, const std::string& base, const std::string& scene) {
    project.Write("scenes/prefabs/Stage.json", base);
    return ReadSceneFile(project.Write("scenes/Test.json", scene), project.Dir(), AssetCatalog{});
}

// Two scenes on one base, each with a level of its own: each gets the
// base's objects around its own, in the base's order, and references cross
// between the two files as within one.
TEST(SceneBase, PlacesTheSceneObjectsInTheSlotAndResolvesPathsAcrossBoth) {
    TempProject project;
    // The second level puts Gate ahead of Goal, so "Level/Goal" is child 0 in one scene and child
    // 1 in the other. A target worked out for the first scene and reused would be wrong for the
    // second.
    const std::string levels[] = {kLevel, R"({"name": "Level", "components": [{"class": "BaseProbe", "target": "Canvas/Panel", "partner": "Manager"}],
       "children": [{"name": "Gate"}, {"name": "Goal"}]})"};
    for (const std::string& level : levels) {
        SceneLoadResult result = Read(project, kBase, SceneOnBase(level));
        // Stops before the scene pointer is used, as a load with faults leaves it null. The
        // message is built only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(result.faults.empty()) << result.faults.front();
        Scene& scene = *result.scene;
        ASSERT_EQ(scene.roots.size(), 3u);
        EXPECT_EQ(scene.roots[0]->Name(), "Manager");
        EXPECT_EQ(scene.roots[1]->Name(), "Level");
        EXPECT_EQ(scene.roots[2]->Name(), "Canvas");
        // Both references are still used after result.scene is moved into the engine, so the
        // handover must leave the components where they are.
        BaseProbe& manager = *scene.roots[0]->GetComponent<BaseProbe>();
        BaseProbe& own = *scene.roots[1]->GetComponent<BaseProbe>();
        EXPECT_EQ(manager.target, scene.roots[1]->FindChild("Goal"));
        EXPECT_EQ(own.target, &scene.roots[2]->Child(0));
        EXPECT_EQ(own.partner, &manager);
        Engine engine;
        engine.Scenes().Activate(std::move(result.scene));
        // The call is written in the base and its target in the scene: one Invoke must take
        // own.pressed from 0 to 1.
        manager.onDone.Invoke();
        EXPECT_EQ(own.pressed, 1);
    }
}

// The texts are std::string so that cases can be joined from shared pieces. The list in faults is
// exact: full messages, in order, with nothing left over.
struct BaseFaultCase {
    const char* name;
    std::string base;
    std::string scene;
    std::vector<std::string> faults;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BaseFaultCase.
void PrintTo(const BaseFaultCase& c, std::ostream* out) { *out << c.name; }

// Built at run time from kLevel, and used by kBaseFaults. Within one file such objects are
// initialized in order of definition, so it has to stay between the two.
const std::string kSceneOnBase = SceneOnBase(kLevel);
// Ends each expected fault that lies inside Stage.json, telling which scene was being loaded.
// Faults in the scene's own file go without it.
const std::string kFromBase = " (read as the base of scenes/Test.json)";

// Pointers count within the file that holds the text, not within the merged scene. In
// BadValueInBase, Canvas is /objects/2 because the slot counts as an element; in
// SceneReferenceTheBaseLacks, Level is /objects/0 of its file although it would be built as the
// second root. Faults among a component's fields are expected in alphabetical order of key:
// partner before target, though kLevel writes target first.
const BaseFaultCase kBaseFaults[] = {
    {"BaseReferenceTheSceneLacks", kBase, SceneOnBase(R"({"name": "Level", "components": [{"class": "BaseProbe"}]})"),
     {"scenes/prefabs/Stage.json: /objects/0/components/0/target: dangling reference \"Level/Goal\": \"Level\" has no "
      "child \"Goal\"" + kFromBase}},
    {"BaseEventTargetMissing", kBase, SceneOnBase(R"({"name": "Stage", "children": [{"name": "Goal"}]})"),
     {"scenes/prefabs/Stage.json: /objects/0/components/0/onDone/0/target: dangling reference \"Level\": no root "
      "object \"Level\"" + kFromBase,
      "scenes/prefabs/Stage.json: /objects/0/components/0/target: dangling reference \"Level/Goal\": no root object "
      "\"Level\"" + kFromBase}},
    {"BadValueInBase", R"({"objects": [{"name": "Manager", "components": [{"class": "BaseProbe"}]}, {"slot": true},
                          {"name": "Canvas", "active": 1,
                          "children": [{"name": "Panel"}]}]})",
     kSceneOnBase, {"scenes/prefabs/Stage.json: /objects/2/active: expected true or false, found 1" + kFromBase}},
    {"SceneReferenceTheBaseLacks", R"({"objects": [{"name": "Manager"}, {"slot": true}, {"name": "Canvas"}]})",
     kSceneOnBase,
     {"scenes/Test.json: /objects/0/components/0/partner: object \"Manager\" has no BaseProbe",
      "scenes/Test.json: /objects/0/components/0/target: dangling reference \"Canvas/Panel\": \"Canvas\" has no child \"Panel\""}},
    {"MissingBase", kBase, R"({"base": "prefabs/None.json", "objects": []})",
     {"scenes/prefabs/None.json: cannot be read (missing or not readable)",
      "scenes/Test.json: /base: base \"prefabs/None.json\" could not be read"}},
    {"BaseOutOfScenes", kBase, R"({"base": "../Stage.json", "objects": []})",
     {"scenes/Test.json: /base: base \"../Stage.json\" climbs out of its folder with \"..\" (a base is a file under scenes/)"}},
    {"BaseNotAName", kBase, R"({"base": 3, "objects": []})",
     {"scenes/Test.json: /base: expected the file name of a base, found 3"}},
    {"BaseWithoutSlot", R"({"objects": [{"name": "Manager"}, {"name": "Canvas", "children": [{"name": "Panel"}]}]})",
     R"({"base": "prefabs/Stage.json", "objects": [{"name": "Level"}]})",
     {"scenes/prefabs/Stage.json: /objects: no {\"slot\": true} to place the objects of the scene built on this base" +
      kFromBase}},
    {"TwoSlots", R"({"objects": [{"slot": true}, {"name": "Manager"}, {"slot": true}]})",
     R"({"base": "prefabs/Stage.json", "objects": [{"name": "Level"}]})",
     {"scenes/prefabs/Stage.json: /objects/2: a second slot (the first is /objects/0): a base places the objects of a "
      "scene once" + kFromBase}},
    {"SlotWithMore", R"({"objects": [{"slot": true, "name": "Here"}]})", R"({"base": "prefabs/Stage.json", "objects": []})",
     {"scenes/prefabs/Stage.json: /objects/0: expected {\"slot\": true} alone, found {\"name\":\"Here\",\"slot\":true}" +
      kFromBase}},
    {"SlotInAScene", kBase, R"({"objects": [{"name": "Level"}, {"slot": true}]})",
     {"scenes/Test.json: /objects/1: a slot belongs in a base, to place the objects of the scenes built on it"}},
    {"BaseOnABase", R"({"base": "prefabs/Other.json", "objects": [{"slot": true}]})",
     R"({"base": "prefabs/Stage.json", "objects": []})",
     {"scenes/prefabs/Stage.json: /base: unknown key (expected only \"objects\")" + kFromBase}},
    {"UnknownSceneKey", kBase, R"({"objects": [], "bsae": "prefabs/Stage.json"})",
     {"scenes/Test.json: /bsae: unknown key (expected one of: objects, base)"}},
    {"RootNamedInBothFiles", kBase,
     SceneOnBase(kLevel + R"(, {"name": "Canvas", "children": [{"name": "Panel"}]})"),
     {"scenes/prefabs/Stage.json: /objects/2: duplicate path \"Canvas\" (also at /objects/1 of scenes/Test.json): "
      "sibling names must differ" + kFromBase}},
};

class SceneBaseFaults : public ::testing::TestWithParam<BaseFaultCase> {};

// Comparing whole lists makes an extra, missing or reordered fault fail the case. The null scene
// shows that a load with faults hands over nothing half built.
TEST_P(SceneBaseFaults, NameTheFileAndPointerWhereEachIsWritten) {
    TempProject project;
    SceneLoadResult result = Read(project, GetParam().base, GetParam().scene);
    EXPECT_EQ(result.scene, nullptr);
    EXPECT_EQ(result.faults, GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(Engine, SceneBaseFaults, ::testing::ValuesIn(kBaseFaults), CaseName());

}  // namespace
}  // namespace furrow::testing
