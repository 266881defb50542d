#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

Json ReadScene(const std::string& name) {
    std::ifstream file(std::string(FURROW_SOURCE_DIR) + "/scenes/" + name + ".json");
    EXPECT_TRUE(file) << name;
    return Json::parse(file);
}

const Json& Root(const Json& scene, const std::string& name) {
    for (const Json& object : scene["objects"]) {
        if (object["name"] == name) return object;
    }
    ADD_FAILURE() << "no root " << name;
    static const Json none;
    return none;
}

// A cargo level's content as a level designer sees it: what lies under its
// root, wherever the root stands and whatever it is called.
std::string ContentOf(const Json& level) {
    Json content = level;
    content.erase("name");
    content.erase("position");
    static const std::regex ownPath(R"(CargoLevels/Cargo \d+)");
    return std::regex_replace(content.dump(), ownPath, "LEVEL");
}

std::vector<std::string> CargoContents(const std::string& scene) {
    std::vector<std::string> contents;
    const Json file = ReadScene(scene);
    for (const Json& level : Root(file, "CargoLevels")["children"]) contents.push_back(ContentOf(level));
    return contents;
}

TEST(CargoLevelContent, EachDrivingSceneHasFiveCargoLevelsNoTwoAlike) {
    for (const char* scene : {"GamePlay", "GamePlay 1"}) {
        std::vector<std::string> contents = CargoContents(scene);
        ASSERT_EQ(contents.size(), 5u) << scene;
        for (size_t a = 0; a < contents.size(); ++a) {
            for (size_t b = a + 1; b < contents.size(); ++b) {
                EXPECT_NE(contents[a], contents[b]) << scene << ": cargo levels " << a << " and " << b;
            }
        }
    }
}

TEST(CargoLevelContent, TheSecondLevelSetHasRoadsOfItsOwn) {
    std::vector<std::string> first = CargoContents("GamePlay"), second = CargoContents("GamePlay 1");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << "cargo level " << i;
}

}  // namespace
}  // namespace furrow::testing
