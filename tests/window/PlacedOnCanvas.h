#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace furrow::testing {

// A new child of the canvas whose rectangle covers `at`, in pixels from the
// screen's bottom-left corner, whatever the screen's size.
inline SceneObject& PlacedOnCanvas(SceneObject& canvas, const std::string& name, const ScreenRect& at) {
    SceneObject& object = canvas.CreateChild(name);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.position = at.min;
    rect.size = at.Size();
    return object;
}

}  // namespace furrow::testing
