/*
 * Takes the game's advert requests, decides which may go ahead, and passes those to the backend.
 * Interstitials must pass a frequency cap, while a rewarded advert waits in a list until the
 * backend reports how it ended. EndFrame must run every frame: it advances the backend, turns
 * results into deliveries and runs their callbacks. Requests and deliveries carry the generation
 * of the scene that made them, so SceneUnloading can drop what belongs to the scene that goes.
 * Banner changes update the strips the UI treats as covered, and game time is held while a
 * full-screen advert is open.
 */
#include "ads/AdService.h"

#include <algorithm>
#include <utility>

#include "ads/AdSlots.h"
#include "ads/AdvertDestinations.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

std::optional<RewardedOutcome> RewardedOutcomeNamed(std::string_view name) {
    if (name == "reward") return RewardedOutcome::Reward;
    if (name == "fail") return RewardedOutcome::FailAtOnce;
    if (name == "fail-later") return RewardedOutcome::FailLater;
    if (name == "none") return RewardedOutcome::NoAnswer;
    return std::nullopt;
}

// Members are initialised in the order they are declared, so engine_, headless_ and settings_ must
// be declared before backend_ and cap_, which read the settings.
AdService::AdService(Engine& engine)
    : engine_(engine),
      headless_(engine.Options().headless),
      settings_(AdSettings::Read(engine.Module<BuildSettings>(), headless_)),
      backend_(settings_.slots, settings_.timing),
      cap_(settings_.interstitialGapSeconds) {
    const BuildSettings& settings = engine_.Module<BuildSettings>();
    std::string outcome = settings.String("/adverts/headlessOutcome", "reward");
    if (auto named = RewardedOutcomeNamed(outcome)) {
        outcome_ = *named;
    } else {
        settings.ReportBadValue("/adverts/headlessOutcome", "reward, fail, fail-later or none");
    }
    // Headless runs answer the consent prompt as the settings say ("none"
    // leaves it unanswered), for this run only: only a person's answer is
    // kept, so a later start in a window still asks. In a window the player
    // answers it.
    if (headless_) {
        std::string answer = settings.String("/adverts/headlessConsent", "granted");
        if (answer == "granted" || answer == "denied") {
            runAnswer_ = answer == "granted" ? ConsentAnswer::Granted : ConsentAnswer::Denied;
        } else if (answer != "none") {
            settings.ReportBadValue("/adverts/headlessConsent", "granted, denied or none");
        }
    }
}

bool AdService::CheckSlot(int32_t slot, const char* request) {
    if (backend_.HasSlot(slot)) return true;
    std::string known;
    for (const BannerSlot& s : backend_.Slots()) known += (known.empty() ? "" : ", ") + std::to_string(s.slot);
    engine_.ReportFault(std::string("AdService: ") + request + " of banner slot " + std::to_string(slot) +
                        ", which is not in the slot table (" + (known.empty() ? "none" : known) + ")");
    return false;
}

// The request is counted before the slot is checked, so a request for an unknown slot counts too,
// though it only reports a fault.
void AdService::ShowBanner(int32_t slot) {
    Count("banner-show-" + std::to_string(slot));
    if (CheckSlot(slot, "show")) backend_.ShowBanner(slot);
    BannersChanged();
}

void AdService::HideBanner(int32_t slot) {
    Count("banner-hide-" + std::to_string(slot));
    if (CheckSlot(slot, "hide")) backend_.HideBanner(slot);
    BannersChanged();
}

void AdService::HideAllBanners() {
    Count("banner-hide-all");
    backend_.HideAllBanners();
    BannersChanged();
}

// Not a mere query, so call it once per request: even a refused request is recorded with the cap.
// The cap is asked first, so that its answer does not take in the request being judged.
bool AdService::InterstitialAllowed() {
    uint64_t frame = engine_.GetTime().frameCount;
    bool allowed = cap_.AllowsInterstitial(engine_.GetTime().realtime, frame);
    cap_.Requested(frame);
    return allowed && !backend_.FullScreenOpen() && !backend_.LoadingCountdownRunning();
}

void AdService::ShowInterstitial() {
    Count("interstitial");
    if (!InterstitialAllowed()) return;
    backend_.ShowInterstitial();
    ++shown_["interstitial"];
    FullScreenChanged();
}

// This only starts the countdown. EndFrame counts the advert as shown and holds game time once the
// countdown has opened it.
void AdService::ShowLoadingInterstitial() {
    Count("loading-interstitial");
    if (!InterstitialAllowed()) return;
    backend_.ShowLoadingInterstitial();
}

