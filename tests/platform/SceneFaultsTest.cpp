// Scene faults that come in numbers: sizes worked out from a file's numbers
// without overflow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempProject.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneFile.h"

namespace furrow::testing {
namespace {

struct GridSizeCase {
    const char* name;
    std::string rows;
    std::string columns;
    std::string fault;
};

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
        project.Write("scenes/prefabs/Cell.json", R"({"objects": [{"name": "Cell"}]})");
        SceneLoadResult result = ReadSceneFile(
            project.Write("scenes/Test.json", "{\"objects\": [{\"name\": \"G\", \"grid\": {\"prefab\": \"prefabs/Cell.json\", \"rows\": " +
                                                  c.rows + ", \"columns\": " + c.columns + "}}]}"),
            project.Dir(), AssetCatalog{});
        EXPECT_EQ(result.scene, nullptr);
        ASSERT_FALSE(result.faults.empty());
        EXPECT_EQ(result.faults[0], c.fault);
    }
}

}  // namespace
}  // namespace furrow::testing
