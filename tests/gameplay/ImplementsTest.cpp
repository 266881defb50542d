/*
 * Checks the implement table from two sides. The parameterised test loads a real driving scene and
 * looks up the object behind each row, either through the row's member pointer into an implement
 * set or by name under the harvester, then hands it to one shared check of colliders, child
 * indices and animator states. It also gathers the patch tags under each cultivation level and
 * asks for a single row that works them all. The remaining tests need no scene: they compare the
 * table with the known patch kinds and feed the table's checker rows that are wrong on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/setup/GameSetup.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Equipments.h"
#include "gameplay/Implements.h"
#include "mechanics/Fields.h"
#include "mechanics/PatchKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow::testing {
namespace {

// What a row says its object carries, as found on that object.
void ExpectCarries(const Implement& implement, const SceneObject& object, const std::string& where) {
    const std::string row = where + ": " + std::string(implement.name);
    // A row that works no patch kinds needs no working volume, so the collider and Fields are
    // asked for only when the list has entries.
    if (!implement.works.empty()) {
        const auto* box = object.GetComponent<BoxCollider>();
        EXPECT_TRUE(box && box->IsTrigger()) << row << " has no trigger BoxCollider as its working volume";
        EXPECT_TRUE(object.GetComponent<Fields>()) << row << " has no Fields on its working volume";
    }
    // Both switch lists address children by index, so an index equal to the child count is already
    // out of range: with 7 children the highest valid one is 6.
    for (const auto* switches : {&implement.lowering.effects, &implement.startWork}) {
        for (ChildSwitch change : *switches) EXPECT_LT(change.child, object.ChildCount()) << row;
    }
    // An empty state name means the row has no animation for that direction; a row with both empty
    // needs no Animator at all.
    for (std::string_view state : {implement.lowering.down, implement.lowering.up}) {
        if (state.empty()) continue;
        const auto* animator = object.GetComponent<Animator>();
        EXPECT_TRUE(animator && animator->HasState(state)) << row << " has no state " << state;
    }
}

// The patch kinds under a level, by tag.
std::set<std::string> KindsIn(SceneObject& level) {
    std::set<std::string> kinds;
    // Objects whose tag is no patch kind are passed over, and the set keeps one entry per tag
    // however many patches carry it.
    level.ForEachInTree([&kinds](SceneObject& object) {
        if (FindPatchKind(object.Tag())) kinds.insert(object.Tag());
    });
    return kinds;
}

class ImplementRows : public ::testing::TestWithParam<std::string> {};

// Each row against a real driving scene: every tractor's implement set
// holds its part, laid out as the row says, and the harvester carries its
// own; and each cultivation level's patches are one implement's work.
TEST_P(ImplementRows, EveryRowIsCompleteAndMatchesTheDrivingScene) {
    EngineOptions options;
    options.projectDir = FURROW_SOURCE_DIR;
    Engine engine(options);
    PrepareGame(engine);
    SceneLoadResult result =
        ReadSceneFile(std::string(FURROW_SOURCE_DIR) + "/scenes/" + GetParam(), FURROW_SOURCE_DIR, engine.Assets());
    // Fatal, because the loops below dereference the scene; the first fault, if there is one,
    // becomes the message.
    ASSERT_TRUE(result.scene) << (result.faults.empty() ? "" : result.faults[0]);

    std::vector<Equipments*> sets;
    ActivityManager* manager = nullptr;
    for (const auto& root : result.scene->roots) {
        root->GetComponentsInChildren(sets, true);
        if (!manager) manager = root->GetComponent<ActivityManager>();
    }
    ASSERT_FALSE(sets.empty());
    ASSERT_TRUE(manager && manager->Rig().harvester);
    SceneObject& harvester = manager->Rig().harvester->Object();

    for (const Implement& implement : AllImplements()) {
        // A row without a part has no member to follow in the tractors' sets, so its object is
        // looked up under the harvester by the row's own name.
        if (!implement.part) {
            SceneObject* own = harvester.FindChild(implement.name);
            ASSERT_TRUE(own) << "the harvester has no " << implement.name;
            ExpectCarries(implement, *own, "Harvester");
            continue;
        }
        for (Equipments* set : sets) {
            // The part is a pointer to a member of Equipments, so the same row picks the matching
            // object out of each tractor's set.
            SceneObject* object = set->*implement.part;
            ASSERT_TRUE(object) << set->Object().Path() << " has no " << implement.name;
            ExpectCarries(implement, *object, set->Object().Path());
        }
        // Each part a row takes off must itself have a row, since ImplementFor is expected to find
        // one without throwing.
        for (ImplementPart off : implement.takesOff) EXPECT_NO_THROW(ImplementFor(off)) << implement.name;
    }

    int worked = 0;
    for (SceneObject* level : manager->Setup().cultivationLevels) {
        std::set<std::string> kinds = KindsIn(*level);
        // A level without patches has nothing to work and would satisfy any row, so it is skipped
        // and left out of the count.
        if (kinds.empty()) continue;
        ++worked;
        auto worksAll = [&kinds](const Implement& implement) {
            return std::all_of(kinds.begin(), kinds.end(), [&implement](const std::string& tag) { return implement.Works(tag); });
        };
        // One row has to cover the whole level: two rows that each work half of its kinds do not
        // pass.
        EXPECT_TRUE(std::any_of(AllImplements().begin(), AllImplements().end(), worksAll))
            << level->Path() << ": no one implement works all its patch kinds";
    }
    // Keeps the loop from passing without having checked anything, as it would if the patch tags
    // were no longer recognised.
    EXPECT_GE(worked, 7);
}

// The suffixes are spelled out because test names may not hold the dot and space found in the file
// names.
INSTANTIATE_TEST_SUITE_P(BothLevelSets, ImplementRows, ::testing::Values("GamePlay.json", "GamePlay 1.json"),
                         [](const auto& test) { return test.index == 0 ? "FirstSet" : "SecondSet"; });

// The autopilot plans over the patches its implement works; field work
// works every kind it knows. Together the rows work exactly those kinds.
TEST(ImplementTable, TheRowsWorkEveryKindFieldWorkKnowsAndNoOther) {
    EXPECT_TRUE(ImplementTableProblems(AllImplements()).empty());
    std::set<const PatchKind*> worked;
    for (const Implement& implement : AllImplements()) worked.insert(implement.works.begin(), implement.works.end());
    // The sets hold addresses, so a row must point at the very entries of kPatchKinds; an equal
    // copy of a kind would fail here.
    EXPECT_EQ(worked, std::set<const PatchKind*>(std::begin(kPatchKinds), std::end(kPatchKinds)));
}

TEST(ImplementTable, EachProblemNamesItsRow) {
    // A local kind that is not an entry of kPatchKinds, which is what makes the Baler row below
    // wrong.
    constexpr PatchKind kHay{"Hay", WorkedLook::Hidden, false, true, 300, 290, WorkedLook::None, false};
    struct Case {
        std::string name;
        Implement row;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a kind field work does not know",
         {.name = "Baler", .part = &Equipments::Cutter, .works = {&kSmallGrass, &kHay}, .pattern = FieldRows},
         "implement \"Baler\" works \"Hay\" patches, which field work does not know"},
        {"a field worked with no pattern",
         {.name = "Roller", .part = &Equipments::Planner, .works = {&kPlain}},
         "implement \"Roller\" works a field but has no autopilot pattern"},
    };
    for (const Case& c : cases) {
        std::vector<Implement> table = AllImplements();
        table.push_back(c.row);
        // Each bad row is appended to the full table and must yield exactly one message. The Baler
        // therefore has a pattern and the Roller a known kind, so that neither trips the other's
        // rule.
        EXPECT_EQ(ImplementTableProblems(table), std::vector<std::string>{c.problem}) << c.name;
    }
}

}  // namespace
}  // namespace furrow::testing
