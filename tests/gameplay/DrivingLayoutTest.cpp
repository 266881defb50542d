#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreenSizes.h"
#include "../platform/TempProject.h"
#include "SceneJson.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// What a player can press.
const std::set<std::string> kPressable = {"Button", "DrivingButton", "SteeringWheel", "Joystick"};

bool Pressable(const Json& object) {
    for (const Json& component : object.value("components", Json::array())) {
        if (kPressable.count(component["class"])) return true;
    }
    return false;
}

// A canvas with only its layout kept: the canvas and the rectangles, so the
// real scene's layout is measured by the engine's own placement without the
// rest of the driving scene. `shown` gathers the paths of what must have a
// place of its own: everything pressable, and the texts read while playing
// (a button's label goes with its button). An inactive child of the canvas
// that is not itself pressable is a pop-up shown over the play, left out.
Json LayoutOnly(const Json& object, std::vector<std::string>& shown, const std::string& path, bool insideButton = false) {
    Json kept = {{"name", object["name"]}};
    Json components = Json::array();
    for (const Json& component : object.value("components", Json::array())) {
        const std::string kind = component["class"];
        if (kind == "Canvas" || kind == "UiRect") components.push_back(component);
    }
    bool pressable = Pressable(object);
    bool readout = false;
    for (const Json& component : object.value("components", Json::array())) {
        if (component["class"] == "Text") readout = !insideButton;
    }
    if (pressable || readout) shown.push_back(path);
    kept["components"] = components;
    Json children = Json::array();
    bool isCanvas = path.find('/') == std::string::npos;
    for (const Json& child : object.value("children", Json::array())) {
        if (isCanvas && !child.value("active", true) && !Pressable(child)) continue;
        children.push_back(LayoutOnly(child, shown, path + "/" + child["name"].get<std::string>(), insideButton || pressable));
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

struct ViewCase {
    const char* what;
    std::vector<std::string> canvases;
};

// The two views of a driving scene: at the wheel, and walking to the tractor.
const ViewCase kViews[] = {
    {"the driving view", {"VehicleCanvas", "VehicleUI"}},
    {"the walking view", {"PlayerCanvas"}},
};

class DrivingLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(DrivingLayout, EverythingShownIsWhollyOnScreenAndNoTwoOverlap) {
    const Json scene = ReadSceneJson(GetParam());
    for (const ViewCase& view : kViews) {
        SCOPED_TRACE(view.what);
        std::vector<std::string> shown;
        Json layout = {{"objects", Json::array()}};
        for (const std::string& canvas : view.canvases) layout["objects"].push_back(LayoutOnly(SceneRoot(scene, canvas), shown, canvas));
        ASSERT_FALSE(shown.empty());

        TempProject project;
        Engine engine(EngineOptions{{}, {}, 1, true});
        SceneLoadResult loaded =
            ReadSceneFile(project.Write("scenes/Layout.json", layout.dump()), project.Dir(), engine.Assets());
        ASSERT_TRUE(loaded.scene) << (loaded.faults.empty() ? "" : loaded.faults.front());

        for (const ScreenCase& screen : kScreens) {
            SCOPED_TRACE(screen.what);
            std::vector<ScreenRect> rects;
            for (const std::string& path : shown) {
                SceneObject* object = FindPath(*loaded.scene->FindRoot(path.substr(0, path.find('/'))), path);
                ASSERT_NE(object, nullptr) << path;
                ScreenRect rect = ScreenRectOf(*object, screen.size).value();
                EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= screen.size.x && rect.max.y <= screen.size.y)
                    << path << " reaches past the screen's edge";
                rects.push_back(rect);
            }
            for (size_t i = 0; i < rects.size(); ++i) {
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    if (Alternatives(shown[i], shown[j])) continue;
                    const ScreenRect &a = rects[i], &b = rects[j];
                    bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
                    EXPECT_FALSE(overlap) << shown[i] << " and " << shown[j];
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, DrivingLayout, ::testing::Values("GamePlay.json", "GamePlay 1.json"));

}  // namespace
}  // namespace furrow::testing
