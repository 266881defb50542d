#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// The places in the game a scene offers the house adverts' actions: the
// garage and the other level set, each the calls that take the player
// there, bound in the scene. While it is on, an advert's action for one of
// them runs its calls; a destination asked for in a scene that offers none
// is reached once a scene with this component has started.
class AdvertDestinations : public Component {
public:
    EventList garage;
    EventList levelSet;

    // Runs the calls of the destination named ("garage", "levelSet"); false
    // when this scene does not offer it.
    bool Reach(std::string_view destination);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine OfferAfterStart();
};

}  // namespace furrow
