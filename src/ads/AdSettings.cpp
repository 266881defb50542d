/*
 * Builds an AdSettings from the "/adverts" build settings, with built-in values behind each part.
 * Read calls one reader for the slots, one for the timing and one for the campaigns, then takes
 * the gap and the destination scene itself. The two tables stand or fall as a whole: the first
 * entry refused drops those already read and returns the default table, so defaults and configured
 * entries never mix. Whether the run is headless changes only the timing.
 */
#include "ads/AdSettings.h"

#include "platform/core/BuildSettings.h"

namespace furrow {

namespace {

// The table used when the settings have none or a broken one. Sizes are in density-independent
// units, and slot 1 stands apart from the two banners by its kind, which is what denies it a strip
// of its own.
std::vector<BannerSlot> DefaultSlots() {
    return {{0, "banner", "top", {320, 50}}, {1, "medium-rectangle", "bottom-left", {300, 250}},
            {2, "banner", "bottom", {320, 50}}};
}

std::vector<HouseCampaign> DefaultCampaigns() {
    return {
        {"club", "Furrow Tractor Club", "Tips, new fields and the week's pulling records", "Visit the club",
         "https://furrow-game.example/club", ""},
        {"town", "The town farms", "Cargo runs and fields by the town: the second level set", "Drive to town", "",
         "levelSet"},
        {"garage", "New tractors in the garage", "Stronger tractors for heavier loads and tougher pulls",
         "Open the garage", "", "garage"},
    };
}

// The slot table of the build settings, or the default one; a broken entry
// is reported and the default table used.
std::vector<BannerSlot> ReadSlots(const BuildSettings& settings) {
    const nlohmann::json* table = settings.Find("/adverts/slots");
    // A missing table is a normal case and is not reported; only one of the wrong type is. An
    // empty array is accepted and gives no slots at all.
    if (!table) return DefaultSlots();
    if (!table->is_array()) {
        settings.ReportBadValue("/adverts/slots", "an array of slots");
        return DefaultSlots();
    }
    std::vector<BannerSlot> slots;
    for (size_t i = 0; i < table->size(); ++i) {
        const nlohmann::json& entry = (*table)[i];
        const std::string at = "/adverts/slots/" + std::to_string(i);
        // The order matters: contains must come before the lookup, because reading a missing key
        // of a const JSON object is undefined. Only "slot" is required, so {"slot": 3} alone is a
        // valid entry: a banner at the top, 320 by 50.
        if (!entry.is_object() || !entry.contains("slot") || !entry["slot"].is_number_integer()) {
            settings.ReportBadValue(at, "{\"slot\": N, \"kind\": ..., \"anchor\": ..., \"size\": [W, H]}");
            return DefaultSlots();
        }
        BannerSlot slot;
        slot.slot = entry["slot"].get<int>();
        slot.kind = settings.String(at + "/kind", slot.kind);
        slot.anchor = settings.String(at + "/anchor", slot.anchor);
        // A wrong size costs only the size, not the table: [300] is reported and the slot keeps
        // 320 by 50 along with its other values.
        if (const nlohmann::json* size = settings.Find(at + "/size")) {
            if (size->is_array() && size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number()) {
                slot.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
            } else {
                settings.ReportBadValue(at + "/size", "[width, height]");
            }
        }
        slots.push_back(slot);
    }
    return slots;
}

std::vector<HouseCampaign> ReadCampaigns(const BuildSettings& settings) {
    const nlohmann::json* table = settings.Find("/adverts/campaigns");
    if (!table) return DefaultCampaigns();
    const char* expected =
        "{\"id\": ..., \"title\": ..., \"line\": ..., \"action\": ..., and \"address\" or \"destination\"}";
    // Unlike the slots, an empty table is refused here, so the list returned holds at least one
    // campaign.
    if (!table->is_array() || table->empty()) {
        settings.ReportBadValue("/adverts/campaigns", "a non-empty array of campaigns");
        return DefaultCampaigns();
    }
    std::vector<HouseCampaign> campaigns;
    for (size_t i = 0; i < table->size(); ++i) {
        const nlohmann::json& entry = (*table)[i];
        const std::string at = "/adverts/campaigns/" + std::to_string(i);
        // Gives an empty string for a missing key, a value that is not a string and an entry that
        // is not an object, so the one check below catches them all.
        auto text = [&entry](const char* key) {
            return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                                                        : std::string();
        };
        HouseCampaign campaign{text("id"), text("title"), text("line"), text("action"), text("address"),
                               text("destination")};
        // True when exactly one of the two is set: with both empty or both filled the two sides
        // are equal and the campaign is refused. An empty line of text is allowed, as it is not
        // checked.
        bool leads = campaign.address.empty() != campaign.destination.empty();
        if (campaign.id.empty() || campaign.title.empty() || campaign.action.empty() || !leads) {
            settings.ReportBadValue(at, expected);
            return DefaultCampaigns();
        }
        campaigns.push_back(std::move(campaign));
    }
    return campaigns;
}

HouseAds::Timing ReadTiming(const BuildSettings& settings, bool headless) {
    HouseAds::Timing timing;
    // Read in both modes; only the two full-screen times are forced to 0 in a headless run.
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

AdSettings AdSettings::Read(const BuildSettings& settings, bool headless) {
    AdSettings read;
    read.slots = ReadSlots(settings);
    read.timing = ReadTiming(settings, headless);
    read.campaigns = ReadCampaigns(settings);
    double gap = settings.Number("/adverts/interstitialGapSeconds", read.interstitialGapSeconds);
    // 0 is a valid gap and removes the wait between adverts; -5 is reported and the default of 90
    // stays.
    if (gap >= 0) {
        read.interstitialGapSeconds = gap;
    } else {
        settings.ReportBadValue("/adverts/interstitialGapSeconds", "seconds, 0 or more");
    }
    read.destinationScene = settings.String("/adverts/destinationScene", read.destinationScene);
    return read;
}

}  // namespace furrow
