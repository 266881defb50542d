#pragma once

#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "app/WindowGl.h"
#include "platform/core/Math.h"

namespace furrow {

class Engine;

// One box the window draws: a world centre, half its size, its turn and colour.
struct BoxInstance {
    Vector3 center;
    Vector3 halfExtents;
    Quaternion rotation;
    Color color;
};

// The colour of a box whose material gives none: the same for the same
// name, from run to run.
Color ColorForName(std::string_view name);
// Every active mesh renderer's box: sized by its box collider, else by its
// object's scale; coloured by its material, else by its object's name.
void CollectBoxes(Engine& engine, std::vector<BoxInstance>& boxes);
// The view from a pose (+z forward, +y up, +x right) in GL's eye space.
Matrix4 ViewMatrix(Vector3 position, Quaternion rotation);
Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip);

// Draws the 3D scene: the sky, the ground at y = 0 and the boxes, lit by a
// fixed sun, from the main camera. Needs a current GL 3.3 context.
class WindowRenderer {
public:
    WindowRenderer();
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    void Draw(Engine& engine, Vector2 drawableSize);

private:
    GLuint boxProgram_ = 0, groundProgram_ = 0;
    GLuint boxArray_ = 0, cubeBuffer_ = 0, cubeIndexBuffer_ = 0, instanceBuffer_ = 0;
    GLuint groundArray_ = 0, groundBuffer_ = 0;
    GLint boxViewProjection_ = -1, boxFog_ = -1, boxEye_ = -1;
    GLint groundViewProjection_ = -1, groundFog_ = -1, groundEye_ = -1;
    std::vector<BoxInstance> boxes_;
};

}  // namespace furrow
