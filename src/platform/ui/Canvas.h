#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

// The root of a UI: it covers the screen, and the UI objects below it are
// laid out in its units. With a reference resolution, one unit is scaled so
// that the reference fits the screen (between matching its width, 0, and
// its height, 1), or, expanding, so that the whole reference fits inside
// it, however its shape; without one, a unit is a pixel.
class Canvas : public Component {
public:
    int32_t sortOrder = 0;  // higher canvases are drawn over lower ones
    Vector2 referenceResolution;
    float matchWidthOrHeight = 0.5f;
    bool expand = false;

    float ScaleFactor(Vector2 screenSize) const;

protected:
    // A canvas joins the UI event system while it is on, so pointers reach its UI.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace furrow
