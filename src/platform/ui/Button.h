#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// A button: a click runs the click list bound in the scene, then the
// listeners added at run time. A click reaches only an active, enabled and
// available ("interactable") button; any other click does nothing.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    EventList onClick;

    // Whether the button takes a click now.
    bool CanClick() const { return interactable && IsActiveAndEnabled(); }
    // Clicks the button; false (and nothing happens) when it cannot be clicked.
    bool Click();

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace furrow
