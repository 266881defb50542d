#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

Json MainMenuScene() {
    std::ifstream file(std::string(FURROW_SOURCE_DIR) + "/scenes/MainMenu.json");
    return Json::parse(file);
}

// An object by its path from the scene's roots; null when there is none.
const Json* Find(const Json& scene, const std::string& path) {
    const Json* level = &scene["objects"];
    const Json* found = nullptr;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        found = nullptr;
        for (const Json& object : *level) {
            if (object["name"] == name) found = &object;
        }
        if (!found || end == std::string::npos) return found;
        level = &(*found)["children"];
        start = end + 1;
    }
}

const Json* Component(const Json& object, const std::string& kind) {
    if (!object.contains("components")) return nullptr;
    for (const Json& component : object["components"]) {
        if (component["class"] == kind) return &component;
    }
    return nullptr;
}

// Each grid of the profile panel against the menu's picture list that its
// save button stores an index into: the grid may hold no more items than the
// list, and item i shows the picture the menu shows for i (or its tile).
TEST(ProfileGrids, EachItemShowsThePictureTheMenuShowsForItsIndex) {
    const Json scene = MainMenuScene();
    const Json* manager = Find(scene, "MenuManager");
    ASSERT_NE(manager, nullptr);
    const Json& menu = *Component(*manager, "MainMenuManager");
    struct GridCase {
        const char* grid;
        const char* saveCall;
        const char* pictures;
    };
    for (const GridCase& c : {GridCase{"Canvas/ProfilePanel/Avatars", "CountySelection.AvatarBtn", "AllAvatar"},
                              GridCase{"Canvas/ProfilePanel/Flags", "CountySelection.CountryBtn", "AllFlags"}}) {
        SCOPED_TRACE(c.grid);
        const Json* grid = Find(scene, c.grid);
        ASSERT_NE(grid, nullptr);
        const Json& selection = *Component(*grid, "CountySelection");
        const Json* save = Find(scene, selection["SaveBtn"]);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ((*Component(*save, "Button"))["onClick"][0]["call"], c.saveCall);

        const Json& pictures = menu[c.pictures];
        const Json& items = selection["SelectedPngs"];
        ASSERT_LE(items.size(), pictures.size()) << c.pictures << " is shorter than the grid";
        for (size_t i = 0; i < items.size(); ++i) {
            const Json* item = Find(scene, items[i]);
            ASSERT_NE(item, nullptr) << items[i];
            const std::string shown = (*Component(*item, "Image"))["sprite"];
            const std::string listed = pictures[i];
            EXPECT_TRUE(shown == listed || shown == listed + "-tile") << items[i] << " shows " << shown << ", "
                                                                      << c.pictures << "[" << i << "] is " << listed;
        }
    }
}

}  // namespace
}  // namespace furrow::testing
