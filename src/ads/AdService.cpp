/*
 * Turns advert requests into calls on the local backend and brings the answers to rewarded adverts
 * back to whoever asked. A request is counted first and then handed on; a rewarded one usually
 * also waits in waiting_ under its id. At the end of a frame the backend's time moves on, its
 * results turn waiting requests into queued deliveries, and the queue runs. The scene generation
 * stamped on both lists lets a scene change drop what the outgoing scene asked for. The
 * constructor takes the slot table, the timings and the headless answers from the build settings.
 */
#include "ads/AdService.h"

#include <algorithm>
#include <utility>

#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

std::vector<BannerSlot> DefaultSlots() {
    return {{0, "banner", "top", {320, 50}}, {1, "medium-rectangle", "bottom-left", {300, 250}},
            {2, "banner", "bottom", {320, 50}}};
}

// The slot table of the build settings, or the default one; a broken entry
// is reported and the default table used.
std::vector<BannerSlot> ReadSlots(const BuildSettings& settings) {
    const nlohmann::json* table = settings.Find("/adverts/slots");
    if (!table) return DefaultSlots();
    std::vector<BannerSlot> slots;
    // A table that is not an array skips the loop and is reported below it. An empty array is
    // accepted and gives a game without banner slots; only an absent table brings the default
    // silently.
    bool good = table->is_array();
    for (size_t i = 0; good && i < table->size(); ++i) {
        const nlohmann::json& entry = (*table)[i];
        const std::string at = "/adverts/slots/" + std::to_string(i);
        // The slot number is the one required field, since requests find a banner by it. One entry
        // without it discards the entries already read as well.
        if (!entry.is_object() || !entry.contains("slot") || !entry["slot"].is_number_integer()) {
            settings.ReportBadValue(at, "{\"slot\": N, \"kind\": ..., \"anchor\": ..., \"size\": [W, H]}");
            return DefaultSlots();
        }
        BannerSlot slot;
        slot.slot = entry["slot"].get<int>();
        // Kind and anchor fall back to the defaults of BannerSlot. For the second entry the path
        // asked for is "/adverts/slots/1/kind".
        slot.kind = settings.String(at + "/kind", slot.kind);
        slot.anchor = settings.String(at + "/anchor", slot.anchor);
        if (const nlohmann::json* size = settings.Find(at + "/size")) {
            if (size->is_array() && size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number()) {
                slot.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
            } else {
                // A bad size costs less than a bad slot number: it is reported, and the slot stays
                // in the table at its default 320 by 50.
                settings.ReportBadValue(at + "/size", "[width, height]");
            }
        }
        slots.push_back(slot);
    }
    if (!good) {
        settings.ReportBadValue("/adverts/slots", "an array of slots");
        return DefaultSlots();
    }
    return slots;
}

HouseAds::Timing ReadTiming(const BuildSettings& settings, bool headless) {
    HouseAds::Timing timing;
    // Read before the headless branch, so the countdown ahead of a loading interstitial keeps its
    // length in headless runs too.
    timing.loadingSeconds = settings.Number("/adverts/loadingSeconds", timing.loadingSeconds);
    if (headless) {
        // Nobody watches a headless advert: it ends at the next delivery.
        timing.interstitialSeconds = 0;
        timing.rewardedSeconds = 0;
    } else {
        timing.interstitialSeconds = settings.Number("/adverts/interstitialSeconds", timing.interstitialSeconds);
        timing.rewardedSeconds = settings.Number("/adverts/rewardedSeconds", timing.rewardedSeconds);
    }
    return timing;
}

}  // namespace

std::optional<RewardedOutcome> RewardedOutcomeNamed(std::string_view name) {
    if (name == "reward") return RewardedOutcome::Reward;
    if (name == "fail") return RewardedOutcome::FailAtOnce;
    if (name == "fail-later") return RewardedOutcome::FailLater;
    if (name == "none") return RewardedOutcome::NoAnswer;
    return std::nullopt;
}

