#pragma once

namespace furrow {

class SceneObject;

// The panels a mission opens along the way (the briefing, boarding, an
// implement attached, the field reached): one at a time. A panel that opens
// closes the one still open before it, so the player meets them in the
// order the mission does, and the mission's end closes the last.
class MissionPanels {
public:
    void Open(SceneObject* panel);
    void CloseOpen();

private:
    SceneObject* open_ = nullptr;
};

}  // namespace furrow
