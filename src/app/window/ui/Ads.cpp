/*
 * Draws the adverts and the consent prompt as quads over the game, and works out what a press on
 * them means. AddAdverts paints banners first, then at most one of the full-screen advert, the
 * consent prompt and the loading notice. PressAdverts tests in the same order of precedence, and
 * both sides take their rectangles from LayOutAds and PlaceBanners, so what is drawn is what can
 * be pressed. ReleaseAdverts repeats the press test and acts only when it gives the same answer.
 * No state is kept here: it all lives in the AdService. Y grows upwards.
 */
#include "app/window/ui/Ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "app/window/ui/Quads.h"

namespace furrow {

namespace {

constexpr Color kShade{0.02f, 0.03f, 0.05f, 0.78f};
constexpr Color kCard{0.96f, 0.93f, 0.84f, 1};
constexpr Color kInk{0.13f, 0.11f, 0.09f, 1};
constexpr Color kStrip{0.06f, 0.08f, 0.06f, 0.96f};
constexpr Color kBanner{0.16f, 0.30f, 0.16f, 1};
constexpr Color kBannerEdge{0.95f, 0.78f, 0.25f, 1};
constexpr Color kAccent{0.85f, 0.42f, 0.12f, 1};
constexpr Color kQuiet{0.45f, 0.45f, 0.45f, 1};
constexpr Color kHover{1, 1, 1, 0.25f};
constexpr Color kWhiteText{1, 1, 1, 1};

ScreenRect Centered(Vector2 center, Vector2 size) {
    Vector2 half = size * 0.5f;
    return {center - half, center + half};
}

// Text inside `box`, at most `height` a line: on one line if it fits, else
// on two split at the space nearest its middle, smaller as it must be.
void AddFitted(WindowQuads& quads, const std::string& text, const ScreenRect& box, float height, Color color) {
    // Width is taken to grow in step with height: text 200 wide at height 20 in a box 100 wide
    // gets 20 * 100 / 200 = 10. The floor of 1 avoids dividing by zero for text without width.
    Vector2 room = box.Size();
    float oneLine = std::min(height, height * room.x / std::max(quads.TextSize(text, height).x, 1.0f));
    size_t split = std::string::npos;
    // Distance from the middle, doubled to stay in whole numbers, and branched because size_t
    // can't go below zero. "Plough the north field" has 22 characters and spaces at 6, 10 and 16,
    // scoring 10, 2 and 10, so it splits at 10. A tie keeps the earlier space.
    auto offMiddle = [&text](size_t at) { return at * 2 > text.size() ? at * 2 - text.size() : text.size() - at * 2; };
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        if (split == std::string::npos || offMiddle(at) < offMiddle(split)) split = at;
    }
    // One line is kept if it shrinks by no more than a fifth, if there is no space to split at, or
    // if the box is too low. Two lines with centres 1.2 heights apart take up about 2.2 heights,
    // hence the 2.4.
    if (oneLine >= height * 0.8f || split == std::string::npos || room.y < height * 2.4f) {
        quads.AddText(text, box.Center(), std::min(oneLine, room.y), color);
        return;
    }
    std::string first = text.substr(0, split), second = text.substr(split + 1);
    float widest = std::max(quads.TextSize(first, height).x, quads.TextSize(second, height).x);
    // The wider half sets the size for both, so the two lines match.
    float twoLines = std::min(height, height * room.x / std::max(widest, 1.0f));
    quads.AddText(first, box.Center() + Vector2{0, twoLines * 0.6f}, twoLines, color);
    quads.AddText(second, box.Center() - Vector2{0, twoLines * 0.6f}, twoLines, color);
}

void AddButton(WindowQuads& quads, const ScreenRect& rect, const std::string& label, Color fill, Vector2 pointer) {
    quads.AddRect(rect, fill);
    if (rect.Contains(pointer)) quads.AddRect(rect, kHover);
    // The label gets 84% of the button's height for text of 50%, short of the 2.4 text heights
    // AddFitted wants for two lines, so a label stays on one line and shrinks.
    Vector2 inset = rect.Size() * 0.08f;
    AddFitted(quads, label, {rect.min + inset, rect.max - inset}, rect.Size().y * 0.5f, kWhiteText);
}

// A banner's action: the right part of a strip banner, the bottom of a box.
ScreenRect BannerAction(const ScreenRect& banner, bool box) {
    Vector2 size = banner.Size();
    if (box) return {{banner.min.x + size.x * 0.12f, banner.min.y + size.y * 0.08f},
                     {banner.max.x - size.x * 0.12f, banner.min.y + size.y * 0.26f}};
    // A 300 by 50 strip banner has its action from x 192 to 291 and y 8 to 42, measured from its
    // lower left corner.
    return {{banner.min.x + size.x * 0.64f, banner.min.y + size.y * 0.16f},
            {banner.max.x - size.x * 0.03f, banner.max.y - size.y * 0.16f}};
}

void AddBanners(AdService& ads, Vector2 screen, Vector2 pointer, WindowQuads& quads) {
    for (const AdService::PlacedSlot& placed : ads.PlaceBanners(screen)) {
        const BannerSlot& slot = *placed.slot;
        const ScreenRect& rect = placed.rect;
        const HouseCampaign& campaign = ads.CampaignOf(ads.Backend().BannerNumber(slot.slot));
        bool box = StripEdge(slot) == Edge::None;
        // The strip goes down before the banner, which would otherwise be hidden under it.
        if (!box) quads.AddRect(StripOf(slot, screen, ads.Density()), kStrip);
        quads.AddRect(rect, kBanner);
        quads.AddOutline(rect, std::max(1.0f, ads.Density() * 2), kBannerEdge);
        Vector2 size = rect.Size();
        if (box) {
            // The box stacks three bands that don't overlap: title from 66% to 94% of its height,
            // line from 32% to 62%, action from 8% to 26%. The upper two are high enough for
            // AddFitted to use two lines.
            AddFitted(quads, campaign.title, {{rect.min.x + size.x * 0.06f, rect.min.y + size.y * 0.66f},
                                              {rect.max.x - size.x * 0.06f, rect.max.y - size.y * 0.06f}},
                      size.y * 0.11f, kWhiteText);
            AddFitted(quads, campaign.line, {{rect.min.x + size.x * 0.06f, rect.min.y + size.y * 0.32f},
                                             {rect.max.x - size.x * 0.06f, rect.min.y + size.y * 0.62f}},
                      size.y * 0.075f, kWhiteText);
        } else {
            // A strip banner leaves out the campaign's line. The title ends at 60% of the width,
            // before the action starts at 64%.
            AddFitted(quads, campaign.title, {{rect.min.x + size.x * 0.04f, rect.min.y + size.y * 0.12f},
                                              {rect.min.x + size.x * 0.60f, rect.max.y - size.y * 0.12f}},
                      size.y * 0.36f, kWhiteText);
        }
        // The button only shows where the banner leads; PressAdverts accepts a press anywhere on
        // the banner as its action.
        AddButton(quads, BannerAction(rect, box), campaign.action, kAccent, pointer);
    }
}

// The dimmed screen and the card that full-screen adverts and the consent
// prompt sit on.
void AddCard(const AdLayout& layout, Vector2 screen, WindowQuads& quads) {
    // The shade covers the banners too, as AddAdverts has painted them by then.
    quads.AddRect({{0, 0}, screen}, kShade);
    quads.AddRect(layout.panel, kCard);
    quads.AddOutline(layout.panel, 4, kAccent);
}

void AddFullScreen(AdService& ads, Vector2 screen, Vector2 pointer, WindowQuads& quads) {
    const HouseAds& backend = ads.Backend();
    const HouseCampaign& campaign = ads.CampaignOf(backend.FullScreenNumber());
    AdLayout layout = LayOutAds(screen);
    AddCard(layout, screen, quads);
    float unit = layout.panel.Size().y / 10;
    float inset = layout.panel.Size().x * 0.08f;
    // `height` is half the height of the box. The title's box is 1.4 units high and the line's 1,
    // both under 2.4 times their text height, so each stays on one line and shrinks to fit.
    auto line = [&](float y, float height) {
        return ScreenRect{{layout.panel.min.x + inset, y - height}, {layout.panel.max.x - inset, y + height}};
    };
    Vector2 center = layout.panel.Center();
    bool rewarded = backend.RewardedOpen();
    quads.AddText(rewarded ? "REWARDED ADVERT" : "ADVERT", {center.x, layout.panel.max.y - unit * 1.2f}, unit * 0.6f,
                  kAccent);
    AddFitted(quads, campaign.title, line(center.y + unit * 1.9f, unit * 0.7f), unit * 1.1f, kInk);
    AddFitted(quads, campaign.line, line(center.y + unit * 0.6f, unit * 0.5f), unit * 0.5f, kInk);
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only once the time has run out.
    int left = static_cast<int>(std::ceil(backend.SecondsLeft()));
    std::string countdown = rewarded ? "Reward in " + std::to_string(left) + " s (closing now forfeits it)"
                                     : "Closes by itself in " + std::to_string(left) + " s";
    quads.AddText(countdown, {center.x, layout.panel.min.y + unit * 0.8f}, unit * 0.4f, kQuiet);
    // The rewarded advert is watched to its end; an interstitial leads on.
    if (!rewarded) AddButton(quads, layout.actionButton, campaign.action, kBanner, pointer);
    const ScreenRect& close = layout.closeButton;
    AddButton(quads, close, "", kAccent, pointer);
    // The arms start 30% in from each side, so the cross fills the middle 40% of the button.
    float cross = close.Size().x * 0.3f, thickness = close.Size().x * 0.12f;
    quads.AddLine(close.min + Vector2{cross, cross}, close.max - Vector2{cross, cross}, thickness, kWhiteText);
    quads.AddLine({close.min.x + cross, close.max.y - cross}, {close.max.x - cross, close.min.y + cross}, thickness,
                  kWhiteText);
}

void AddConsent(Vector2 screen, Vector2 pointer, WindowQuads& quads) {
    AdLayout layout = LayOutAds(screen);
    // The buttons below must come from this same layout, since PressAdverts works it out again
    // from the screen size alone.
    AddCard(layout, screen, quads);
    float unit = layout.panel.Size().y / 10;
    Vector2 center = layout.panel.Center();
    quads.AddText("Adverts", {center.x, layout.panel.max.y - unit * 1.4f}, unit * 0.9f, kInk);
    quads.AddText("Furrow shows house adverts between runs.", {center.x, center.y + unit * 1.3f}, unit * 0.45f, kInk);
    quads.AddText("May they be chosen for you?", {center.x, center.y + unit * 0.5f}, unit * 0.45f, kInk);
    AddButton(quads, layout.allowButton, "Allow", kBanner, pointer);
    AddButton(quads, layout.denyButton, "Deny", kQuiet, pointer);
}

}  // namespace

