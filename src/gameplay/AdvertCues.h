#pragma once

#include "platform/core/Routine.h"

namespace furrow {

class Component;
class SceneObject;

// When the driving scene asks the advert service for what. The routines
// run on the controller, so they end with it.
class AdvertCues {
public:
    explicit AdvertCues(Component& owner) : owner_(owner) {}

    // Set in the scene: the panel that says a rewarded advert failed.
    SceneObject* rewardFailPanel = nullptr;

    // The top and bottom banners, at start-up and on every return to play.
    void StartBanners();
    // A panel covers the view while the interstitial comes; then every banner is back.
    void InterstitialBehind(SceneObject* panel);
    // The middle banner, a moment after a panel opens.
    void BannerSoon();
    // A panel's OK: the middle banner gives way to an interstitial.
    void InterstitialForBanner();
    // A retry: every banner gives way to an interstitial.
    void InterstitialForAllBanners();
    // The next mission: the middle banner gives way to the loading interstitial.
    void LoadingInterstitial();
    // A rewarded advert that pays nothing; the reward-fail panel says so
    // when it cannot be shown or is not watched.
    void RewardedAdvert();
    void RewardFail();

private:
    Routine PanelThenInterstitial(SceneObject* panel);
    Routine BannerAfter(double seconds);

    Component& owner_;
};

}  // namespace furrow
