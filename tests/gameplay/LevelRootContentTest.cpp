#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneJson.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

void StripNames(Json& object) {
    if (object.is_object()) {
        object.erase("name");
        for (auto& [key, value] : object.items()) StripNames(value);
    } else if (object.is_array()) {
        for (Json& value : object) StripNames(value);
    }
}

struct LevelRoot {
    std::string where;    // scene and level, for messages
    std::string content;  // what lies under the root, names and its own place left out
    Json object;
};

// Every cargo and cultivation level of both driving scenes.
std::vector<LevelRoot> AllLevelRoots() {
    static const std::regex ownPath(R"((CargoLevels/Cargo|CultivationLevels/Cultivation) \d+)");
    std::vector<LevelRoot> roots;
    for (const char* scene : {"GamePlay", "GamePlay 1"}) {
        const Json file = ReadSceneJson(std::string(scene) + ".json");
        for (const char* group : {"CargoLevels", "CultivationLevels"}) {
            for (const Json& level : SceneRoot(file, group)["children"]) {
                Json content = level;
                content.erase("position");
                StripNames(content);
                roots.push_back({std::string(scene) + ": " + level["name"].get<std::string>(),
                                 std::regex_replace(content.dump(), ownPath, "LEVEL"), level});
            }
        }
    }
    return roots;
}

TEST(LevelRootContent, NoTwoLevelsOfEitherSetAreTheSameContent) {
    const std::vector<LevelRoot> roots = AllLevelRoots();
    for (size_t a = 0; a < roots.size(); ++a) {
        for (size_t b = a + 1; b < roots.size(); ++b) {
            EXPECT_NE(roots[a].content, roots[b].content) << roots[a].where << " and " << roots[b].where;
        }
    }
}

// The counted tag a patch prefab carries, on itself or on one of its looks.
std::string CountedTag(const Json& prefab) {
    static const std::vector<std::string> counted = {"Plogh", "Plain", "Seeding", "SmallGrass", "GrassWheat",
                                                     "RemoveWheat", "GrassCutter"};
    std::vector<const Json*> objects{&prefab};
    if (prefab.contains("children")) {
        for (const Json& child : prefab["children"]) objects.push_back(&child);
    }
    for (const Json* object : objects) {
        std::string tag = object->value("tag", "");
        if (std::find(counted.begin(), counted.end(), tag) != counted.end()) return tag;
    }
    return "";
}

// Each field is one grid of the kind's full size, so that its completion
// count lies just below the patches there are.
TEST(LevelRootContent, EachFieldHoldsThePatchCountOfItsKind) {
    const std::map<std::string, int> patchesOfKind = {{"Plogh", 1200},      {"Plain", 1200},      {"Seeding", 420},
                                                      {"SmallGrass", 420},  {"GrassWheat", 220},  {"RemoveWheat", 220},
                                                      {"GrassCutter", 500}};
    for (const LevelRoot& root : AllLevelRoots()) {
        if (!root.object.contains("children")) continue;
        for (const Json& child : root.object["children"]) {
            if (!child.contains("grid")) continue;
            const Json& grid = child["grid"];
            const std::string tag = CountedTag(ReadSceneJson(grid["prefab"].get<std::string>())["objects"][0]);
            ASSERT_TRUE(patchesOfKind.count(tag)) << root.where << ": " << grid["prefab"] << " has no counted tag";
            EXPECT_EQ(grid["rows"].get<int>() * grid["columns"].get<int>(), patchesOfKind.at(tag)) << root.where;
        }
    }
}

// Where a part of a level lies and how it is shaped, its looks left out.
Json Placement(const Json& object) {
    Json placement = Json::object();
    for (const char* key : {"position", "rotation", "scale"}) {
        if (object.contains(key)) placement[key] = object[key];
    }
    if (object.contains("grid")) placement["grid"] = {object["grid"]["rows"], object["grid"]["columns"], object["grid"]["spacing"]};
    for (const Json& child : object.value("children", Json::array())) {
        // Models placed from prefabs are looks.
        if (!child.contains("prefab")) placement["children"].push_back(Placement(child));
    }
    return placement;
}

// A level's layout: its parts (start, stops, arrows, route, field) by name
// and where each lies. Two levels of one set that differ only in what their
// patches grow and what the tractor picks up play the same ground twice.
TEST(LevelRootContent, NoTwoLevelsOfASetShareTheirLayout) {
    auto layout = [](const Json& level) {
        Json parts = Json::object();
        for (const Json& child : level.value("children", Json::array())) {
            if (child["name"] != "Scenery") parts[child["name"].get<std::string>()] = Placement(child);
        }
        return parts;
    };
    const std::vector<LevelRoot> roots = AllLevelRoots();
    auto scene = [](const LevelRoot& root) { return root.where.substr(0, root.where.find(':')); };
    for (size_t a = 0; a < roots.size(); ++a) {
        for (size_t b = a + 1; b < roots.size(); ++b) {
            if (scene(roots[a]) != scene(roots[b])) continue;
            EXPECT_NE(layout(roots[a].object), layout(roots[b].object)) << roots[a].where << " and " << roots[b].where;
        }
    }
}