// No value means the position is on no advert. While a full-screen advert or the consent prompt is
// up there is always a value, even beside the card, so nothing underneath is reached.
std::optional<AdPress> PressAdverts(AdService& ads, Vector2 screen, Vector2 position) {
    const HouseAds& backend = ads.Backend();
    AdLayout layout = LayOutAds(screen);
    if (backend.FullScreenOpen()) {
        if (layout.closeButton.Contains(position)) return AdPress{AdPress::On::Close, 0};
        // The action counts for an interstitial only, matching AddFullScreen, which draws no
        // action button on a rewarded advert.
        if (backend.InterstitialOpen() && layout.actionButton.Contains(position)) {
            return AdPress{AdPress::On::Action, backend.FullScreenNumber()};
        }
        return AdPress{};
    }
    if (ads.ConsentPromptShowing()) {
        if (layout.allowButton.Contains(position)) return AdPress{AdPress::On::Allow, 0};
        if (layout.denyButton.Contains(position)) return AdPress{AdPress::On::Deny, 0};
        return AdPress{};
    }
    for (const AdService::PlacedSlot& placed : ads.PlaceBanners(screen)) {
        bool box = StripEdge(*placed.slot) == Edge::None;
        // A strip banner claims its whole strip, a box only its own rectangle. The first placed
        // banner that holds the position wins.
        ScreenRect taken = box ? placed.rect : StripOf(*placed.slot, screen, ads.Density());
        if (!taken.Contains(position)) continue;
        // The whole banner leads where its advert says; the strip beside it is only the layer's.
        AdPress::On on = placed.rect.Contains(position) ? AdPress::On::Action : AdPress::On::Advert;
        return AdPress{on, ads.Backend().BannerNumber(placed.slot->slot)};
    }
    return std::nullopt;
}

