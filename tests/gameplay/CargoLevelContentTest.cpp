#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneJson.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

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
    const Json file = ReadSceneJson(scene + ".json");
    for (const Json& level : SceneRoot(file, "CargoLevels")["children"]) contents.push_back(ContentOf(level));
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

const Json* Child(const Json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const Json& child : object["children"]) {
        if (child["name"] == name) return &child;
    }
    return nullptr;
}

// Whether the point (x, z), in the level's own space, lies inside the box
// trigger of the level's child `name` as seen from above.
bool InsideFromAbove(const Json& level, const std::string& name, float x, float z) {
    const Json* trigger = Child(level, name);
    if (!trigger) return false;
    for (const Json& component : (*trigger)["components"]) {
        if (component["class"] != "BoxCollider") continue;
        float dx = x - trigger->at("position")[0].get<float>(), dz = z - trigger->at("position")[2].get<float>();
        return std::abs(dx) <= component["size"][0].get<float>() / 2 && std::abs(dz) <= component["size"][2].get<float>() / 2;
    }
    return false;
}

// The route a driver of the level follows: from the tractor's start through
// the trolley bay (or the pump) to the finish, as the waypoints below the
// level's "AutopilotRoute" give it, in order.
TEST(CargoLevelContent, EachRouteLeadsThroughTheBayOrThePumpToTheFinish) {
    for (const char* scene : {"GamePlay", "GamePlay 1"}) {
        const Json file = ReadSceneJson(std::string(scene) + ".json");
        for (const Json& level : SceneRoot(file, "CargoLevels")["children"]) {
            const std::string where = std::string(scene) + ": " + level["name"].get<std::string>();
            const Json* route = Child(level, "AutopilotRoute");
            ASSERT_TRUE(route) << where;
            ASSERT_EQ((*route)["components"][0]["class"], "EditorPath") << where;
            const Json& points = (*route)["children"];
            ASSERT_GE(points.size(), 3u) << where;
            const std::string stop = Child(level, "TrolleyPoint") ? "TrolleyPoint" : "FuelPump";
            size_t stopAt = points.size();
            for (size_t i = 0; i < points.size() && stopAt == points.size(); ++i) {
                if (InsideFromAbove(level, stop, points[i]["position"][0], points[i]["position"][2])) stopAt = i;
            }
            EXPECT_LT(stopAt, points.size() - 1) << where << ": no waypoint in the " << stop << " before the end";
            const Json& last = points.back()["position"];
            EXPECT_TRUE(InsideFromAbove(level, "Finish", last[0], last[2])) << where << ": the route ends outside the finish";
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
