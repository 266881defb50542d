#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class Canvas;
class SceneObject;

// A rectangle on the screen, in pixels with the origin at the bottom left.
struct ScreenRect {
    Vector2 min, max;

    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// Where a UI object sits in its parent's rectangle. The anchors are
// fractions of the parent's rectangle (equal anchors pin a point, different
// ones stretch); `size` is added to the anchored span, `position` moves the
// pivot away from the anchors; the object's local scale shrinks or grows it
// (and its children) about the pivot. A UI object without a UiRect fills its
// parent.
class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};

// Where a UI object is: its rectangle in its own layout units, and the map
// from those units to screen pixels (a scale per axis, then an offset),
// which its children's rectangles go through too.
struct UiPlacement {
    ScreenRect local;
    Vector2 scale{1, 1};
    Vector2 offset;

    Vector2 ToScreen(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    ScreenRect OnScreen() const;
};

// A canvas covers the screen less the strips kept off the UI (see
// UiEventSystem::SetCoveredStrips); a child is placed in its parent.
UiPlacement CanvasPlacement(const Canvas& canvas, Vector2 screenSize);
UiPlacement ChildPlacement(const UiPlacement& parent, const SceneObject& child);

// The object's rectangle on a screen of `screenSize` pixels, laid out from
// its canvas down; nothing when the object is under no canvas.
std::optional<ScreenRect> ScreenRectOf(const SceneObject& object, Vector2 screenSize);

}  // namespace furrow
