#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

// One place on the screen where a banner can show.
struct BannerSlot {
    int slot = 0;
    std::string kind = "banner";  // "banner" or "medium-rectangle"
    std::string anchor = "top";   // top, bottom, top-left, ..., centre
    Vector2 size{320, 50};        // density-independent units (pixels at 160 dots an inch)
};

// The local advert backend: house adverts for the game's own overlays, with
// no network behind them. Banners show and hide by slot; one full-screen
// advert at a time: an interstitial closes when the player closes it or its
// time is up; a rewarded advert counts down and earns its reward only when
// the countdown runs out, and fails when closed before. A loading
// interstitial first runs a countdown of its own, then opens an
// interstitial. Time is given by Advance, so the machine runs the same in a
// window and in tests.
class HouseAds {
public:
    struct Timing {
        double interstitialSeconds = 5;
        double rewardedSeconds = 5;
        double loadingSeconds = 1.5;
    };
    struct RewardedResult {
        uint64_t request;
        bool rewarded;
    };

    HouseAds(std::vector<BannerSlot> slots, Timing timing);

    const std::vector<BannerSlot>& Slots() const { return slots_; }
    bool HasSlot(int slot) const;
    void ShowBanner(int slot);
    void HideBanner(int slot);
    void HideAllBanners();
    bool BannerShown(int slot) const;
    // Adverts are numbered as they come on (banners as they are shown, and
    // full-screen adverts), so each can show the next house campaign.
    uint64_t BannerNumber(int slot) const;
    uint64_t FullScreenNumber() const { return fullScreenNumber_; }

    // Ignored while a full-screen advert or a loading countdown is on.
    void ShowInterstitial();
    void ShowLoadingInterstitial();
    bool InterstitialOpen() const { return fullScreen_ == FullScreen::Interstitial; }
    bool LoadingCountdownRunning() const { return loadingLeft_.has_value(); }
    bool FullScreenOpen() const { return fullScreen_ != FullScreen::None; }
    void CloseInterstitial();

    // Opens the rewarded advert for `request`; while another full-screen
    // advert is open it fails at once (reported by the next TakeResults).
    void OpenRewarded(uint64_t request);
    bool RewardedOpen() const { return fullScreen_ == FullScreen::Rewarded; }
    std::optional<uint64_t> RewardedRequest() const;
    // The player closes the rewarded advert before it ran out: it fails.
    void CloseRewarded();
    // Closes the rewarded advert with no result at all (its requester is gone).
    void AbandonRewarded();
    // Seconds left on the open advert's countdown (0 when none is open).
    double SecondsLeft() const { return fullScreen_ == FullScreen::None ? 0 : secondsLeft_; }

    void Advance(double seconds);
    // The rewarded adverts that ended since the last call, in order.
    std::vector<RewardedResult> TakeResults();

private:
    enum class FullScreen { None, Interstitial, Rewarded };
    void Open(FullScreen kind, double seconds);
    void FinishRewarded(bool earned);

    std::vector<BannerSlot> slots_;
    std::vector<bool> shown_;
    std::vector<uint64_t> bannerNumbers_;
    uint64_t nextNumber_ = 0;
    uint64_t fullScreenNumber_ = 0;
    Timing timing_;
    FullScreen fullScreen_ = FullScreen::None;
    double secondsLeft_ = 0;
    uint64_t rewardedRequest_ = 0;
    std::optional<double> loadingLeft_;
    std::vector<RewardedResult> results_;
};

}  // namespace furrow
