#pragma once

#include <cstdint>
#include <optional>

namespace furrow {

// Whether an interstitial asked for now may show, as a good advert network
// decides: not until `gapSeconds` of real time have passed since the last
// full-screen advert closed, not while a mission opens and the player has
// not driven yet, and not on the same press (frame) as another full-screen
// request. A request turned away is answered as a network answers "not
// ready": nothing shows. Rewarded adverts the player asks for are never
// turned away, but they count as the press's request and their close
// starts the gap.
class FrequencyCap {
public:
    explicit FrequencyCap(double gapSeconds) : gapSeconds_(gapSeconds) {}

    bool AllowsInterstitial(double now, uint64_t frame) const {
        if (missionOpening_ || lastRequestFrame_ == frame) return false;
        return !lastClosedAt_ || now - *lastClosedAt_ >= gapSeconds_;
    }
    // Any full-screen request, allowed or not.
    void Requested(uint64_t frame) { lastRequestFrame_ = frame; }
    void Closed(double now) { lastClosedAt_ = now; }

    // From a mission's start until its player first drives.
    void SetMissionOpening(bool opening) { missionOpening_ = opening; }
    bool MissionOpening() const { return missionOpening_; }

private:
    double gapSeconds_;
    std::optional<double> lastClosedAt_;
    std::optional<uint64_t> lastRequestFrame_;
    bool missionOpening_ = false;
};

}  // namespace furrow
