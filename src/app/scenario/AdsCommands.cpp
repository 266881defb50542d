// The scenario commands of the advert layer: the outcome of rewarded
// adverts, and what the layer was asked and shows.

#include "ads/AdService.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

AdService& Ads(ScenarioRunner& runner) { return runner.GetEngine().Module<AdService>(); }

bool IsSlotKind(const std::string& kind, const std::string& prefix) {
    if (!kind.starts_with(prefix) || kind.size() == prefix.size()) return false;
    return kind.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

const ScenarioCommandRegistration ads("ads", "reward|fail|fail-later|none", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    std::optional<RewardedOutcome> outcome = RewardedOutcomeNamed(w[0]);
    if (!outcome) throw ScenarioFailure("expected reward, fail, fail-later or none, found \"" + w[0] + "\"");
    Ads(runner).SetOutcome(*outcome);
});

const ScenarioCommandRegistration expectAds("expect-ads", "KIND N", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    const std::string& kind = w[0];
    if (kind != "interstitial" && kind != "loading-interstitial" && kind != "rewarded" && kind != "banner-hide-all" &&
        !IsSlotKind(kind, "banner-show-") && !IsSlotKind(kind, "banner-hide-")) {
        throw ScenarioFailure("expected a request kind (interstitial, loading-interstitial, rewarded, banner-show-S, "
                              "banner-hide-S, banner-hide-all), found \"" + kind + "\"");
    }
    long expected = ScenarioRunner::Integer(w[1]);
    int32_t found = Ads(runner).Requests(kind);
    if (found != expected) {
        throw ScenarioFailure("expected " + std::to_string(expected) + " " + kind + " requests, found " +
                              std::to_string(found));
    }
});

const ScenarioCommandRegistration expectBanner("expect-banner", "S shown|hidden", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    long slot = ScenarioRunner::IntegerIn(w[0], INT32_MIN, INT32_MAX, "a banner slot");
    AdService& service = Ads(runner);
    if (!service.Backend().HasSlot(static_cast<int>(slot))) {
        throw ScenarioFailure("banner slot " + w[0] + " is not in the advert slot table");
    }
    if (w[1] != "shown" && w[1] != "hidden") throw ScenarioFailure("expected shown or hidden, found \"" + w[1] + "\"");
    bool shown = service.BannerShown(static_cast<int32_t>(slot));
    if (shown != (w[1] == "shown")) {
        throw ScenarioFailure("expected banner slot " + w[0] + " " + w[1] + ", found it " + (shown ? "shown" : "hidden"));
    }
});

}  // namespace

}  // namespace furrow
