/*
 * A state machine for house adverts that moves only when called, with Advance as its clock.
 * Banners live in three vectors sharing one index, while a single state holds the open full-screen
 * advert, and a loading countdown never runs beside it. Rewarded results gather in a list until
 * TakeResults hands them over.
 */
#include "ads/HouseAds.h"

#include <algorithm>
#include <utility>

namespace furrow {

// The other two vectors are sized from slots_, not from the moved parameter, so slots_ must stay
// declared before them.
HouseAds::HouseAds(std::vector<BannerSlot> slots, Timing timing)
    : slots_(std::move(slots)), shown_(slots_.size(), false), bannerNumbers_(slots_.size(), 0), timing_(timing) {}

bool HouseAds::HasSlot(int slot) const {
    return std::any_of(slots_.begin(), slots_.end(), [slot](const BannerSlot& s) { return s.slot == slot; });
}

void HouseAds::ShowBanner(int slot) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // A banner already on keeps its number; only one coming on takes a new one, from the
        // counter full-screen adverts share.
        if (slots_[i].slot != slot || shown_[i]) continue;
        shown_[i] = true;
        bannerNumbers_[i] = nextNumber_++;
    }
}

void HouseAds::HideBanner(int slot) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].slot == slot) shown_[i] = false;
    }
}

void HouseAds::HideAllBanners() { std::fill(shown_.begin(), shown_.end(), false); }

bool HouseAds::BannerShown(int slot) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].slot == slot) return shown_[i];
    }
    return false;
}

uint64_t HouseAds::BannerNumber(int slot) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].slot == slot) return bannerNumbers_[i];
    }
    // 0 is also the first number given out, so it does not by itself mean an unknown slot.
    return 0;
}

void HouseAds::Open(FullScreen kind, double seconds) {
    fullScreen_ = kind;
    secondsLeft_ = seconds;
    fullScreenNumber_ = nextNumber_++;
}

void HouseAds::ShowInterstitial() {
    if (fullScreen_ != FullScreen::None || loadingLeft_) return;
    Open(FullScreen::Interstitial, timing_.interstitialSeconds);
}

void HouseAds::ShowLoadingInterstitial() {
    if (fullScreen_ != FullScreen::None || loadingLeft_) return;
    loadingLeft_ = timing_.loadingSeconds;
}

void HouseAds::CloseInterstitial() {
    if (fullScreen_ == FullScreen::Interstitial) fullScreen_ = FullScreen::None;
}

void HouseAds::OpenRewarded(uint64_t request) {
    if (fullScreen_ != FullScreen::None) {
        results_.push_back({request, false});
        return;
    }
    // Without this the countdown would later open an interstitial over the rewarded advert.
    loadingLeft_.reset();  // the rewarded advert the player asked for goes first
    rewardedRequest_ = request;
    Open(FullScreen::Rewarded, timing_.rewardedSeconds);
}

std::optional<uint64_t> HouseAds::RewardedRequest() const {
    if (fullScreen_ != FullScreen::Rewarded) return std::nullopt;
    return rewardedRequest_;
}

void HouseAds::CloseRewarded() { FinishRewarded(false); }

void HouseAds::FinishRewarded(bool earned) {
    if (fullScreen_ != FullScreen::Rewarded) return;
    fullScreen_ = FullScreen::None;
    results_.push_back({rewardedRequest_, earned});
}

void HouseAds::AbandonRewarded() {
    // Unlike CloseRewarded, this adds nothing to the results.
    if (fullScreen_ == FullScreen::Rewarded) fullScreen_ = FullScreen::None;
}

void HouseAds::Advance(double seconds) {
    if (loadingLeft_) {
        *loadingLeft_ -= seconds;
        // With 1.5 seconds to load, Advance(2) opens the interstitial with its full time; the
        // extra 0.5 is dropped.
        if (*loadingLeft_ <= 0) {
            loadingLeft_.reset();
            Open(FullScreen::Interstitial, timing_.interstitialSeconds);
            return;  // the interstitial's own time starts now
        }
    }
    if (fullScreen_ == FullScreen::None) return;
    secondsLeft_ -= seconds;
    // Reaching exactly 0 counts as run out, so a rewarded advert of 0 seconds is earned at the
    // next Advance.
    if (secondsLeft_ > 0) return;
    if (fullScreen_ == FullScreen::Rewarded) {
        FinishRewarded(true);
    } else {
        fullScreen_ = FullScreen::None;
    }
}

// Leaves the list empty, so each result is handed out once.
std::vector<HouseAds::RewardedResult> HouseAds::TakeResults() { return std::exchange(results_, {}); }

}  // namespace furrow