// The cap is told of the request but cannot refuse it. At most one of the two callbacks runs, and
// either may be empty.
void AdService::ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) {
    Count("rewarded");
    cap_.Requested(engine_.GetTime().frameCount);
    uint64_t id = nextRequest_++;
    if (headless_) {
        switch (outcome_) {
            case RewardedOutcome::FailAtOnce:
                // This callback runs before ShowRewarded returns, unlike the others, which
                // EndFrame delivers. Callers must cope with both.
                if (onFailure) onFailure();
                return;
            case RewardedOutcome::NoAnswer: return;
            case RewardedOutcome::Reward:
            case RewardedOutcome::FailLater: break;
        }
    }
    waiting_.push_back({id, sceneGeneration_, std::move(onReward), std::move(onFailure)});
    backend_.OpenRewarded(id);
    // Counted only if the backend took this very request, not when another one is open.
    if (backend_.RewardedRequest() == id) ++shown_["rewarded"];
    // The headless player closes the advert before it runs out.
    if (headless_ && outcome_ == RewardedOutcome::FailLater) backend_.CloseRewarded();
    FullScreenChanged();
}

void AdService::CloseFullScreen() {
    if (backend_.RewardedOpen()) {
        backend_.CloseRewarded();
    } else {
        backend_.CloseInterstitial();
    }
    FullScreenChanged();
}

// Any number is valid, since it wraps round: with 3 campaigns, 7 gives index 1. The list must not
// be empty, as the remainder by zero is undefined.
const HouseCampaign& AdService::CampaignOf(uint64_t number) const {
    return settings_.campaigns[number % settings_.campaigns.size()];
}

std::optional<uint64_t> AdService::CampaignNumber(std::string_view id) const {
    for (size_t i = 0; i < settings_.campaigns.size(); ++i) {
        if (settings_.campaigns[i].id == id) return i;
    }
    return std::nullopt;
}

// An address takes precedence over a destination inside the game.
void AdService::Follow(uint64_t number) {
    const HouseCampaign& campaign = CampaignOf(number);
    if (backend_.InterstitialOpen()) CloseFullScreen();
    if (!campaign.address.empty()) {
        engine_.Module<Device>().OpenUrl(campaign.address);
    } else {
        Reach(campaign.destination);
    }
}

void AdService::Reach(const std::string& destination) {
    // False from the current scene's destinations leads to the same fallback as having none on
    // offer.
    if (destinations_ && destinations_->Reach(destination)) return;
    // The scene that offers it is loaded, and reaches it when it starts.
    wantedDestination_ = destination;
    engine_.Scenes().LoadScene(settings_.destinationScene);
}

void AdService::OfferDestinations(AdvertDestinations* destinations) {
    destinations_ = destinations;
    if (!destinations_ || wantedDestination_.empty()) return;
    // The wish is cleared before it is tried, and tried on the object directly rather than through
    // Reach. A destination that cannot be reached here is therefore dropped instead of loading the
    // scene again and again.
    std::string wanted = std::exchange(wantedDestination_, {});
    destinations_->Reach(wanted);
}

void AdService::Answer(uint64_t request, bool rewarded) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [request](const Request& r) { return r.id == request; });
    if (it == waiting_.end()) return;  // answered already, or its scene is gone
    std::function<void()>& callback = rewarded ? it->onReward : it->onFailure;
    // The callback is moved out before the erase, because the reference points into the erased
    // entry.
    if (callback) deliveries_.push_back({it->scene, std::move(callback)});
    waiting_.erase(it);
}

int32_t AdService::Requests(std::string_view kind) const {
    auto it = requests_.find(kind);
    return it == requests_.end() ? 0 : it->second;
}

int32_t AdService::Shown(std::string_view kind) const {
    auto it = shown_.find(kind);
    return it == shown_.end() ? 0 : it->second;
}

// A stored answer wins over the one for this run; any other stored value counts as no answer.
ConsentAnswer AdService::Consent() const {
    int32_t stored = Read(engine_.Store(), keys::AdsConsent);
    if (stored == static_cast<int32_t>(ConsentAnswer::Granted)) return ConsentAnswer::Granted;
    if (stored == static_cast<int32_t>(ConsentAnswer::Denied)) return ConsentAnswer::Denied;
    return runAnswer_;
}

void AdService::AnswerConsent(bool granted) {
    Write(engine_.Store(), keys::AdsConsent,
          static_cast<int32_t>(granted ? ConsentAnswer::Granted : ConsentAnswer::Denied));
}