AdLayout LayOutAds(Vector2 screen) {
    Vector2 center = screen * 0.5f;
    // The second limit keeps the card within a wide screen's height: 1600 by 900 gives min(1280,
    // 1080) = 1080, so a panel of 1080 by 594. On 900 by 1600 the first limit decides: 720 by 396.
    float width = std::min(screen.x * 0.8f, screen.y * 1.2f);
    Vector2 panelSize{width, width * 0.55f};
    AdLayout layout;
    layout.panel = Centered(center, panelSize);
    float button = panelSize.y * 0.14f;
    // A square one `button` wide, a quarter of that in from the panel's top right corner.
    layout.closeButton = {{layout.panel.max.x - button * 1.25f, layout.panel.max.y - button * 1.25f},
                          {layout.panel.max.x - button * 0.25f, layout.panel.max.y - button * 0.25f}};
    layout.actionButton = Centered({center.x, layout.panel.min.y + panelSize.y * 0.28f}, {panelSize.x * 0.5f, button * 1.2f});
    Vector2 choice{panelSize.x * 0.28f, button * 1.1f};
    float choiceY = layout.panel.min.y + panelSize.y * 0.2f;
    // Each choice is 28% of the panel wide and centred 18% off the middle, which leaves a gap of
    // 8% between them. They overlap the action button's place, but the prompt and a full-screen
    // advert are never drawn or pressed together.
    layout.allowButton = Centered({center.x - panelSize.x * 0.18f, choiceY}, choice);
    layout.denyButton = Centered({center.x + panelSize.x * 0.18f, choiceY}, choice);
    return layout;
}

