#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class SceneObject;

// The opening of a mission, as the advert layer sees it: from the moment
// the scene starts until the player first drives one of `vehicles` (puts
// a throttle on one that can move), the layer shows no interstitial, so no
// advert meets a player who has not played yet.
class MissionOpening : public Component {
public:
    std::vector<SceneObject*> vehicles;

    bool Driven() const { return driven_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool driven_ = false;
};

}  // namespace furrow
