// Scene faults that come in numbers: each told once however often the file
// repeats it, and sizes worked out from a file's numbers without overflow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempProject.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneFile.h"

namespace furrow::testing {
namespace {

// `count` children, each an instance of `prefab`.
std::string Instances(const std::string& prefab, int count) {
    std::string children;
    for (int i = 0; i < count; ++i) {
        // The separator goes before each entry but the first, as JSON allows no trailing comma.
        // Numbered names, I0, I1 and so on, keep siblings distinct; equal names would bring in
        // duplicate path faults.
        children += (i ? ", " : "") + std::string("{\"name\": \"I") + std::to_string(i) + "\", \"prefab\": \"" + prefab + "\"}";
    }
    // One root holds all the instances, so the same text serves as a prefab for Part.json and as
    // the scene itself.
    return "{\"objects\": [{\"name\": \"Root\", \"children\": [" + children + "]}]}";
}

// Each entry of faults is only the start of a message; the count at its end is checked apart.
struct RepeatedFaultCase {
    const char* name;
    std::string leaf;  // scenes/prefabs/Leaf.json, used 30 times by Part.json, used 30 times by the scene
    std::vector<std::string> faults;
};

// The scene uses Part 30 times and Part uses Leaf 30 times, so a fault in Leaf is met 30 x 30 =
// 900 times. Each distinct fault must still take one entry, carrying that count; told singly, the
// two faults of the second case would fill 1800.
TEST(SceneFaults, AFaultInAPrefabIsToldOnceWithItsCount) {
    const RepeatedFaultCase cases[] = {
        {"one fault in the leaf",
         R"({"objects": [{"name": "Leaf", "components": [{"class": "NoSuchClass"}]}]})",
         {"scenes/prefabs/Leaf.json: /objects/0/components/0/class: unknown component class \"NoSuchClass\""}},
        {"two faults in the leaf",
         R"({"objects": [{"name": "Leaf", "tag": 3, "active": "yes"}]})",
         {"scenes/prefabs/Leaf.json: /objects/0/tag: ", "scenes/prefabs/Leaf.json: /objects/0/active: "}},
    };
    for (const RepeatedFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempProject project;
        // Leaf and Part must be on disk before the scene is read, since loading follows the prefab
        // paths down from it.
        project.Write("scenes/prefabs/Leaf.json", c.leaf);
        project.Write("scenes/prefabs/Part.json", Instances("prefabs/Leaf.json", 30));
        SceneLoadResult result = ReadSceneFile(project.Write("scenes/Test.json", Instances("prefabs/Part.json", 30)),
                                               project.Dir(), AssetCatalog{});
        EXPECT_EQ(result.scene, nullptr);
        // An assert rather than an expect, because the loop below indexes result.faults by the
        // expected size.
        ASSERT_EQ(result.faults.size(), c.faults.size());
        for (size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_TRUE(result.faults[i].starts_with(c.faults[i])) << result.faults[i];
            EXPECT_TRUE(result.faults[i].ends_with(" (900 times)")) << result.faults[i];
        }
    }
}

// Faults are folded together only when their place matches too: the same wrong value under two
// objects keeps two pointers and two entries.
TEST(SceneFaults, TheSameFaultAtAnotherPlaceIsToldThere) {
    TempProject project;
    SceneLoadResult result = ReadSceneFile(
        project.Write("scenes/Test.json", R"({"objects": [{"name": "a", "tag": 1}, {"name": "b", "tag": 1}]})"),
        project.Dir(), AssetCatalog{});
    ASSERT_EQ(result.faults.size(), 2u);
    EXPECT_TRUE(result.faults[0].starts_with("scenes/Test.json: /objects/0/tag: ")) << result.faults[0];
    EXPECT_TRUE(result.faults[1].starts_with("scenes/Test.json: /objects/1/tag: ")) << result.faults[1];
    // A fault met once ends without a count, not with one of 1.
    for (const auto& fault : result.faults) EXPECT_EQ(fault.find(" times)"), std::string::npos) << fault;
}

// Sizes are kept as text and pasted into the JSON, so a case can hold a numeral such as
// 18446744073709551615, which no signed 64-bit integer can.
struct GridSizeCase {
    const char* name;
    std::string rows;
    std::string columns;
    std::string fault;
};

// Each size has to be held to 100000 before the product is taken. Two sizes at that limit give
// 10000000000, which fits in 64 bits, so the cell limit is tested against a true product.
// Multiplied unchecked, 4611686018427387904 x 4 is 2^64, which wraps to 0 and would slip under the
// limit.
TEST(SceneFaults, GridSizesAreCheckedBeforeTheyAreMultiplied) {
    const GridSizeCase cases[] = {
        // 2^62 + 10^6 rows of 4: the product wraps round to 4,000,000 in 64 bits.
        {"product past 64 bits", "4611686018427387904", "4", "scenes/Test.json: /objects/0/grid/rows: expected a whole number from 1 to 100000"},
        {"product wrapping to a small size", "4611686018428387904", "4", "scenes/Test.json: /objects/0/grid/rows: expected a whole number from 1 to 100000"},
        {"columns past 64 bits", "3", "9223372036854775807", "scenes/Test.json: /objects/0/grid/columns: expected a whole number from 1 to 100000"},
        {"both past 64 bits", "18446744073709551615", "18446744073709551615", "scenes/Test.json: /objects/0/grid/rows: expected a whole number from 1 to 100000"},
        {"each allowed, the product too large", "100000", "100000", "scenes/Test.json: /objects/0/grid: rows x columns is 10000000000, more than the 250000 cells a grid may have"},
    };
    for (const GridSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempProject project;
        // The cell prefab is valid, so that the sizes are the only thing wrong in the project.
        project.Write("scenes/prefabs/Cell.json", R"({"objects": [{"name": "Cell"}]})");
        SceneLoadResult result = ReadSceneFile(
            project.Write("scenes/Test.json", "{\"objects\": [{\"name\": \"G\", \"grid\": {\"prefab\": \"prefabs/Cell.json\", \"rows\": " +
                                                  c.rows + ", \"columns\": " + c.columns + "}}]}"),
            project.Dir(), AssetCatalog{});
        EXPECT_EQ(result.scene, nullptr);
        ASSERT_FALSE(result.faults.empty());
        // Only the first fault is compared. When both sizes are out of range, it must be the one
        // for rows.
        EXPECT_EQ(result.faults[0], c.fault);
    }
}

}  // namespace
}  // namespace furrow::testing