void AdService::SetDensity(float density) {
    if (density <= 0) density = 1;
    if (density == density_) return;
    density_ = density;
    BannersChanged();
}

// Banners on one edge share a strip, so the tallest sets its height: 50 and 90 at density 2 give
// 180, not 280. With none shown both heights are 0, which clears the strips.
void AdService::BannersChanged() {
    float bottom = 0, top = 0;
    for (const BannerSlot& slot : backend_.Slots()) {
        if (!backend_.BannerShown(slot.slot)) continue;
        float height = slot.size.y * density_;
        if (StripEdge(slot) == Edge::Bottom) bottom = std::max(bottom, height);
        if (StripEdge(slot) == Edge::Top) top = std::max(top, height);
    }
    engine_.Module<UiEventSystem>().SetCoveredStrips(bottom, top);
}

// Edge strips come first in the result. Floating banners follow in slot order, each taking a free
// spot and then counting as taken for the next, so earlier slots have first choice.
std::vector<AdService::PlacedSlot> AdService::PlaceBanners(Vector2 screen) const {
    std::vector<PlacedSlot> placed;
    std::vector<const BannerSlot*> floating;
    for (const BannerSlot& slot : backend_.Slots()) {
        if (!backend_.BannerShown(slot.slot)) continue;
        if (StripEdge(slot) != Edge::None) {
            placed.push_back({&slot, SlotRect(slot, screen, density_)});
        } else {
            floating.push_back(&slot);
        }
    }
    if (floating.empty()) return placed;
    const UiEventSystem& ui = engine_.Module<UiEventSystem>();
    std::vector<UiMark> taken = LiveUiMarks(ui.RootCanvases(), screen);
    ScreenRect area = ui.LayoutArea(screen);
    for (const BannerSlot* slot : floating) {
        std::optional<ScreenRect> spot = FreeSpot(slot->size * density_, area, slot->anchor, taken);
        if (!spot) continue;  // no room now: it waits, shown, for the UI to leave some
        placed.push_back({slot, *spot});
        taken.push_back({*spot, nullptr});
    }
    return placed;
}

// Acts only when the open state differs from the last call, so holds and releases alternate. One
// advert closing and another opening between two calls goes unnoticed.
void AdService::FullScreenChanged() {
    bool open = backend_.FullScreenOpen();
    if (open == fullScreenWasOpen_) return;
    fullScreenWasOpen_ = open;
    engine_.HoldGameTime(open);
    if (!open) cap_.Closed(engine_.GetTime().realtime);
}

void AdService::EndFrame() {
    // Read before Advance, because afterwards a countdown that has just ended looks the same as
    // one that never ran.
    bool countingDown = backend_.LoadingCountdownRunning();
    backend_.Advance(engine_.GetTime().unscaledDeltaTime);
    // A loading countdown that ran out has opened its interstitial.
    if (countingDown && !backend_.LoadingCountdownRunning() && backend_.InterstitialOpen()) {
        ++shown_["loading-interstitial"];
    }
    // Comes before the callbacks, so that game time is released by the time a reward is handed
    // out.
    FullScreenChanged();
    for (const HouseAds::RewardedResult& result : backend_.TakeResults()) Answer(result.request, result.rewarded);
    // Callbacks may ask for more adverts; those wait for the next frame.
    std::vector<Delivery> due = std::exchange(deliveries_, {});
    // Answer queues no empty callbacks, so each can be called unchecked.
    for (Delivery& delivery : due) delivery.callback();
}

void AdService::SceneUnloading(Scene&) {
    // Callbacks of the scene that goes would reach objects that go with it.
    if (std::optional<uint64_t> open = backend_.RewardedRequest()) {
        // This search needs the waiting list whole, so it must come before the erasing below. An
        // interstitial is left open across the change of scene.
        bool fromThisScene = std::any_of(waiting_.begin(), waiting_.end(), [&](const Request& r) {
            return r.id == *open && r.scene == sceneGeneration_;
        });
        if (fromThisScene) backend_.AbandonRewarded();
    }
    std::erase_if(waiting_, [this](const Request& r) { return r.scene == sceneGeneration_; });
    std::erase_if(deliveries_, [this](const Delivery& d) { return d.scene == sceneGeneration_; });
    // Raised only after the erasing, which matches on the old number: leaving generation 3 drops
    // its entries, and later requests carry 4.
    ++sceneGeneration_;
    destinations_ = nullptr;
    cap_.SetMissionOpening(false);
    FullScreenChanged();
}

}  // namespace furrow
