#include "ads/AdvertDestinations.h"

#include "ads/AdService.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {

const ClassRegistration<AdvertDestinations> registration("AdvertDestinations", [](auto& c) {
    c.Field("garage", &AdvertDestinations::garage);
    c.Field("levelSet", &AdvertDestinations::levelSet);
});

}  // namespace

bool AdvertDestinations::Reach(std::string_view destination) {
    EventList* calls = destination == "garage" ? &garage : destination == "levelSet" ? &levelSet : nullptr;
    if (!calls || calls->Empty()) return false;
    calls->Invoke();
    return true;
}

// The scene's own start-up sets its panels first; a frame later the
// destinations are offered, and one wanted from another scene is reached.
void AdvertDestinations::OnEnabled() { StartRoutine(OfferAfterStart()); }

Routine AdvertDestinations::OfferAfterStart() {
    co_await NextFrame();
    GetEngine().Module<AdService>().OfferDestinations(this);
}

// Only while it is on does the scene offer them.
void AdvertDestinations::OnDisabled() { GetEngine().Module<AdService>().WithdrawDestinations(*this); }

}  // namespace furrow
