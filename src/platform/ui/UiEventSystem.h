#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow {

class Canvas;
class Component;
class Input;
class InputField;
class PointerHandler;
class SceneObject;
struct Scene;

// The UI's side of the input: which UI object a point is over, and the
// presses, drags, releases and clicks of the mouse (left button) and of
// fingers, delivered to the PointerHandler components under them. Canvases
// with a higher sort order are over lower ones; within a canvas a child is
// over its parent and a later sibling over an earlier one. Only active,
// enabled UI graphics that are raycast targets take pointers.
class UiEventSystem final {
public:
    // Reads the pointers of `input`, whose frame's state must be read first.
    explicit UiEventSystem(const Input& input);

    // The object of the topmost graphic at the point, or null.
    SceneObject* HitTest(Vector2 position) const;
    bool IsPointerOverUi(Vector2 position) const { return HitTest(position) != nullptr; }
    bool IsMouseOverUi() const;
    // Whether the current touch of this finger is over the UI (false when
    // that finger is not down).
    bool IsTouchOverUi(int fingerId) const;
    Vector2 ScreenSize() const;

    // Strips along the bottom and the top of the screen, in pixels, that
    // something drawn over the UI (the advert banners) keeps for itself:
    // the canvases lay out in the rest of the screen.
    void SetCoveredStrips(float bottom, float top);
    ScreenRect LayoutArea(Vector2 screenSize) const;

    // The canvases that are on, kept by the canvases themselves.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The canvases that are on and under no other canvas (those below one
    // go with it), lowest sort order first, as they are drawn.
    std::vector<Canvas*> RootCanvases() const;
    // The input fields holding the focus, the latest to take it last, kept
    // by the fields themselves so that typing never looks for them.
    void AddFocus(InputField& field);
    void RemoveFocus(const InputField& field);
    const std::vector<InputField*>& FocusedFields() const { return focused_; }

    void ReadInput();
    // Lets go of every press as if its pointer had been taken away: each
    // pressed handler hears its release, and no click follows. For
    // something that comes over the UI while a pointer is down on it.
    void CancelPresses();
    void SceneUnloading(Scene& scene);

private:
    struct Press {
        int pointerId;
        Component* handler;
        Vector2 last;
    };
    void Down(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Up(int pointerId, Vector2 position);
    // The handler that takes a press on the object: its own or its nearest parent's.
    static Component* HandlerFor(SceneObject* object);
    PointerHandler* Live(Component* handler) const;

    const Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<InputField*> focused_;
    std::vector<Press> presses_;
    float coveredBottom_ = 0, coveredTop_ = 0;
};

}  // namespace furrow
