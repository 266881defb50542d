/*
 * Turns moments of the driving scene into requests to the engine's AdService, looked up anew for
 * each cue. The cues with a delay run as routines on the owner, so their callers carry on without
 * waiting.
 */
#include "gameplay/AdvertCues.h"

#include "ads/AdService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

constexpr double kBannerDelay = 0.8;

}  // namespace

void AdvertCues::StartBanners() {
    AdService& ads = owner_.GetEngine().Module<AdService>();
    ads.ShowBanner(2);
    ads.ShowBanner(0);
}

void AdvertCues::InterstitialBehind(SceneObject* panel) { owner_.StartRoutine(PanelThenInterstitial(panel)); }

Routine AdvertCues::PanelThenInterstitial(SceneObject* panel) {
    // Counted from the start, the interstitial is asked for at 1.5 seconds and the panel closes at
    // 1.7, so the panel has to exist that long. Banners are hidden before the first wait to keep
    // them off the panel.
    AdService& ads = owner_.GetEngine().Module<AdService>();
    SetActive(panel, true);
    ads.HideAllBanners();
    co_await Wait(1.5);
    ads.ShowInterstitial();
    co_await Wait(0.2);
    SetActive(panel, false);
    ads.ShowBanner(2);
    ads.ShowBanner(0);
    ads.ShowBanner(1);
}

void AdvertCues::BannerSoon() { owner_.StartRoutine(BannerAfter(kBannerDelay)); }

Routine AdvertCues::BannerAfter(double seconds) {
    co_await Wait(seconds);
    owner_.GetEngine().Module<AdService>().ShowBanner(1);
}

void AdvertCues::InterstitialForBanner() {
    AdService& ads = owner_.GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowInterstitial();
}

void AdvertCues::InterstitialForAllBanners() {
    AdService& ads = owner_.GetEngine().Module<AdService>();
    ads.HideAllBanners();
    ads.ShowInterstitial();
}

void AdvertCues::LoadingInterstitial() {
    AdService& ads = owner_.GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowLoadingInterstitial();
}

void AdvertCues::RewardedAdvert() {
    // The success callback is empty on purpose, as watching pays nothing; the other one captures
    // this object, which must still exist when it is called.
    owner_.GetEngine().Module<AdService>().ShowRewarded([] {}, [this] { RewardFail(); });
}

void AdvertCues::RewardFail() { SetActive(rewardFailPanel, true); }

}  // namespace furrow
