/*
 * Takes the game's scene files through slot placement and checks that no advert covers a control
 * or a text. A scene's JSON is cut down to its canvases, written to a temporary project and loaded
 * into an engine as a real scene. The test then goes through the screens, the canvases and the
 * views of a canvas, switching objects on for the check and back off after it. For each
 * combination it compares the live marks with the places PlaceBanners gives, and an overlap is
 * recorded without stopping, so one run lists them all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../gameplay/SceneJson.h"
#include "../platform/TempProject.h"
#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

// What a player presses; in the layout below each stands in as a Button.
const std::set<std::string> kControls = {"Button",       "Slider",        "InputField",     "Joystick",
                                         "SteeringWheel", "DrivingButton", "FixedTouchField"};

// An object with only what places it and what a slot must leave uncovered:
// canvases, rectangles, texts (their words and size) and controls (as plain
// buttons, so no behaviour of the game runs). Roots without a canvas, and
// prefab instances, are not UI and are left out.
Json LayoutOnly(const Json& object) {
    // The name has to be there, because [] on a const Json does not allow a missing key. Optional
    // fields go through value or contains, and an object without "active" counts as switched on.
    Json kept = {{"name", object["name"]}, {"active", object.value("active", true)}};
    if (object.contains("scale")) kept["scale"] = object["scale"];
    Json components = Json::array();
    for (const Json& component : object.value("components", Json::array())) {
        const std::string kind = component["class"];
        // Copied whole, since these two decide where everything below them is placed.
        if (kind == "Canvas" || kind == "UiRect") components.push_back(component);
        if (kControls.count(kind)) components.push_back({{"class", "Button"}});
        if (kind == "Text") {
            Json text = {{"class", "Text"}};
            for (const char* field : {"text", "fontSize", "color"}) {
                // A field the scene leaves out stays out, so the loader treats it as it would in
                // the scene itself.
                if (component.contains(field)) text[field] = component[field];
            }
            components.push_back(text);
        }
    }
    kept["components"] = components;
    Json children = Json::array();
    for (const Json& child : object.value("children", Json::array())) {
        // Children that are switched off are kept with their flag, because Views looks for them
        // later to switch them on.
        if (!child.contains("prefab")) children.push_back(LayoutOnly(child));
    }
    kept["children"] = children;
    return kept;
}

bool HasCanvas(const Json& object) {
    // Looks at the object's own components alone, so a root whose canvas sits further down is not
    // taken for UI.
    for (const Json& component : object.value("components", Json::array())) {
        if (component["class"] == "Canvas") return true;
    }
    return false;
}

std::string PathOf(const SceneObject& object) {
    // The parent's path is built first, so the names read from the root downwards, parted by
    // slashes.
    return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

struct ScreenCase {
    const char* what;
    Vector2 size;
    // Pixels per slot unit: at 2.5 a banner of 320 by 50 takes 800 by 125.
    float density;
};

const ScreenCase kScreens[] = {
    {"1280x720 (a desktop window)", {1280, 720}, 1},
    {"1024x768 (a 4:3 tablet)", {1024, 768}, 1},
    {"2340x1080 (a phone on its side)", {2340, 1080}, 2.5f},
    {"1080x2340 (a phone held upright)", {1080, 2340}, 2.5f},
};

// The views a canvas can show: as the scene starts, and with each object
// that starts switched off (a panel, a pop-up, a lock) switched on.
void Views(SceneObject& object, std::vector<SceneObject*>& views) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // Goes by the object's own switch. A child that is dark merely because its parent is off
        // adds no view of its own.
        if (!child.ActiveSelf()) views.push_back(&child);
        // Goes on below an object that is off, so a lock inside a closed panel becomes a further
        // view. Shown switches the panel on with it.
        Views(child, views);
    }
}

// Switches the object and everything above it on, and back as it was.
class Shown {
public:
    explicit Shown(SceneObject* object) {
        // A null object collects nothing, which leaves the canvas as the scene starts it.
        for (SceneObject* at = object; at; at = at->Parent()) {
            if (!at->ActiveSelf()) switched_.push_back(at);
        }
        // Runs from the outermost object inwards, so the object itself is switched on last, under
        // parents that are already on.
        for (auto it = switched_.rbegin(); it != switched_.rend(); ++it) (*it)->SetActive(true);
    }
    ~Shown() {
        // Touches only what the constructor switched, so with one Shown inside another the inner
        // one leaves the outer one's objects on.
        for (SceneObject* object : switched_) object->SetActive(false);
    }
    // A copy would switch the same objects off a second time, while the original still needs them
    // on.
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

private:
    // Innermost object first. The pointers are borrowed, so the scene has to outlive this object.
    std::vector<SceneObject*> switched_;
};

class SlotLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(SlotLayout, NoSlotCoversALiveControlOrTextOnAnyScreen) {
    const Json scene = ReadSceneJson(GetParam());
    Json layout = {{"objects", Json::array()}};
    for (const Json& root : scene["objects"]) {
        if (HasCanvas(root)) layout["objects"].push_back(LayoutOnly(root));
    }
    if (layout["objects"].empty()) GTEST_SKIP() << GetParam() << " has no UI";

    TempProject project;
    Engine engine(EngineOptions{{}, {}, 1, true});
    SceneLoadResult loaded = ReadSceneFile(project.Write("scenes/Layout.json", layout.dump()), project.Dir(), engine.Assets());
    ASSERT_TRUE(loaded.scene) << (loaded.faults.empty() ? "" : loaded.faults.front());
    std::vector<SceneObject*> canvases;
    // Taken before the scene moves into the engine; the move passes on ownership and the objects
    // stay at their addresses.
    for (const auto& root : loaded.scene->roots) canvases.push_back(root.get());
    engine.Scenes().Activate(std::move(loaded.scene));

    AdService& ads = engine.Module<AdService>();
    // With all slots on, the strips narrow the layout and the box has to be placed in what is
    // left.
    for (const BannerSlot& slot : ads.Backend().Slots()) ads.ShowBanner(slot.slot);
    int placedBoxes = 0;
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        ads.SetDensity(screen.density);
        for (SceneObject* canvas : canvases) {
            // The null entry stands for the canvas as it starts, before one of its hidden objects
            // is switched on.
            std::vector<SceneObject*> views = {nullptr};
            Views(*canvas, views);
            Shown canvasOn(canvas);
            for (SceneObject* view : views) {
                Shown viewOn(view);
                // Read again for each view, since switching an object on can bring new marks with
                // it.
                std::vector<UiMark> marks = LiveUiMarks(engine.Module<UiEventSystem>().RootCanvases(), screen.size);
                for (const AdService::PlacedSlot& slot : ads.PlaceBanners(screen.size)) {
                    bool box = StripEdge(*slot.slot) == Edge::None;
                    // Adds 1 for a box and 0 for a banner.
                    placedBoxes += box;
                    // A banner keeps the strip it runs in.
                    ScreenRect taken = box ? slot.rect : StripOf(*slot.slot, screen.size, screen.density);
                    for (const UiMark& mark : marks) {
                        if (!Overlap(taken, mark.rect)) continue;
                        ADD_FAILURE() << "slot " << slot.slot->slot << " (" << slot.slot->kind << ") covers "
                                      << PathOf(*mark.object) << " with "
                                      << (view ? PathOf(*view) : PathOf(*canvas)) << " shown";
                    }
                }
            }
        }
    }
    // Without this the test would pass if no box were ever placed, as there would be nothing to
    // overlap. One place over all screens and views is enough, because a crowded view may rightly
    // have none.
    EXPECT_GT(placedBoxes, 0) << "the medium rectangle never found a place";
}

// Runs when the tests are registered, so a scene added to the folder is tested without a change
// here. The sort gives a fixed order, which directory_iterator does not promise.
std::vector<std::string> SceneFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FURROW_SOURCE_DIR "/scenes")) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() == ".json" && file.filename() != "build.json" && file.filename() != "settings.json") {
            files.push_back(file.filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    // Cuts the five characters of ".json" and then keeps letters and digits, since googletest does
    // not accept a space in a test name: "GamePlay 1.json" becomes GamePlay1. Two files that
    // differ only in the characters dropped would clash, and googletest refuses duplicate names.
    for (char c : info.param.substr(0, info.param.size() - 5)) {
        // The cast is needed because isalnum is undefined for a negative char, which a byte
        // outside ASCII can be.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SlotLayout, ::testing::ValuesIn(SceneFiles()), TestNameOf);

}  // namespace
}  // namespace furrow::testing
