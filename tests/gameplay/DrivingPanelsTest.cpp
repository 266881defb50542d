#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "ScreenSizes.h"
#include "../platform/TempProject.h"
#include "SceneJson.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// The panels that can open while the tractor rolls: the briefing (the
// player may board before reading it), the implement and field panels, and
// a failed advert's.
const char* const kWhileDriving[] = {"InfoPanel", "AttachPnl", "FieldPanel", "rewardfail"};

// Where the road is seen from the follow camera: the lower middle of the
// screen, up to the horizon. The banners keep strips 50 pixels high along
// the top and the bottom while they show, and the UI lays out between.
constexpr float kStrip = 50;
ScreenRect Road(Vector2 screen) { return {{screen.x * 0.25f, 0}, {screen.x * 0.75f, screen.y * 0.62f}}; }
ScreenRect TopBanner(Vector2 screen) { return {{0, screen.y - kStrip}, screen}; }

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Only the layout: the canvas and its panels' rectangles.
Json LayoutOnly(const Json& object) {
    Json kept = {{"name", object["name"]}, {"components", Json::array()}, {"children", Json::array()}};
    for (const Json& component : object.value("components", Json::array())) {
        if (component["class"] == "Canvas" || component["class"] == "UiRect") kept["components"].push_back(component);
    }
    for (const Json& child : object.value("children", Json::array())) kept["children"].push_back(LayoutOnly(child));
    return kept;
}

class DrivingPanels : public ::testing::TestWithParam<const char*> {};

TEST_P(DrivingPanels, ThoseThatOpenWhileDrivingKeepClearOfTheRoadAndTheBanner) {
    Json scene = ReadSceneJson(GetParam());
    Json panels;
    for (const Json& root : scene["objects"]) {
        if (root.value("name", "") == "Panels") panels = LayoutOnly(root);
    }
    ASSERT_FALSE(panels.is_null());
    TempProject project;
    Engine engine(EngineOptions{{}, {}, 1, true});
    Json layout = {{"objects", Json::array({panels})}};
    SceneLoadResult loaded = ReadSceneFile(project.Write("scenes/Panels.json", layout.dump()), project.Dir(), engine.Assets());
    ASSERT_TRUE(loaded.scene) << (loaded.faults.empty() ? "" : loaded.faults.front());
    // In place, so the canvas lays out in the area the strips leave.
    engine.Scenes().Activate(std::move(loaded.scene));
    SceneObject& canvas = *engine.Scenes().Current()->FindRoot("Panels");
    engine.Module<UiEventSystem>().SetCoveredStrips(kStrip, kStrip);
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        for (const char* name : kWhileDriving) {
            SceneObject* panel = canvas.FindChild(name);
            ASSERT_NE(panel, nullptr) << name;
            ScreenRect rect = ScreenRectOf(*panel, screen.size).value();
            EXPECT_FALSE(Overlap(rect, Road(screen.size))) << name << " covers the road";
            EXPECT_FALSE(Overlap(rect, TopBanner(screen.size))) << name << " lies under the top banner";
            EXPECT_TRUE(rect.min.x >= 0 && rect.max.x <= screen.size.x && rect.max.y <= screen.size.y) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, DrivingPanels, ::testing::Values("GamePlay.json", "GamePlay 1.json"));

}  // namespace
}  // namespace furrow::testing
