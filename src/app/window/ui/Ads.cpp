#include "app/window/ui/Ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdService.h"
#include "app/window/ui/Quads.h"

namespace furrow {

namespace {

constexpr Color kShade{0.02f, 0.03f, 0.05f, 0.78f};
constexpr Color kCard{0.96f, 0.93f, 0.84f, 1};
constexpr Color kInk{0.13f, 0.11f, 0.09f, 1};
constexpr Color kBanner{0.16f, 0.30f, 0.16f, 0.95f};
constexpr Color kBannerEdge{0.95f, 0.78f, 0.25f, 1};
constexpr Color kAccent{0.85f, 0.42f, 0.12f, 1};
constexpr Color kQuiet{0.45f, 0.45f, 0.45f, 1};
constexpr Color kHover{1, 1, 1, 0.25f};
constexpr Color kWhiteText{1, 1, 1, 1};

ScreenRect Centered(Vector2 center, Vector2 size) {
    Vector2 half = size * 0.5f;
    return {center - half, center + half};
}

void AddButton(WindowQuads& quads, const ScreenRect& rect, std::string_view label, Color fill, Vector2 mouse) {
    quads.AddRect(rect, fill);
    if (rect.Contains(mouse)) quads.AddRect(rect, kHover);
    quads.AddText(label, rect.Center(), std::min(rect.Size().y * 0.55f, 28.0f), kWhiteText);
}

void AddBanners(AdService& ads, Vector2 screen, WindowQuads& quads) {
    for (const BannerSlot& slot : ads.Backend().Slots()) {
        if (!ads.BannerShown(slot.slot)) continue;
        ScreenRect rect = BannerRect(slot.size, screen, slot.anchor);
        quads.AddRect(rect, kBanner);
        quads.AddOutline(rect, 2, kBannerEdge);
        bool medium = slot.kind == "medium-rectangle";
        std::string_view slogan = medium ? "FURROW TRACTOR CLUB" : "Furrow Tractor Club - new fields every week";
        float line = std::clamp(rect.Size().y * (medium ? 0.09f : 0.32f), 8.0f, 22.0f);
        float width = quads.TextSize(slogan, line).x;
        if (width > rect.Size().x * 0.85f) line *= rect.Size().x * 0.85f / width;
        quads.AddText(slogan, rect.Center(), line, kWhiteText);
    }
}

// The dimmed screen and the card that full-screen adverts and the consent
// prompt sit on.
void AddCard(const AdLayout& layout, Vector2 screen, WindowQuads& quads) {
    quads.AddRect({{0, 0}, screen}, kShade);
    quads.AddRect(layout.panel, kCard);
    quads.AddOutline(layout.panel, 4, kAccent);
}

void AddFullScreen(AdService& ads, Vector2 screen, Vector2 mouse, WindowQuads& quads) {
    const HouseAds& backend = ads.Backend();
    AdLayout layout = LayOutAds(screen);
    AddCard(layout, screen, quads);
    float unit = layout.panel.Size().y / 10;
    Vector2 center = layout.panel.Center();
    bool rewarded = backend.RewardedOpen();
    quads.AddText(rewarded ? "REWARDED ADVERT" : "ADVERT", {center.x, layout.panel.max.y - unit * 1.2f}, unit * 0.7f,
                  kAccent);
    quads.AddText("Furrow Tractor Club", {center.x, center.y + unit * 1.2f}, unit * 1.1f, kInk);
    quads.AddText("Bigger fields, heavier loads, tougher pulls.", {center.x, center.y - unit * 0.2f}, unit * 0.5f, kInk);
    int left = static_cast<int>(std::ceil(backend.SecondsLeft()));
    std::string countdown = rewarded ? "Reward in " + std::to_string(left) + " s (closing now forfeits it)"
                                     : "Closes by itself in " + std::to_string(left) + " s";
    quads.AddText(countdown, {center.x, layout.panel.min.y + unit * 1.3f}, unit * 0.45f, kQuiet);
    const ScreenRect& close = layout.closeButton;
    AddButton(quads, close, "", kAccent, mouse);
    float inset = close.Size().x * 0.3f, thickness = close.Size().x * 0.12f;
    quads.AddLine(close.min + Vector2{inset, inset}, close.max - Vector2{inset, inset}, thickness, kWhiteText);
    quads.AddLine({close.min.x + inset, close.max.y - inset}, {close.max.x - inset, close.min.y + inset}, thickness,
                  kWhiteText);
}

void AddConsent(Vector2 screen, Vector2 mouse, WindowQuads& quads) {
    AdLayout layout = LayOutAds(screen);
    AddCard(layout, screen, quads);
    float unit = layout.panel.Size().y / 10;
    Vector2 center = layout.panel.Center();
    quads.AddText("Adverts", {center.x, layout.panel.max.y - unit * 1.4f}, unit * 0.9f, kInk);
    quads.AddText("Furrow shows house adverts between runs.", {center.x, center.y + unit * 1.3f}, unit * 0.45f, kInk);
    quads.AddText("May they be chosen for you?", {center.x, center.y + unit * 0.5f}, unit * 0.45f, kInk);
    AddButton(quads, layout.allowButton, "Allow", kBanner, mouse);
    AddButton(quads, layout.denyButton, "Deny", kQuiet, mouse);
}

}  // namespace

AdLayout LayOutAds(Vector2 screen) {
    Vector2 center = screen * 0.5f;
    float width = std::min(screen.x * 0.8f, screen.y * 1.2f);
    Vector2 panelSize{width, width * 0.55f};
    AdLayout layout;
    layout.panel = Centered(center, panelSize);
    float button = panelSize.y * 0.14f;
    layout.closeButton = {{layout.panel.max.x - button * 1.25f, layout.panel.max.y - button * 1.25f},
                          {layout.panel.max.x - button * 0.25f, layout.panel.max.y - button * 0.25f}};
    Vector2 choice{panelSize.x * 0.28f, button * 1.1f};
    float choiceY = layout.panel.min.y + panelSize.y * 0.2f;
    layout.allowButton = Centered({center.x - panelSize.x * 0.18f, choiceY}, choice);
    layout.denyButton = Centered({center.x + panelSize.x * 0.18f, choiceY}, choice);
    return layout;
}

ScreenRect BannerRect(Vector2 size, Vector2 screen, std::string_view anchor) {
    float x = (screen.x - size.x) * 0.5f, y = (screen.y - size.y) * 0.5f;
    if (anchor.find("left") != std::string_view::npos) x = 0;
    if (anchor.find("right") != std::string_view::npos) x = screen.x - size.x;
    if (anchor.find("top") != std::string_view::npos) y = screen.y - size.y;
    if (anchor.find("bottom") != std::string_view::npos) y = 0;
    return {{x, y}, {x + size.x, y + size.y}};
}

void AddAdverts(AdService& ads, Vector2 screen, Vector2 mouse, WindowQuads& quads) {
    AddBanners(ads, screen, quads);
    const HouseAds& backend = ads.Backend();
    if (backend.InterstitialOpen() || backend.RewardedOpen()) {
        AddFullScreen(ads, screen, mouse, quads);
    } else if (backend.LoadingCountdownRunning()) {
        quads.AddText("Advert coming up...", {screen.x * 0.5f, screen.y * 0.1f}, 24, kWhiteText);
    } else if (ads.ConsentPromptShowing()) {
        AddConsent(screen, mouse, quads);
    }
}

bool AdvertsTakePointer(AdService& ads) {
    const HouseAds& backend = ads.Backend();
    return backend.InterstitialOpen() || backend.RewardedOpen() || ads.ConsentPromptShowing();
}

void ClickAdverts(AdService& ads, Vector2 screen, Vector2 position) {
    AdLayout layout = LayOutAds(screen);
    HouseAds& backend = ads.Backend();
    if (backend.InterstitialOpen() || backend.RewardedOpen()) {
        if (!layout.closeButton.Contains(position)) return;
        if (backend.RewardedOpen()) {
            backend.CloseRewarded();
        } else {
            backend.CloseInterstitial();
        }
    } else if (ads.ConsentPromptShowing()) {
        if (layout.allowButton.Contains(position)) ads.AnswerConsent(true);
        if (layout.denyButton.Contains(position)) ads.AnswerConsent(false);
    }
}

}  // namespace furrow
