#pragma once

#include "platform/core/Component.h"

namespace furrow {

// Hands the view back from a cut-scene to the player.
class TimelineData : public Component {
public:
    SceneObject* TimelineCamera = nullptr;
    SceneObject* PlayerCam = nullptr;
    SceneObject* TimelineDirector = nullptr;
    SceneObject* TimelineUI = nullptr;
    SceneObject* PlayerUI = nullptr;
    SceneObject* Player = nullptr;

    // Bound to a cut-scene's start by the scenes; the view stays as it is.
    void TimelineStartEvent() {}
    void TimelineEndEvent();
};

}  // namespace furrow
