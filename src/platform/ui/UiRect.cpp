/*
 * Lays out UI objects by carrying a placement from the canvas down through its descendants.
 * CanvasPlacement makes the first one, ChildPlacement derives the next from its parent's, and
 * OnScreen turns the result into pixels. ScreenRectOf finds the chain of parents itself through
 * Place, while a caller already walking down the tree can use the two placement functions
 * directly.
 */
#include "platform/ui/UiRect.h"

#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<UiRect> registration("UiRect", [](auto& c) {
    c.Field("anchorMin", &UiRect::anchorMin);
    c.Field("anchorMax", &UiRect::anchorMax);
    c.Field("pivot", &UiRect::pivot);
    c.Field("position", &UiRect::position);
    c.Field("size", &UiRect::size);
});

std::optional<UiPlacement> Place(const SceneObject& object, Vector2 screenSize) {
    const SceneObject* parent = object.Parent();
    // Parents are resolved first, so the outermost canvas sets the layout and a canvas below it is
    // placed like any other child.
    std::optional<UiPlacement> outer = parent ? Place(*parent, screenSize) : std::nullopt;
    if (outer) return ChildPlacement(*outer, object);
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (!canvas) return std::nullopt;
    return CanvasPlacement(*canvas, screenSize);
}

}  // namespace

ScreenRect UiPlacement::OnScreen() const {
    Vector2 a = ToScreen(local.min), b = ToScreen(local.max);
    // A negative scale swaps the corners: 0..10 at scale -1 maps to 0..-10, and Contains needs min
    // below max.
    return ScreenRect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UiPlacement CanvasPlacement(const Canvas& canvas, Vector2 screenSize) {
    ScreenRect area{{0, 0}, screenSize};
    if (Engine* engine = canvas.Object().GetEngine()) {
        if (const UiEventSystem* events = engine->FindModule<UiEventSystem>()) area = events->LayoutArea(screenSize);
    }
    float factor = canvas.ScaleFactor(area.Size());
    // Layout units are pixels divided by the factor: an area of 1000 by 600 at factor 2 is laid
    // out as 500 by 300.
    return UiPlacement{{{0, 0}, area.Size() * (1.0f / factor)}, {factor, factor}, area.min};
}

UiPlacement ChildPlacement(const UiPlacement& outer, const SceneObject& child) {
    const UiRect* rect = child.GetComponent<UiRect>();
    // Without a UiRect the object's own local scale isn't applied either.
    if (!rect) return outer;
    const ScreenRect& p = outer.local;
    Vector2 span = p.Size();
    Vector2 anchorLow{p.min.x + span.x * rect->anchorMin.x, p.min.y + span.y * rect->anchorMin.y};
    Vector2 anchorHigh{p.min.x + span.x * rect->anchorMax.x, p.min.y + span.y * rect->anchorMax.y};
    // In a parent spanning 0..200, both anchors at 0.5 with size 100, pivot 0.5 and position 10
    // put the pivot at 110 and the rectangle at 60..160. Anchors 0 and 1 with size -20 give a
    // width of 180.
    Vector2 size = anchorHigh - anchorLow + rect->size;
    Vector2 pivotPoint{anchorLow.x + (anchorHigh.x - anchorLow.x) * rect->pivot.x + rect->position.x,
                       anchorLow.y + (anchorHigh.y - anchorLow.y) * rect->pivot.y + rect->position.y};
    Vector2 low{pivotPoint.x - size.x * rect->pivot.x, pivotPoint.y - size.y * rect->pivot.y};
    // The own scale about the pivot: screen = outer(pivot + (p - pivot) * s).
    Vector3 s = child.GetTransform().LocalScale();
    UiPlacement placed;
    placed.local = {low, low + size};
    placed.scale = {outer.scale.x * s.x, outer.scale.y * s.y};
    Vector2 pivotOnScreen = outer.ToScreen(pivotPoint);
    // Keeps the pivot on the pixel where the parent's map puts it. With outer scale 2, no outer
    // offset, pivot 110 and own scale 0.5, the pixel is 220, the new scale 1 and the offset 110.
    placed.offset = {pivotOnScreen.x - pivotPoint.x * placed.scale.x, pivotOnScreen.y - pivotPoint.y * placed.scale.y};
    return placed;
}

std::optional<ScreenRect> ScreenRectOf(const SceneObject& object, Vector2 screenSize) {
    std::optional<UiPlacement> placed = Place(object, screenSize);
    if (!placed) return std::nullopt;
    return placed->OnScreen();
}

}  // namespace furrow