void AddAdverts(AdService& ads, Vector2 screen, Vector2 pointer, WindowQuads& quads) {
    AddBanners(ads, screen, pointer, quads);
    if (ads.Backend().FullScreenOpen()) {
        AddFullScreen(ads, screen, pointer, quads);
    } else if (ads.ConsentPromptShowing()) {
        AddConsent(screen, pointer, quads);
    } else if (ads.Backend().LoadingCountdownRunning()) {
        quads.AddText("Advert coming up...", {screen.x * 0.5f, screen.y * 0.25f}, 24 * ads.Density(), kWhiteText);
    }
}

// The same two states that make PressAdverts claim the whole screen. Banners and the loading
// notice don't count as covering.
bool AdvertsCoverGame(const AdService& ads) { return ads.Backend().FullScreenOpen() || ads.ConsentPromptShowing(); }

void ReleaseAdverts(AdService& ads, Vector2 screen, const AdPress& press, Vector2 position) {
    // Comparing the advert number as well as the kind means a banner that has changed its campaign
    // since the press is not followed by mistake.
    std::optional<AdPress> now = PressAdverts(ads, screen, position);
    if (!now || now->on != press.on || now->advert != press.advert) return;  // slid off what it pressed
    switch (press.on) {
        // Pressing the strip beside a banner is claimed but leads nowhere.
        case AdPress::On::Advert: break;
        case AdPress::On::Close: ads.CloseFullScreen(); break;
        case AdPress::On::Action: ads.Follow(press.advert); break;
        case AdPress::On::Allow: ads.AnswerConsent(true); break;
        case AdPress::On::Deny: ads.AnswerConsent(false); break;
    }
}

}  // namespace furrow
