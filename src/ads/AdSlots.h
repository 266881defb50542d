#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ads/HouseAds.h"
#include "platform/ui/UiRect.h"

namespace furrow {

class Canvas;
class SceneObject;

// Where the advert slots stand on the screen. Slot sizes are in
// density-independent units, scaled by the display's density (1 at 160 dots
// an inch), so a phone shows a banner at its real size. A banner anchored
// to the top or the bottom keeps the strip of its height across the whole
// screen: the UI lays out in the rest. The medium rectangle stands only
// where it covers no live control and no text of the UI as laid out now.

// The density of a display of `dpi` dots an inch; 1 when it is not known.
float DensityOfDpi(float dpi);

// A box of `size` pixels at an anchor of the screen ("top", "bottom-left", "centre", ...).
ScreenRect BannerRect(Vector2 size, Vector2 screen, std::string_view anchor);
ScreenRect SlotRect(const BannerSlot& slot, Vector2 screen, float density);
// The edge a banner runs along, keeping a strip of its height across the
// screen; None for a slot that stands by itself (the medium rectangle).
enum class Edge { None, Bottom, Top };
Edge StripEdge(const BannerSlot& slot);
// The strip a top or bottom banner keeps: its height, the screen's width.
ScreenRect StripOf(const BannerSlot& slot, Vector2 screen, float density);

// Something of the UI a slot must leave uncovered.
struct UiMark {
    ScreenRect rect;
    const SceneObject* object;
};
// The live controls (pointer handlers, except touch areas as big as half
// the screen, which are for looking around) and the texts shown, under the
// root canvases given (UiEventSystem::RootCanvases), laid out on a screen
// of `screen` pixels.
std::vector<UiMark> LiveUiMarks(const std::vector<Canvas*>& canvases, Vector2 screen);

// A place for a box of `size` in `area` over none of `taken` and never over
// the area's middle, where the followed vehicle stands: at `anchor`
// ("bottom-left", "top", ...) if that is free, else the first free of the
// corners and the edges' middles.
std::optional<ScreenRect> FreeSpot(Vector2 size, const ScreenRect& area, std::string_view anchor,
                                   const std::vector<UiMark>& taken);

bool Overlap(const ScreenRect& a, const ScreenRect& b);

}  // namespace furrow
