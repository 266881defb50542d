#pragma once

#include "platform/core/Math.h"

namespace furrow {

// A press, move or release of the mouse or a finger over the UI.
struct PointerEvent {
    int pointerId = -1;  // -1 the mouse, else the finger
    Vector2 position;    // screen pixels, origin bottom left
    Vector2 delta;       // since the last event of this pointer
    Vector2 screenSize;
};

// Implemented by components that take pointer events from the UI event
// system. Presses go to the handler on the object under the pointer (or the
// nearest above it); the release and drags go to the handler that was
// pressed; a click is a release over the handler that was pressed.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
};

}  // namespace furrow
