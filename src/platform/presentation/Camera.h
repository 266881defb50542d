#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class Engine;

// A view into the scene from its object's pose. The enabled camera with the
// highest depth is the one the window draws.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;

    Vector3 ViewPosition() const;
    Quaternion ViewRotation() const;

    // The camera the window draws: the active, enabled camera of highest
    // depth (the first found among equals), or null.
    static Camera* Main(Engine& engine);
};

}  // namespace furrow
