/*
 * Checks where advert slots end up on a screen, first with the placement functions on plain
 * rectangles and then along the whole path through service and UI. On that path the service shows
 * its banners, the UI event system narrows its layout area by their strips, LiveUiMarks lists what
 * has to stay uncovered, and PlaceBanners fits the box around those marks. Coordinates are pixels
 * with the origin at the lower left, so a top strip lies at the largest y.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {
namespace {

constexpr Vector2 kBox{300, 250};
// A 1280x720 screen less a strip of 50 at the bottom and one at the top, which leaves y from 50 to
// 670.
constexpr ScreenRect kArea{{0, 50}, {1280, 670}};

struct SpotCase {
    std::string name;
    std::vector<ScreenRect> taken;
    // Empty when the box is expected to find no place.
    std::optional<Vector2> at;  // the spot's lower-left corner
};
void PrintTo(const SpotCase& c, std::ostream* out) { *out << c.name; }

class Spot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(Spot, TheBoxStandsAtItsAnchorOrTheFirstFreePlace) {
    std::vector<UiMark> taken;
    // The marks carry no object; the rectangle alone stands for the control.
    for (const ScreenRect& rect : GetParam().taken) taken.push_back({rect, nullptr});
    std::optional<ScreenRect> spot = FreeSpot(kBox, kArea, "bottom-left", taken);
    ASSERT_EQ(spot.has_value(), GetParam().at.has_value());
    // The assertion above has matched both sides, so a missing spot is the expected end of the
    // case, and past this line both values can be dereferenced.
    if (!spot) return;
    EXPECT_EQ(spot->min, *GetParam().at);
    EXPECT_EQ(spot->Size(), kBox);
}

// At its anchor the box would cover x 0 to 300 and y 50 to 300, so this rectangle is in its way.
const ScreenRect kSteering{{20, 60}, {280, 180}};
// Blocks the lower right corner, where the box would start at x 1280 - 300 = 980.
const ScreenRect kPedals{{1000, 60}, {1260, 200}};
// Blocks the upper right corner, where the box would cover x 980 to 1280 and y 420 to 670.
const ScreenRect kTopButtons{{960, 500}, {1270, 660}};
const ScreenRect kTitle{{500, 600}, {780, 660}};

// Against the top the box starts at y 670 - 250 = 420, and halfway up the left edge at 50 + (620 -
// 250) / 2 = 235. The last case leaves a hole of 600 by 450 in the middle, x 340 to 940 and y 110
// to 560. The box would fit there, yet the answer is no spot, because the centre is not a place
// that a box anchored to this corner may fall back to.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spot,
    ::testing::Values(SpotCase{"FreeAnchor", {}, Vector2{0, 50}},
                      SpotCase{"SteeringInTheWayGoesRight", {kSteering}, Vector2{980, 50}},
                      SpotCase{"BothLowCornersTakenGoesUp", {kSteering, kPedals}, Vector2{0, 420}},
                      SpotCase{"EveryCornerTakenGoesToAnEdgesMiddle",
                               {kSteering, kPedals, kTopButtons, {{0, 560}, {100, 670}}}, Vector2{0, 235}},
                      SpotCase{"NowhereFree", {{{0, 50}, {1280, 670}}}, std::nullopt},
                      SpotCase{"OnlyTheMiddleFreeLeavesNoSpot",
                               {{{0, 50}, {340, 670}}, {{940, 50}, {1280, 670}}, {{0, 560}, {1280, 670}},
                                {{0, 50}, {1280, 110}}},
                               std::nullopt}),
    CaseName());

TEST(AdSlots, ABoxBiggerThanTheRoomHasNoSpot) {
    // The width of 320 would do, but the room is 200 high and the box 250, so it fails with
    // nothing in the way.
    EXPECT_FALSE(FreeSpot({300, 250}, {{0, 0}, {320, 200}}, "centre", {}));
}

TEST(AdSlots, SizesScaleWithTheDisplaysDensity) {
    EXPECT_EQ(DensityOfDpi(160), 1);
    // Density is dots per inch divided by 160, so 400 gives 2.5.
    EXPECT_EQ(DensityOfDpi(400), 2.5f);
    EXPECT_EQ(DensityOfDpi(0), 1) << "unknown";
    BannerSlot top{0, "banner", "top", {320, 50}};
    ScreenRect rect = SlotRect(top, {2340, 1080}, 2.5f);
    // 320 by 50 at density 2.5 comes to 800 by 125 pixels.
    EXPECT_EQ(rect.Size(), (Vector2{800, 125}));
    EXPECT_EQ(rect.max.y, 1080);
    // The strip kept clear runs across the whole screen, 2340 wide, though the banner in it is
    // 800.
    EXPECT_EQ(StripOf(top, {2340, 1080}, 2.5f).Size(), (Vector2{2340, 125}));
    EXPECT_EQ(StripEdge(top), Edge::Top);
    // A box claims no strip along an edge, so the layout does not shrink for it.
    EXPECT_EQ(StripEdge({1, "medium-rectangle", "bottom-left", {300, 250}}), Edge::None);
}

// A canvas with a button, a title and a look-around area under the whole screen.
TEST(AdSlots, TheUiLaysOutClearOfTheShownStripsAndTheBoxClearOfItsControls) {
    Engine engine;
    engine.Module<UiEventSystem>();
    auto scene = std::make_unique<Scene>();
    auto canvas = std::make_unique<SceneObject>("Canvas");
    canvas->AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 anchor, Vector2 size) -> SceneObject& {
        SceneObject& object = canvas->CreateChild(name);
        UiRect& rect = object.AddComponent<UiRect>();
        // With both anchors and the pivot on one point, the rectangle sits flush against that
        // corner or edge of its parent.
        rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
        rect.size = size;
        return object;
    };
    SceneObject& look = place("Look", {0.5f, 0.5f}, {0, 0});
    // Anchors in opposite corners and a size of 0 stretch the area over its whole parent.
    look.GetComponent<UiRect>()->anchorMin = {0, 0};
    look.GetComponent<UiRect>()->anchorMax = {1, 1};
    look.AddComponent<Image>();
    look.AddComponent<Button>();
    SceneObject& steer = place("Steer", {0, 0}, {300, 120});
    steer.AddComponent<Image>();
    steer.AddComponent<Button>();
    place("Title", {0.5f, 1}, {600, 60}).AddComponent<Text>().text = "Mission";
    place("Empty", {1, 1}, {200, 60}).AddComponent<Text>();
    // Taken before the canvas moves into the scene. The object stays where it is but the pointer
    // is empty afterwards, so place must not be called after the move either.
    SceneObject& canvasObject = *canvas;
    scene->roots.push_back(std::move(canvas));
    engine.Scenes().Activate(std::move(scene));

    AdService& ads = engine.Module<AdService>();
    ads.SetDensity(2);
    ads.ShowBanner(0);
    ads.ShowBanner(2);
    ads.ShowBanner(1);
    Vector2 screen{1280, 720};
    ScreenRect area = engine.Module<UiEventSystem>().LayoutArea(screen);
    // At density 2 a strip of 50 takes 100 pixels, so of the 720 there remain y 100 to 620. The
    // box in slot 1 changes nothing here.
    EXPECT_EQ(area.min.y, 100);
    EXPECT_EQ(area.max.y, 620);
    EXPECT_EQ(ScreenRectOf(*canvasObject.FindChild("Steer"), screen)->min.y, 100) << "anchored to the bottom, above the strip";

    // Read after the banners are shown, because their strips have moved the controls; earlier
    // marks would hold the old places.
    std::vector<UiMark> marks = LiveUiMarks(engine.Module<UiEventSystem>().RootCanvases(), screen);
    std::vector<std::string> marked;
    for (const UiMark& mark : marks) marked.push_back(mark.object->Name());
    EXPECT_EQ(marked, (std::vector<std::string>{"Steer", "Title"})) << "the look-around area and an empty text are free";

    std::vector<AdService::PlacedSlot> placed = ads.PlaceBanners(screen);
    ASSERT_EQ(placed.size(), 3u);
    for (const AdService::PlacedSlot& slot : placed) {
        EXPECT_EQ(slot.rect.Size(), slot.slot->size * 2) << slot.slot->slot;
        for (const UiMark& mark : marks) EXPECT_FALSE(Overlap(slot.rect, mark.rect)) << slot.slot->slot << " on " << mark.object->Name();
    }
    ads.HideAllBanners();
    EXPECT_EQ(engine.Module<UiEventSystem>().LayoutArea(screen).Size(), screen);
}

}  // namespace
}  // namespace furrow::testing