// Ground the tractor drives or works, in a level's own metres (x, z).
class WayAndField {
public:
    explicit WayAndField(const Json& level) {
        for (const Json& part : level.value("children", Json::array())) {
            const std::string name = part["name"];
            if (name == "Road") {
                for (const Json& stretch : part["children"]) {
                    double yaw = stretch.contains("rotation") ? stretch["rotation"][1].get<double>() : 0;
                    boxes_.push_back({X(stretch), Z(stretch), stretch["scale"][0].get<double>() / 2,
                                      stretch["scale"][2].get<double>() / 2, yaw * std::numbers::pi / 180});
                }
            } else if (name == "GuideArrows" || name == "ReturnArrows" || name == "AutopilotRoute") {
                const Json& points = part["children"];
                for (size_t i = 0; i < points.size(); ++i) {
                    const Json& next = points[std::min(i + 1, points.size() - 1)];
                    lines_.push_back({X(points[i]), Z(points[i]), X(next), Z(next)});
                }
            } else if (part.contains("grid")) {
                double width = part["grid"]["columns"].get<double>(), depth = part["grid"]["rows"].get<double>();
                boxes_.push_back({X(part) - 0.5 + width / 2, Z(part) - 0.5 + depth / 2, width / 2, depth / 2, 0});
            }
        }
    }

    // Whether something this far across, standing at (x, z), is in the way.
    bool Covers(double x, double z, double radius) const {
        for (const Box& box : boxes_) {
            double dx = x - box.x, dz = z - box.z;
            double across = dx * std::cos(box.yaw) - dz * std::sin(box.yaw);
            double along = dx * std::sin(box.yaw) + dz * std::cos(box.yaw);
            if (std::abs(across) < box.halfX + radius && std::abs(along) < box.halfZ + radius) return true;
        }
        for (const Line& line : lines_) {
            double vx = line.x1 - line.x0, vz = line.z1 - line.z0, length = vx * vx + vz * vz;
            double t = length == 0 ? 0 : std::clamp(((x - line.x0) * vx + (z - line.z0) * vz) / length, 0.0, 1.0);
            if (std::hypot(x - (line.x0 + t * vx), z - (line.z0 + t * vz)) < kLaneHalfWidth + radius) return true;
        }
        return false;
    }

private:
    static constexpr double kLaneHalfWidth = 1.5;  // a tractor's half width along an arrow path or route
    struct Box {
        double x, z, halfX, halfZ, yaw;
    };
    struct Line {
        double x0, z0, x1, z1;
    };
    static double X(const Json& object) { return object.value("position", Json::array({0, 0, 0}))[0].get<double>(); }
    static double Z(const Json& object) { return object.value("position", Json::array({0, 0, 0}))[2].get<double>(); }
    std::vector<Box> boxes_;
    std::vector<Line> lines_;
};

// Trees, hedges, fences and farm buildings stand beside the way and the
// fields, never where the tractor drives or works.
TEST(LevelRootContent, SceneryStandsOffTheWayAndTheFields) {
    const std::map<std::string, double> trunkRadius = {{"Tree", 1},  {"Fir", 1},       {"Hedge", 1},
                                                       {"Fence", 1}, {"FarmHouse", 4}, {"FarmBarn", 4}};
    for (const LevelRoot& root : AllLevelRoots()) {
        const WayAndField way(root.object);
        for (const Json& part : root.object.value("children", Json::array())) {
            if (part["name"] != "Scenery") continue;
            for (const Json& item : part["children"]) {
                static const std::regex kind(R"(prefabs/(\w+)\.json)");
                std::smatch match;
                const std::string prefab = item["prefab"];
                ASSERT_TRUE(std::regex_match(prefab, match, kind) && trunkRadius.count(match[1])) << root.where << ": " << prefab;
                const Json& at = item["position"];
                EXPECT_FALSE(way.Covers(at[0].get<double>(), at[2].get<double>(), trunkRadius.at(match[1])))
                    << root.where << ": " << item["name"] << " at " << at.dump();
            }
        }
    }
}

// A route is a road: it may take a street corner, never turn back on the spot.
TEST(LevelRootContent, NoRouteTurnsBackOnItself) {
    for (const LevelRoot& root : AllLevelRoots()) {
        const Json* route = nullptr;
        for (const Json& child : root.object["children"]) {
            if (child["name"] == "AutopilotRoute") route = &child;
        }
        ASSERT_TRUE(route) << root.where;
        const Json& points = (*route)["children"];
        for (size_t i = 2; i < points.size(); ++i) {
            auto heading = [&points](size_t from) {
                const Json &a = points[from]["position"], &b = points[from + 1]["position"];
                return std::atan2(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
            };
            double turn = std::remainder(heading(i - 1) - heading(i - 2), 2 * std::numbers::pi) * 180 / std::numbers::pi;
            EXPECT_LE(std::abs(turn), 90.0 + 1e-9) << root.where << ": at waypoint " << i - 1;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
