#pragma once

#include <string>
#include <vector>

#include "ads/HouseAds.h"

namespace furrow {

class BuildSettings;

// One of the house adverts: what it is for, and where its action leads,
// either a web address or a place in the game (a destination a scene
// offers, see AdvertDestinations).
struct HouseCampaign {
    std::string id;
    std::string title;
    std::string line;
    std::string action;       // the label of its action button
    std::string address;      // opened by the action, or
    std::string destination;  // reached by the action
};

// The advert layer's part of the build settings ("/adverts"). A value that
// is broken is reported and its default used.
struct AdSettings {
    std::vector<BannerSlot> slots;
    HouseAds::Timing timing;
    std::vector<HouseCampaign> campaigns;
    // The least real time from the close of one full-screen advert to the
    // next interstitial.
    double interstitialGapSeconds = 90;
    // The scene a destination no loaded scene offers is reached through.
    std::string destinationScene = "MainMenu";

    static AdSettings Read(const BuildSettings& settings, bool headless);
};

}  // namespace furrow
