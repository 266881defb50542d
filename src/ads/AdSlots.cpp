/*
 * Works out where banner slots stand, in screen pixels with y growing upwards. A slot's size is
 * scaled by the density and set at its anchor, and a banner along an edge widens that box into a
 * strip. For a slot that stands by itself, LiveUiMarks walks the canvases and collects what must
 * stay uncovered, and FreeSpot takes those marks and looks for a place clear of them. Nothing is
 * kept between calls, so marks hold only for the layout they were taken from.
 */
#include "ads/AdSlots.h"

#include <algorithm>
#include <array>

#include "platform/core/SceneObject.h"
#include "platform/input/PointerHandler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphics.h"

namespace furrow {

namespace {

constexpr float kBaseDpi = 160;
// A glyph of the UI's font is about this wide for its height, on average.
constexpr float kGlyphWidth = 0.6f;

// A substring match, so "bottom-left" counts as both bottom and left, and "centre" as no side at
// all.
bool Anchored(std::string_view anchor, std::string_view side) { return anchor.find(side) != std::string_view::npos; }

ScreenRect AtAnchor(Vector2 size, const ScreenRect& area, std::string_view anchor) {
    // Starts centred, then each side named overrides its own axis. A 320 by 50 box at "top" of a
    // 1080 by 1920 area stays centred in x, 380 to 700, and takes y 1870 to 1920.
    Vector2 low = area.min + (area.Size() - size) * 0.5f;
    if (Anchored(anchor, "left")) low.x = area.min.x;
    if (Anchored(anchor, "right")) low.x = area.max.x - size.x;
    if (Anchored(anchor, "top")) low.y = area.max.y - size.y;
    if (Anchored(anchor, "bottom")) low.y = area.min.y;
    return {low, low + size};
}

// Where a text's letters are: centred in its rectangle, one line of its
// font's height per line of text.
ScreenRect TextExtent(const Text& text, const UiPlacement& placed) {
    ScreenRect rect = placed.OnScreen();
    float height = static_cast<float>(text.fontSize) * placed.scale.y;
    size_t longest = 0, lines = 1, run = 0;
    for (char c : text.text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per UTF-8 character
            longest = std::max(longest, ++run);
        }
    }
    // An estimate from the longest line, cut to the text's rectangle. "Go" above "Home" at font
    // size 20 and scale 1 has 4 characters and 2 lines: 4 * 20 * 0.6 = 48 wide and 2 * 20 * 1.2 =
    // 48 high.
    Vector2 size{std::min(rect.Size().x, static_cast<float>(longest) * height * kGlyphWidth),
                 std::min(rect.Size().y, static_cast<float>(lines) * height * 1.2f)};
    Vector2 center = rect.Center();
    return {center - size * 0.5f, center + size * 0.5f};
}

void MarksIn(const SceneObject& object, const UiPlacement& placed, float touchArea, std::vector<UiMark>& marks) {
    // An inactive object ends the walk for its whole subtree, while a disabled component below is
    // skipped alone.
    if (!object.ActiveInScene()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        ScreenRect rect = placed.OnScreen();
        if (dynamic_cast<const PointerHandler*>(component.get())) {
            // The rectangle's full area decides, and a handler of exactly the limit is already
            // left out.
            if (rect.Size().x * rect.Size().y < touchArea) marks.push_back({rect, &object});
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (!text->text.empty() && text->color.a > 0) marks.push_back({TextExtent(*text, placed), &object});
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        // A child is laid out from its parent's placement, so placements have to be worked out
        // from the canvas downwards.
        MarksIn(child, ChildPlacement(placed, child), touchArea, marks);
    }
}

}  // namespace

// A display of 320 dots an inch gives 2, which makes a 320 by 50 slot 640 by 100 pixels.
float DensityOfDpi(float dpi) { return dpi > 0 ? dpi / kBaseDpi : 1; }

ScreenRect BannerRect(Vector2 size, Vector2 screen, std::string_view anchor) {
    return AtAnchor(size, {{0, 0}, screen}, anchor);
}

ScreenRect SlotRect(const BannerSlot& slot, Vector2 screen, float density) {
    return BannerRect(slot.size * density, screen, slot.anchor);
}

Edge StripEdge(const BannerSlot& slot) {
    // The kind is tested first because a medium rectangle at "bottom-left" also matches "bottom"
    // and would otherwise take a strip.
    if (slot.kind != "banner") return Edge::None;
    if (Anchored(slot.anchor, "top")) return Edge::Top;
    if (Anchored(slot.anchor, "bottom")) return Edge::Bottom;
    return Edge::None;
}

ScreenRect StripOf(const BannerSlot& slot, Vector2 screen, float density) {
    ScreenRect rect = SlotRect(slot, screen, density);
    return {{0, rect.min.y}, {screen.x, rect.max.y}};
}

std::vector<UiMark> LiveUiMarks(const std::vector<Canvas*>& canvases, Vector2 screen) {
    std::vector<UiMark> marks;
    float touchArea = screen.x * screen.y * 0.5f;
    for (const Canvas* canvas : canvases) {
        MarksIn(canvas->Object(), CanvasPlacement(*canvas, screen), touchArea, marks);
    }
    return marks;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    // Strict comparisons: boxes that only share an edge, such as x 0 to 100 and x 100 to 200, do
    // not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::optional<ScreenRect> FreeSpot(Vector2 size, const ScreenRect& area, std::string_view anchor,
                                   const std::vector<UiMark>& taken) {
    // Past this check the box fits the area, so every place tried below lies wholly inside it.
    if (size.x > area.Size().x || size.y > area.Size().y) return std::nullopt;
    static constexpr std::array<std::string_view, 8> kPlaces = {"bottom-left", "bottom-right", "top-left", "top-right",
                                                                "left",        "right",        "bottom",   "top"};
    // The followed vehicle stands at the middle of the view: the box never hides it.
    const Vector2 middle = (area.min + area.max) * 0.5f;
    // One pixel up and right of the middle. In a 600 by 500 area a 300 by 250 box fits at
    // "bottom-left", where it ends at the middle, but not at "top-right", where it starts there.
    const ScreenRect subject{middle, middle + Vector2{1, 1}};
    auto free = [&](const ScreenRect& spot) {
        return !Overlap(spot, subject) &&
               std::none_of(taken.begin(), taken.end(), [&](const UiMark& mark) { return Overlap(spot, mark.rect); });
    };
    ScreenRect wanted = AtAnchor(size, area, anchor);
    if (free(wanted)) return wanted;
    // The order is the preference, corners before edges. A box wanted at "centre" covers the
    // middle, so it ends up here and tries "bottom-left" first.
    for (std::string_view place : kPlaces) {
        ScreenRect spot = AtAnchor(size, area, place);
        if (free(spot)) return spot;
    }
    return std::nullopt;
}

}  // namespace furrow
