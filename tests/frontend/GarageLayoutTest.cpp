/*
 * Checks the garage panel in the project's own main menu scene without starting an engine.
 * GarageButtons parses the scene file and finds the panel, and CollectButtons walks down from it,
 * adding up positions into one flat list of button rectangles. One test compares the rectangles
 * pair by pair, the other measures each label with the game's font through stb_truetype.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_truetype.h>

#include "app/window/ui/Font.h"

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

struct PlacedButton {
    std::string name;
    float left, right, bottom, top;  // canvas units, from the panel's centre
    std::string label;
    // Stays 0, with an empty label, for a button that has no Text child; such a button passes the
    // fit checks unless its size is negative.
    float fontSize = 0;
};

// Returns the first component of that class, or null. The pointer leads into the caller's JSON and
// is good only as long as that lives.
const Json* Component(const Json& object, const std::string& kind) {
    if (!object.contains("components")) return nullptr;
    for (const Json& component : object["components"]) {
        if (component["class"] == kind) return &component;
    }
    return nullptr;
}

// The garage's rectangles all sit on their parents' centres, so a button's
// place is the sum of its own and its parents' positions.
void CollectButtons(const Json& object, float x, float y, std::vector<PlacedButton>& buttons) {
    // An object without a rectangle adds no offset, so its children keep the centre handed down.
    // With a parent at x 100, a button at -30 and 80 wide is centred on 70 and spans 30 to 110.
    const Json* rect = Component(object, "UiRect");
    if (rect) {
        x += (*rect)["position"][0].get<float>();
        y += (*rect)["position"][1].get<float>();
    }
    if (Component(object, "Button") && rect) {
        float halfWidth = (*rect)["size"][0].get<float>() / 2, halfHeight = (*rect)["size"][1].get<float>() / 2;
        PlacedButton button{object["name"], x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight, "", 0};
        // Only direct children are searched for the label, and the last Text found wins. value()
        // returns a copy, so the text is taken out inside the loop.
        for (const Json& child : object.value("children", Json::array())) {
            if (const Json* text = Component(child, "Text")) {
                button.label = (*text)["text"];
                button.fontSize = (*text)["fontSize"];
            }
        }
        buttons.push_back(button);
    }
    // x and y are passed by value, so each sibling starts from the same parent centre.
    for (const Json& child : object.value("children", Json::array())) CollectButtons(child, x, y, buttons);
}

std::vector<PlacedButton> GarageButtons() {
    std::ifstream file(std::string(FURROW_SOURCE_DIR) + "/scenes/MainMenu.json");
    const Json scene = Json::parse(file);
    for (const Json& root : scene["objects"]) {
        if (root["name"] != "Canvas") continue;
        for (const Json& panel : root["children"]) {
            if (panel["name"] != "GaragePanel") continue;
            std::vector<PlacedButton> buttons;
            // The panel's own position is left out: it would shift all buttons alike and change
            // neither overlaps nor sizes.
            for (const Json& child : panel["children"]) CollectButtons(child, 0, 0, buttons);
            return buttons;
        }
    }
    // ASSERT and FAIL cannot be used in a function that returns a value, so the failure is
    // recorded and an empty list returned.
    ADD_FAILURE() << "MainMenu.json has no Canvas/GaragePanel";
    return {};
}

// "Buy" and "Select" take turns in one place: a tractor is either owned or not.
bool ShownTogether(const PlacedButton& a, const PlacedButton& b) {
    auto either = [&](const char* name) { return a.name == name || b.name == name; };
    return !(either("Buy") && either("Select"));
}

TEST(GarageLayout, NoTwoButtonsOverlap) {
    const std::vector<PlacedButton> buttons = GarageButtons();
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const PlacedButton &a = buttons[i], &b = buttons[j];
            if (!ShownTogether(a, b)) continue;
            // The comparisons are strict, so buttons that only share an edge, one ending at 100
            // and the next starting there, do not overlap.
            bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
            EXPECT_FALSE(overlap) << a.name << " and " << b.name;
        }
    }
}

TEST(GarageLayout, EachLabelFitsItsButton) {
    std::ifstream fontFile(kGameFontFile, std::ios::binary);
    ASSERT_TRUE(fontFile) << kGameFontFile;
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(fontFile)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The font info keeps a pointer into the bytes, so the vector must outlive the measuring loop.
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)));
    for (const PlacedButton& button : GarageButtons()) {
        float scale = stbtt_ScaleForPixelHeight(&info, button.fontSize);
        float width = 0;
        for (char c : button.label) {
            int advance = 0, bearing = 0;
            // The cast keeps bytes above 127 from turning into negative code points.
            stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(c), &advance, &bearing);
            width += static_cast<float>(advance) * scale;
        }
        // Leaves half the font size free on each side: at size 20, a button 160 wide takes a label
        // of up to 140.
        EXPECT_LE(width, button.right - button.left - button.fontSize) << button.name << ": \"" << button.label << "\"";
        EXPECT_LE(button.fontSize, button.top - button.bottom) << button.name;
    }
}

}  // namespace
}  // namespace furrow::testing
