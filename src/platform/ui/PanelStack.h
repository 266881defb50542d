#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class SceneObject;

// Pop-up panels that take turns: of those open, only the one opened last
// is drawn and takes pointers; the others wait behind it, as they are,
// until it closes. A panel opened over another never mixes its text with
// the other's, wherever on the screen each stands.
class PanelStack : public Component {
public:
    std::vector<SceneObject*> panels;

    // The panel in front, or null when none is open.
    SceneObject* Front() const;
    // The object is one of the panels, open but waiting behind the front one.
    bool HoldsBack(const SceneObject& object) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Notes the order the panels opened in, once the frame's steps have
    // opened and closed them.
    void OnLateStep() override;

private:
    std::vector<SceneObject*> opened_;  // open panels, oldest first
};

}  // namespace furrow
