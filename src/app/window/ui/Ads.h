#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow {

class AdService;
class WindowQuads;

// Where the advert layer's own buttons sit on a screen of a given size.
struct AdLayout {
    ScreenRect panel;        // the full-screen advert's card, or the consent prompt
    ScreenRect closeButton;  // on a full-screen advert
    ScreenRect allowButton;  // on the consent prompt
    ScreenRect denyButton;
};
AdLayout LayOutAds(Vector2 screenSize);
// Where a banner slot shows: its size at its anchor ("top", "bottom-left", "centre", ...).
ScreenRect BannerRect(Vector2 anchorSize, Vector2 screenSize, std::string_view anchor);

// Draws the house adverts over everything: the shown banners, and a
// full-screen interstitial or rewarded advert with its countdown and close
// button; before consent is answered, the consent prompt.
void AddAdverts(AdService& ads, Vector2 screenSize, Vector2 mouse, WindowQuads& quads);

// Whether the advert layer takes the pointer now (a full-screen advert or
// the consent prompt covers the game).
bool AdvertsTakePointer(AdService& ads);
// A click (press and release) at `position`: closes the open advert on its
// close button, or answers the consent prompt. Call only while the adverts
// take the pointer.
void ClickAdverts(AdService& ads, Vector2 screenSize, Vector2 position);

}  // namespace furrow
