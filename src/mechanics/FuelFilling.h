#pragma once

#include "platform/core/Component.h"

namespace furrow {

class Slider;

// The fuel pump's panel: while it is open the bar fills by 10 a second and
// the player's vehicle is held still; ten seconds after it opens it closes
// itself and lets the vehicle go.
class FuelFilling : public Component {
public:
    Slider* loadingBar = nullptr;
    float loadingTime = 10;

protected:
    void OnFrame() override;

private:
    // One per frame; closing the panel ends every step still waiting, so
    // only the first to finish its wait closes it.
    Routine FillStep(float frameTime);
};

}  // namespace furrow
