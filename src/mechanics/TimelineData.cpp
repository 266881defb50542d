/*
 * Exposes the cut-scene's and the player's objects to the scene, with two operations that events
 * can call by name. The end operation switches the cut-scene's three objects off before the
 * player's three on, so it never adds the player's camera to a running cut-scene camera.
 */
#include "mechanics/TimelineData.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<TimelineData> registration("TimelineData", [](auto& c) {
    using T = TimelineData;
    c.Field("TimelineCamera", &T::TimelineCamera);
    c.Field("PlayerCam", &T::PlayerCam);
    c.Field("TimelineDirector", &T::TimelineDirector);
    c.Field("TimelineUI", &T::TimelineUI);
    c.Field("PlayerUI", &T::PlayerUI);
    c.Field("Player", &T::Player);
    c.Operation("TimelineStartEvent", &T::TimelineStartEvent);
    c.Operation("TimelineEndEvent", &T::TimelineEndEvent);
});

}  // namespace

void TimelineData::TimelineEndEvent() {
    SetActive(TimelineDirector, false);
    SetActive(TimelineCamera, false);
    SetActive(TimelineUI, false);
    SetActive(PlayerCam, true);
    SetActive(PlayerUI, true);
    SetActive(Player, true);
}

}  // namespace furrow
