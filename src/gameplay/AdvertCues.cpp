/*
 * Orders banners and full-screen adverts around the panels of the driving scene. No advert state
 * is kept here: each cue fetches AdService through face_'s engine, and the timed ones run as
 * routines started on face_. Cues that ask for an interstitial hide banners first.
 */
#include "gameplay/AdvertCues.h"

#include <utility>

#include "ads/AdService.h"
#include "gameplay/ActivityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

constexpr double kBannerDelay = 0.8;

}  // namespace

void AdvertCues::StartBanners() {
    AdService& ads = face_.GetEngine().Module<AdService>();
    ads.ShowBanner(2);
    ads.ShowBanner(0);
}

void AdvertCues::InterstitialBehind(SceneObject* panel) { face_.StartRoutine(PanelThenInterstitial(panel)); }

Routine AdvertCues::PanelThenInterstitial(SceneObject* panel) {
    AdService& ads = face_.GetEngine().Module<AdService>();
    SetActive(panel, true);
    // The panel is already up when the banners go, and it covers the view for 1.5 seconds before
    // the interstitial is asked for. It leaves 0.2 seconds after that request, 1.7 in all, and the
    // three banners return behind it.
    ads.HideAllBanners();
    co_await Wait(1.5);
    ads.ShowInterstitial();
    co_await Wait(0.2);
    SetActive(panel, false);
    ads.ShowBanner(2);
    ads.ShowBanner(0);
    ads.ShowBanner(1);
}

void AdvertCues::BannerSoon() { face_.StartRoutine(BannerAfter(kBannerDelay)); }

Routine AdvertCues::BannerAfter(double seconds) {
    co_await Wait(seconds);
    face_.GetEngine().Module<AdService>().ShowBanner(1);
}

void AdvertCues::InterstitialForBanner() {
    AdService& ads = face_.GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowInterstitial();
}

void AdvertCues::InterstitialForAllBanners() {
    AdService& ads = face_.GetEngine().Module<AdService>();
    ads.HideAllBanners();
    ads.ShowInterstitial();
}

void AdvertCues::LoadingInterstitial() {
    AdService& ads = face_.GetEngine().Module<AdService>();
    ads.HideBanner(1);
    ads.ShowLoadingInterstitial();
}

void AdvertCues::Rewarded(std::function<void()> onReward, std::function<void()> onFail) {
    face_.GetEngine().Module<AdService>().ShowRewarded(std::move(onReward), std::move(onFail));
}

}  // namespace furrow