// headless_ must stay declared before backend_ in the class: members are initialised in that
// order, and ReadTiming needs the flag.
AdService::AdService(Engine& engine)
    : engine_(engine),
      headless_(engine.Options().headless),
      backend_(ReadSlots(engine.Module<BuildSettings>()), ReadTiming(engine.Module<BuildSettings>(), headless_)) {
    const BuildSettings& settings = engine_.Module<BuildSettings>();
    std::string outcome = settings.String("/adverts/headlessOutcome", "reward");
    // An unknown name is reported and leaves outcome_ at Reward.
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

// Gives false after reporting a fault, so callers just skip the backend call. `request` is only
// the verb for the message; with the default table the known slots read "0, 1, 2".
bool AdService::CheckSlot(int32_t slot, const char* request) {
    if (backend_.HasSlot(slot)) return true;
    std::string known;
    for (const BannerSlot& s : backend_.Slots()) known += (known.empty() ? "" : ", ") + std::to_string(s.slot);
    engine_.ReportFault(std::string("AdService: ") + request + " of banner slot " + std::to_string(slot) +
                        ", which is not in the slot table (" + (known.empty() ? "none" : known) + ")");
    return false;
}

void AdService::ShowBanner(int32_t slot) {
    // Counted before the slot is checked, so a request for slot 7 raises "banner-show-7" even when
    // the table has no such slot.
    Count("banner-show-" + std::to_string(slot));
    if (CheckSlot(slot, "show")) backend_.ShowBanner(slot);
}

void AdService::HideBanner(int32_t slot) {
    Count("banner-hide-" + std::to_string(slot));
    if (CheckSlot(slot, "hide")) backend_.HideBanner(slot);
}

void AdService::HideAllBanners() {
    Count("banner-hide-all");
    backend_.HideAllBanners();
}

void AdService::ShowInterstitial() {
    // Counts what was asked, not what was seen: the backend may ignore the request because another
    // advert is open.
    Count("interstitial");
    backend_.ShowInterstitial();
}

void AdService::ShowLoadingInterstitial() {
    Count("loading-interstitial");
    backend_.ShowLoadingInterstitial();
}

// In a headless run outcome_ picks the path. FailAtOnce calls onFailure inside this call, past the
// queue, so the caller must be ready for it before the call returns. NoAnswer drops both
// callbacks. Reward opens an advert of zero seconds, which the next EndFrame finishes; FailLater
// closes it here, and the failure is delivered by that same EndFrame.
void AdService::ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) {
    Count("rewarded");
    uint64_t id = nextRequest_++;
    if (headless_) {
        switch (outcome_) {
            case RewardedOutcome::FailAtOnce:
                if (onFailure) onFailure();
                return;
            case RewardedOutcome::NoAnswer: return;
            case RewardedOutcome::Reward:
            case RewardedOutcome::FailLater: break;
        }
    }
    // Must hold the request before EndFrame collects results, because Answer looks the id up here.
    // If another full-screen advert is open, the backend records a failure for this id and
    // onFailure still arrives through the queue.
    waiting_.push_back({id, sceneGeneration_, std::move(onReward), std::move(onFailure)});
    backend_.OpenRewarded(id);
    // The headless player closes the advert before it runs out.
    if (headless_ && outcome_ == RewardedOutcome::FailLater) backend_.CloseRewarded();
}

// Moves the matching callback into the queue and forgets the request, which is what limits a
// request to one answer. An empty callback queues nothing.
void AdService::Answer(uint64_t request, bool rewarded) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [request](const Request& r) { return r.id == request; });
    if (it == waiting_.end()) return;  // answered already, or its scene is gone
    std::function<void()>& callback = rewarded ? it->onReward : it->onFailure;
    if (callback) deliveries_.push_back({it->scene, std::move(callback)});
    // Comes last because `callback` refers into the erased element.
    waiting_.erase(it);
}

int32_t AdService::Requests(std::string_view kind) const {
    // The map's transparent comparison finds a string_view without building a string. A kind not
    // asked for yet gives 0 and adds no entry.
    auto it = requests_.find(kind);
    return it == requests_.end() ? 0 : it->second;
}

// A stored answer wins over the one for this run. A stored 0 or an unknown number falls through to
// runAnswer_, which stays NotAsked in a window, so the prompt shows.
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

void AdService::EndFrame() {
    backend_.Advance(engine_.GetTime().unscaledDeltaTime);
    // Answers are queued before the queue is run, so an advert that ends in this frame is answered
    // in this frame.
    for (const HouseAds::RewardedResult& result : backend_.TakeResults()) Answer(result.request, result.rewarded);
    // Callbacks may ask for more adverts; those wait for the next frame.
    std::vector<Delivery> due = std::exchange(deliveries_, {});
    for (Delivery& delivery : due) delivery.callback();
}

void AdService::SceneUnloading(Scene&) {
    // Callbacks of the scene that goes would reach objects that go with it.
    if (std::optional<uint64_t> open = backend_.RewardedRequest()) {
        bool fromThisScene = std::any_of(waiting_.begin(), waiting_.end(), [&](const Request& r) {
            return r.id == *open && r.scene == sceneGeneration_;
        });
        if (fromThisScene) backend_.AbandonRewarded();
    }
    // A result the backend has already recorded for a dropped request does no harm: Answer finds
    // no entry and returns.
    std::erase_if(waiting_, [this](const Request& r) { return r.scene == sceneGeneration_; });
    std::erase_if(deliveries_, [this](const Delivery& d) { return d.scene == sceneGeneration_; });
    // Raised last, so the lines above still match the outgoing scene: if generation 3 leaves,
    // entries marked 3 go and new requests are marked 4.
    ++sceneGeneration_;
}

}  // namespace furrow
