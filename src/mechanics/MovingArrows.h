#pragma once

#include "platform/core/Component.h"

namespace furrow {

class MeshRenderer;
struct Material;
struct Vector2;

// Scrolls the arrows drawn on its object's mesh along the way, a quarter of
// the texture a second, on the object's own copy of its material.
class MovingArrows : public Component {
public:
    static constexpr float kScrollPerSecond = -0.25f;

protected:
    void OnFrame() override;

private:
    // Looked up until found: components are only ever added, so it stays.
    MeshRenderer* renderer_ = nullptr;
    // The own material's "_MainTex" offset, found once; looked up again
    // should the renderer ever hold another material.
    Material* material_ = nullptr;
    Vector2* offset_ = nullptr;
};

}  // namespace furrow
