#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

// The line of the pulling contest, on the line's object: its forward axis
// points to the player's side. The player wins when `Opponent` is dragged
// across it, by `margin` metres past the line, and loses when `Player` is;
// the first to cross decides, once, through `WonEvent` or `LostEvent`.
class TochanLine : public Component {
public:
    SceneObject* Player = nullptr;
    SceneObject* Opponent = nullptr;
    float margin = 0;
    EventList WonEvent;
    EventList LostEvent;

    bool decided() const { return decided_; }
    // How far the object is on the player's side of the line, in metres.
    float Side(const SceneObject& object) const;

protected:
    void OnEnabled() override;
    void OnPhysicsStep() override;

private:
    bool decided_ = false;
};

}  // namespace furrow
