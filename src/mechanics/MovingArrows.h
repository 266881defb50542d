#pragma once

#include "platform/core/Component.h"

namespace furrow {

// Scrolls the arrows drawn on its object's mesh along the way, a quarter of
// the texture a second, on the object's own copy of its material.
class MovingArrows : public Component {
public:
    static constexpr float kScrollPerSecond = -0.25f;

protected:
    void OnFrame() override;
};

}  // namespace furrow
