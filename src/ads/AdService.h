#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdSettings.h"
#include "ads/FrequencyCap.h"
#include "ads/HouseAds.h"
#include "platform/core/EngineModule.h"
#include "platform/ui/UiRect.h"
#include "progression/SavedKeys.h"

namespace furrow {

class AdvertDestinations;
class Engine;

// What a headless run's rewarded adverts do: earn the reward, fail before
// the request returns, fail at the next delivery, or never answer.
enum class RewardedOutcome { Reward, FailAtOnce, FailLater, NoAnswer };
std::optional<RewardedOutcome> RewardedOutcomeNamed(std::string_view name);  // reward, fail, fail-later, none

enum class ConsentAnswer : int32_t { NotAsked = 0, Granted = 1, Denied = 2 };

// The game's advert layer: one per engine, so it outlives every scene.
// Every request is counted. Adverts come from the local house backend; in
// headless runs they take no time and a rewarded advert ends as the
// outcome says. Callbacks are queued and run on the main thread at the end
// of the frame; a rewarded request gets at most one of its two callbacks,
// the reward only once the advert has run out, and none once the scene
// that asked is gone.
//
// As a good network does, the layer decides what it shows: interstitials
// only as the frequency cap allows (a request turned away is counted, and
// nothing shows), and while a full-screen advert is open the game's time
// stands still. Banners along the top and the bottom keep their strips
// free of the UI.
class AdService final : public EngineModule {
public:
    explicit AdService(Engine& engine);

    // Banner slots of the build settings' table (0, 1, 2; 1 is the medium
    // rectangle). A slot not in the table is reported and ignored.
    void ShowBanner(int32_t slot);
    void HideBanner(int32_t slot);
    void HideAllBanners();
    void ShowInterstitial();
    void ShowLoadingInterstitial();
    void ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure);

    bool BannerShown(int32_t slot) const { return backend_.BannerShown(slot); }
    // Requests so far by kind: interstitial, loading-interstitial, rewarded,
    // banner-show-S, banner-hide-S, banner-hide-all.
    int32_t Requests(std::string_view kind) const;
    // Full-screen adverts put on the screen so far, by kind: interstitial,
    // loading-interstitial, rewarded.
    int32_t Shown(std::string_view kind) const;
    HouseAds& Backend() { return backend_; }
    const HouseAds& Backend() const { return backend_; }

    // The player closes the open full-screen advert (a rewarded one closed
    // early earns nothing).
    void CloseFullScreen();
    // The player takes the action of the house advert numbered `number`
    // (an open interstitial's or a banner's): the interstitial closes and
    // the campaign's address opens, or its destination is reached, in this
    // scene if it offers it, else through the destination scene.
    void Follow(uint64_t number);
    const HouseCampaign& CampaignOf(uint64_t number) const;
    // The number of an advert of the campaign with that id, if there is one.
    std::optional<uint64_t> CampaignNumber(std::string_view id) const;

    // From a mission's start until its player first drives, no interstitial
    // shows (see MissionOpening in the mechanics).
    void SetMissionOpening(bool opening) { cap_.SetMissionOpening(opening); }
    bool MissionOpening() const { return cap_.MissionOpening(); }

    // The scene's destinations for house adverts; a destination wanted
    // before the scene offered it is reached when it does.
    void OfferDestinations(AdvertDestinations* destinations);
    void WithdrawDestinations(const AdvertDestinations& destinations) {
        if (destinations_ == &destinations) destinations_ = nullptr;
    }

    RewardedOutcome Outcome() const { return outcome_; }
    void SetOutcome(RewardedOutcome outcome) { outcome_ = outcome; }

    // The consent prompt, shown on the first start until answered; the
    // answer is kept in the save store under keys::AdsConsent.
    ConsentAnswer Consent() const;
    bool ConsentPromptShowing() const { return Consent() == ConsentAnswer::NotAsked; }
    void AnswerConsent(bool granted);
    static constexpr std::string_view kConsentKey = keys::AdsConsent.name;

    // The display's density (1 at 160 dots an inch), which slot sizes are scaled by.
    void SetDensity(float density);
    float Density() const { return density_; }
    struct PlacedSlot {
        const BannerSlot* slot;
        ScreenRect rect;
    };
    // The shown banners where they stand now on a screen of `screen`
    // pixels; the medium rectangle only where the live UI leaves it room.
    std::vector<PlacedSlot> PlaceBanners(Vector2 screen) const;

    void EndFrame() override;
    void SceneUnloading(Scene& scene) override;

private:
    struct Request {
        uint64_t id;
        uint64_t scene;  // the scene generation that asked
        std::function<void()> onReward;
        std::function<void()> onFailure;
    };
    struct Delivery {
        uint64_t scene;
        std::function<void()> callback;
    };
    bool CheckSlot(int32_t slot, const char* request);
    void Count(const std::string& kind) { ++requests_[kind]; }
    void Answer(uint64_t request, bool rewarded);
    // After every change of the full-screen advert: the game's time is held
    // while one is open, and its close starts the cap's gap.
    void FullScreenChanged();
    // The strips the top and bottom banners keep from the UI.
    void BannersChanged();
    bool InterstitialAllowed();
    void Reach(const std::string& destination);

    Engine& engine_;
    bool headless_;
    AdSettings settings_;
    HouseAds backend_;
    FrequencyCap cap_;
    RewardedOutcome outcome_ = RewardedOutcome::Reward;
    std::map<std::string, int32_t, std::less<>> requests_;
    std::map<std::string, int32_t, std::less<>> shown_;
    std::vector<Request> waiting_;  // rewarded requests without an answer yet
    std::vector<Delivery> deliveries_;
    uint64_t nextRequest_ = 1;
    uint64_t sceneGeneration_ = 0;
    ConsentAnswer runAnswer_ = ConsentAnswer::NotAsked;  // a headless run's answer, never saved
    float density_ = 1;
    bool fullScreenWasOpen_ = false;
    AdvertDestinations* destinations_ = nullptr;
    std::string wantedDestination_;  // to be reached once a scene offers it
};

}  // namespace furrow
