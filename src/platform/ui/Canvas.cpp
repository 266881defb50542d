/*
 * Registers the canvas's fields, keeps it listed with the UI event system while it is on, and
 * works out how many pixels one canvas unit takes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

const ClassRegistration<Canvas> registration("Canvas", [](auto& c) {
    c.Field("sortOrder", &Canvas::sortOrder);
    c.Field("referenceResolution", &Canvas::referenceResolution);
    c.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    c.Field("expand", &Canvas::expand);
});

}  // namespace

void Canvas::OnEnabled() { GetEngine().Module<UiEventSystem>().AddCanvas(*this); }

void Canvas::OnDisabled() {
    // FindModule may give null, so turning off also works when there is no event system to leave.
    if (UiEventSystem* events = GetEngine().FindModule<UiEventSystem>()) events->RemoveCanvas(*this);
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
    // Also keeps zero and negative sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    if (expand) return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    // Blending the logarithms keeps a 2x wider and 2x taller screen alike.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float byWidth = std::log2(screenSize.x / referenceResolution.x);
    float byHeight = std::log2(screenSize.y / referenceResolution.y);
    // A reference of 800x900 on a 1600x450 screen gives logarithms 1 and -1; a match of 0.5 blends
    // them to 0, a scale of 1. With `expand` the same screen gives 0.5.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace furrow
