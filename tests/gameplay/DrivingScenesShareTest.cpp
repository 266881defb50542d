#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneJson.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// What both level sets' driving scenes hold alike lives once, in their base:
// a root written the same in both files would be one fix made twice.
TEST(DrivingScenesShare, NoRootIsWrittenTheSameInBothLevelSets) {
    const Json first = ReadWrittenSceneJson("GamePlay.json");
    const Json second = ReadWrittenSceneJson("GamePlay 1.json");
    for (const Json& a : first["objects"]) {
        for (const Json& b : second["objects"]) {
            EXPECT_NE(a, b) << "both driving scenes write the root " << a.value("name", a.value("prefab", "?"))
                            << " the same: move it to their base, " << first.value("base", "(none)");
        }
    }
}

}  // namespace
}  // namespace furrow::testing
