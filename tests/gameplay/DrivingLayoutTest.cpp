#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/TempProject.h"
#include "SceneJson.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// What a player can press in the driving view.
const std::set<std::string> kPressable = {"Button", "DrivingButton", "SteeringWheel", "Joystick"};

// The driving canvas with only its layout kept: the canvas, the rectangles,
// and the pressable objects' names, so the real scene's layout is measured
// by the engine's own placement without the rest of the driving scene.
Json LayoutOnly(const Json& object, std::vector<std::string>& pressable, const std::string& path) {
    Json kept = {{"name", object["name"]}};
    Json components = Json::array();
    for (const Json& component : object.value("components", Json::array())) {
        const std::string kind = component["class"];
        if (kind == "Canvas" || kind == "UiRect") components.push_back(component);
        if (kPressable.count(kind)) pressable.push_back(path);
    }
    kept["components"] = components;
    Json children = Json::array();
    for (const Json& child : object.value("children", Json::array())) {
        children.push_back(LayoutOnly(child, pressable, path + "/" + child["name"].get<std::string>()));
    }
    kept["children"] = children;
    return kept;
}

SceneObject* FindPath(SceneObject& root, const std::string& path) {
    SceneObject* at = &root;
    size_t start = path.find('/');
    while (at && start != std::string::npos) {
        size_t end = path.find('/', start + 1);
        at = at->FindChild(path.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        start = end;
    }
    return at;
}

// Objects that are never on screen together: one steering control at a time
// (the chosen control mode), and the contest's camera button in place of the
// usual one.
struct Choice {
    std::string among, which;
};

Choice ChoiceOf(const std::string& path) {
    for (const char* mode : {"TouchSteer", "Wheel", "Stick"}) {
        if (path.find(std::string("/") + mode + "/") != std::string::npos) return {"steering", mode};
    }
    if (path.ends_with("ChangeCamera")) return {"camera", path};
    return {};
}

bool Alternatives(const std::string& a, const std::string& b) {
    Choice ca = ChoiceOf(a), cb = ChoiceOf(b);
    return !ca.among.empty() && ca.among == cb.among && ca.which != cb.which;
}

struct ScreenCase {
    const char* what;
    Vector2 size;
};

const ScreenCase kScreens[] = {
    {"the window's 1280x720", {1280, 720}},
    {"a 4:3 tablet", {1024, 768}},
    {"a phone on its side", {2340, 1080}},
    {"a phone held upright", {1080, 2340}},
};

class DrivingLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(DrivingLayout, EveryButtonIsWhollyOnScreenAndNoTwoOverlap) {
    const Json scene = ReadSceneJson(GetParam());
    const Json& canvas = SceneRoot(scene, "VehicleCanvas");
    std::vector<std::string> pressable;
    Json layout = {{"objects", Json::array({LayoutOnly(canvas, pressable, "VehicleCanvas")})}};
    ASSERT_FALSE(pressable.empty());

    TempProject project;
    Engine engine(EngineOptions{{}, {}, 1, true});
    SceneLoadResult loaded = ReadSceneFile(project.Write("scenes/Layout.json", layout.dump()), project.Dir(), engine.Assets());
    ASSERT_TRUE(loaded.scene) << (loaded.faults.empty() ? "" : loaded.faults.front());
    SceneObject& root = *loaded.scene->FindRoot("VehicleCanvas");

    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        std::vector<ScreenRect> rects;
        for (const std::string& path : pressable) {
            SceneObject* object = FindPath(root, path);
            ASSERT_NE(object, nullptr) << path;
            ScreenRect rect = ScreenRectOf(*object, screen.size).value();
            EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= screen.size.x && rect.max.y <= screen.size.y)
                << path << " reaches past the screen's edge";
            rects.push_back(rect);
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (Alternatives(pressable[i], pressable[j])) continue;
                const ScreenRect &a = rects[i], &b = rects[j];
                bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
                EXPECT_FALSE(overlap) << pressable[i] << " and " << pressable[j];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, DrivingLayout, ::testing::Values("GamePlay.json", "GamePlay 1.json"));

}  // namespace
}  // namespace furrow::testing
