#pragma once

#include <cstdint>
#include <optional>

#include "ads/AdSlots.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow {

class AdService;
class WindowQuads;

// Where the advert layer's own buttons sit on a screen of a given size.
struct AdLayout {
    ScreenRect panel;         // the full-screen advert's card, or the consent prompt
    ScreenRect closeButton;   // on a full-screen advert
    ScreenRect actionButton;  // on an interstitial: where its house advert leads
    ScreenRect allowButton;   // on the consent prompt
    ScreenRect denyButton;
};
AdLayout LayOutAds(Vector2 screenSize);

// Draws the house adverts over everything: the shown banners (each top and
// bottom banner in a strip of its own across the screen), and a
// full-screen interstitial or rewarded advert with its countdown and close
// button; before consent is answered, the consent prompt.
void AddAdverts(AdService& ads, Vector2 screenSize, Vector2 pointer, WindowQuads& quads);

// Whether the adverts cover the game now (a full-screen advert or the
// consent prompt): then no input reaches the game.
bool AdvertsCoverGame(const AdService& ads);

// A pointer pressed on the advert layer, and what it was pressed on.
struct AdPress {
    enum class On { Advert, Close, Action, Allow, Deny };
    On on = On::Advert;
    uint64_t advert = 0;  // the house advert whose action it is
};
// Where a press at `position` lands on the advert layer: anywhere while the
// adverts cover the game, else on a shown banner (its strip included), or
// nothing when the game takes it.
std::optional<AdPress> PressAdverts(AdService& ads, Vector2 screenSize, Vector2 position);
// The release of a press the advert layer took: a click on what was
// pressed when the pointer is still on it.
void ReleaseAdverts(AdService& ads, Vector2 screenSize, const AdPress& press, Vector2 position);

}  // namespace furrow
