/*
 * Exposes banner and interstitial actions as named operations on a component and forwards each
 * call to the engine's AdService, keeping no ad state here.
 */
#include "ads/AdControls.h"

#include "ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

// Runs during static initialisation. The strings are the names the operations are registered
// under, so renaming a method leaves them unchanged, while changing a string affects whatever
// looks it up.
const ClassRegistration<AdControls> registration("AdControls", [](auto& c) {
    c.Operation("ShowBanner", &AdControls::ShowBanner);
    c.Operation("HideBanner", &AdControls::HideBanner);
    c.Operation("HideAllBanners", &AdControls::HideAllBanners);
    c.Operation("ShowInterstitial", &AdControls::ShowInterstitial);
    c.Operation("ShowLoadingInterstitial", &AdControls::ShowLoadingInterstitial);
});

}  // namespace

void AdControls::ShowBanner(int32_t slot) { GetEngine().Module<AdService>().ShowBanner(slot); }
void AdControls::HideBanner(int32_t slot) { GetEngine().Module<AdService>().HideBanner(slot); }
void AdControls::HideAllBanners() { GetEngine().Module<AdService>().HideAllBanners(); }
void AdControls::ShowInterstitial() { GetEngine().Module<AdService>().ShowInterstitial(); }
void AdControls::ShowLoadingInterstitial() { GetEngine().Module<AdService>().ShowLoadingInterstitial(); }

}  // namespace furrow
