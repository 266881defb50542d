// The scenario commands of the advert layer: the outcome of rewarded
// adverts, what the layer was asked and shows, and the screen it shows
// them on.

#include "ads/AdService.h"
#include "ads/AdSlots.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace furrow {

namespace {

using Words = std::vector<std::string>;

// Fetches the service anew from the engine on each call, so commands keep no reference of their
// own between lines.
AdService& Ads(ScenarioRunner& runner) { return runner.GetEngine().Module<AdService>(); }

// True for the prefix followed by decimal digits and nothing else: "banner-show-4" passes,
// "banner-show-x" and "banner-show--1" do not. The size check matters because a search that begins
// at the end of the string finds no bad character, so the bare prefix would pass without it.
bool IsSlotKind(const std::string& kind, const std::string& prefix) {
    if (!kind.starts_with(prefix) || kind.size() == prefix.size()) return false;
    return kind.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// The words handed to a command leave out its name, so w[0] is the outcome. An unknown outcome
// fails before the service is touched.
const ScenarioCommandRegistration ads("ads", "reward|fail|fail-later|none", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    std::optional<RewardedOutcome> outcome = RewardedOutcomeNamed(w[0]);
    if (!outcome) throw ScenarioFailure("expected reward, fail, fail-later or none, found \"" + w[0] + "\"");
    Ads(runner).SetOutcome(*outcome);
});

// The kind is checked before the count is read, so a misspelt kind with N of 0 fails instead of
// passing by accident.
const ScenarioCommandRegistration expectAds("expect-ads", "KIND N", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    const std::string& kind = w[0];
    if (kind != "interstitial" && kind != "loading-interstitial" && kind != "rewarded" && kind != "banner-hide-all" &&
        !IsSlotKind(kind, "banner-show-") && !IsSlotKind(kind, "banner-hide-")) {
        throw ScenarioFailure("expected a request kind (interstitial, loading-interstitial, rewarded, banner-show-S, "
                              "banner-hide-S, banner-hide-all), found \"" + kind + "\"");
    }
    long expected = ScenarioRunner::Integer(w[1]);
    int32_t found = Ads(runner).Requests(kind);
    // The count must match exactly: three requests fail a line that expects two.
    if (found != expected) {
        throw ScenarioFailure("expected " + std::to_string(expected) + " " + kind + " requests, found " +
                              std::to_string(found));
    }
});

// Takes the three full-screen kinds alone; banner slots are checked with expect-banner.
const ScenarioCommandRegistration expectShown("expect-ads-shown", "KIND N", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    const std::string& kind = w[0];
    if (kind != "interstitial" && kind != "loading-interstitial" && kind != "rewarded") {
        throw ScenarioFailure("expected a full-screen advert kind (interstitial, loading-interstitial, rewarded), found \"" +
                              kind + "\"");
    }
    long expected = ScenarioRunner::Integer(w[1]);
    int32_t found = Ads(runner).Shown(kind);
    if (found != expected) {
        // The request count is added so that the reader can tell an advert that was asked for but
        // not shown from one that was never asked for.
        throw ScenarioFailure("expected " + std::to_string(expected) + " " + kind + " adverts shown, found " +
                              std::to_string(found) + " (of " + std::to_string(Ads(runner).Requests(kind)) + " requests)");
    }
});

const ScenarioCommandRegistration expectBanner("expect-banner", "S shown|hidden", 2, 2, [](ScenarioRunner& runner, const Words& w) {
    // The range is checked before the casts below, so a number too big for 32 bits fails here
    // instead of being narrowed to some other slot.
    long slot = ScenarioRunner::IntegerIn(w[0], INT32_MIN, INT32_MAX, "a banner slot");
    AdService& service = Ads(runner);
    // A slot outside the table fails even when the script expects "hidden", so a wrong slot number
    // cannot pass as a hidden banner.
    if (!service.Backend().HasSlot(static_cast<int>(slot))) {
        throw ScenarioFailure("banner slot " + w[0] + " is not in the advert slot table");
    }
    // The comparison below takes any word but "shown" to mean hidden, so other words must be
    // refused first.
    if (w[1] != "shown" && w[1] != "hidden") throw ScenarioFailure("expected shown or hidden, found \"" + w[1] + "\"");
    bool shown = service.BannerShown(static_cast<int32_t>(slot));
    if (shown != (w[1] == "shown")) {
        throw ScenarioFailure("expected banner slot " + w[0] + " " + w[1] + ", found it " + (shown ? "shown" : "hidden"));
    }
});

// The player takes the action of a house advert of the campaign named.
const ScenarioCommandRegistration followAdvert("follow-advert", "CAMPAIGN", 1, 1, [](ScenarioRunner& runner, const Words& w) {
    AdService& service = Ads(runner);
    // Follow takes the campaign's number, not its name; an empty result means that the name is
    // unknown.
    std::optional<uint64_t> number = service.CampaignNumber(w[0]);
    if (!number) throw ScenarioFailure("no house advert campaign \"" + w[0] + "\" in the advert settings");
    service.Follow(*number);
});

// The screen the UI and the slots are laid out for, as a device would
// report it: its size in pixels and its dots per inch.
const ScenarioCommandRegistration screen("screen", "W H [DPI]", 2, 3, [](ScenarioRunner& runner, const Words& w) {
    long width = ScenarioRunner::Integer(w[0]), height = ScenarioRunner::Integer(w[1]);
    if (width < 64 || height < 64 || width > 8192 || height > 8192) {
        throw ScenarioFailure("expected a screen of 64 to 8192 pixels each way, found " + w[0] + "x" + w[1]);
    }
    // Without a third word the density is 160, which lies inside the limits below, so the message
    // there reads w[2] only when the script gave one.
    double dpi = w.size() > 2 ? ScenarioRunner::Number(w[2]) : 160;
    if (dpi < 50 || dpi > 1000) throw ScenarioFailure("expected 50 to 1000 dots an inch, found " + w[2]);
    // Both modules are changed only after every word has passed its check, so a refused line
    // leaves the old size and density in place.
    Engine& engine = runner.GetEngine();
    engine.Module<Input>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    engine.Module<AdService>().SetDensity(DensityOfDpi(static_cast<float>(dpi)));
});

}  // namespace

}  // namespace furrow
