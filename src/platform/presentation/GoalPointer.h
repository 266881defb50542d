#pragma once

#include "platform/core/Component.h"

namespace furrow {

class SceneObject;
class Text;

// An arrow on the screen that points the way to a goal, as seen from the
// view: straight up for ahead, sideways for a goal to the side, down for
// one behind; and the distance to it, in metres, on its text. The way is
// taken from `from` (the player) and the view's heading from `viewer` (the
// camera in use), both flat on the ground.
class GoalPointer : public Component {
public:
    SceneObject* target = nullptr;
    SceneObject* from = nullptr;
    SceneObject* viewer = nullptr;
    Text* distanceText = nullptr;

    // Degrees from straight ahead, clockwise (to the right) positive, -180 to 180.
    float Bearing() const { return bearing_; }
    // Metres over the ground.
    float Distance() const { return distance_; }

    // Takes the way and the distance from where things stand now; also run
    // after the frame's moves. Whoever sets the goal runs it, so the arrow
    // turns in the frame the goal changes.
    void Follow();

protected:
    void OnLateStep() override;

private:
    float bearing_ = 0;
    float distance_ = 0;
    int shownMetres_ = -1;  // the distance last written
};

}  // namespace furrow
