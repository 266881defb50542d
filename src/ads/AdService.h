#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/HouseAds.h"
#include "platform/core/EngineModule.h"
#include "progression/SavedKeys.h"

namespace furrow {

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
    HouseAds& Backend() { return backend_; }

    RewardedOutcome Outcome() const { return outcome_; }
    void SetOutcome(RewardedOutcome outcome) { outcome_ = outcome; }

    // The consent prompt, shown on the first start until answered; the
    // answer is kept in the save store under keys::AdsConsent.
    ConsentAnswer Consent() const;
    bool ConsentPromptShowing() const { return Consent() == ConsentAnswer::NotAsked; }
    void AnswerConsent(bool granted);
    static constexpr std::string_view kConsentKey = keys::AdsConsent.name;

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

    Engine& engine_;
    bool headless_;
    HouseAds backend_;
    RewardedOutcome outcome_ = RewardedOutcome::Reward;
    std::map<std::string, int32_t, std::less<>> requests_;
    std::vector<Request> waiting_;  // rewarded requests without an answer yet
    std::vector<Delivery> deliveries_;
    uint64_t nextRequest_ = 1;
    uint64_t sceneGeneration_ = 0;
    ConsentAnswer runAnswer_ = ConsentAnswer::NotAsked;  // a headless run's answer, never saved
};

}  // namespace furrow
