#pragma once

#include "app/window/gl/Gl.h"
#include "app/window/gl/Pictures.h"
#include "app/window/render/Meshes.h"
#include "app/window/render/PatchCache.h"
#include "app/window/render/Trails.h"
#include "platform/core/Math.h"

namespace furrow {

class Engine;

// The view from a pose (+z forward, +y up, +x right) in GL's eye space.
Matrix4 ViewMatrix(Vector3 position, Quaternion rotation);
Matrix4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearClip, float farClip);
// A box of view: `halfWidth` and `halfHeight` either side of the eye's axis, from near to far.
Matrix4 OrthographicMatrix(float halfWidth, float halfHeight, float nearClip, float farClip);
// The direction towards the sun once the sky has turned by `skyRotation` degrees.
Vector3 SunDirection(float skyRotation);

// Draws the 3D scene from the main camera: the sky, the ground at y = 0 and
// every mesh, lit by a sun that casts shadows and hazed with distance.
// Needs a current GL 3.3 or GL ES 3.0 context.
class WindowRenderer {
public:
    WindowRenderer();
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    void Draw(Engine& engine, Vector2 drawableSize);
    // What the last Draw found to draw, canvases included.
    const MeshDraws& Drawn() const { return draws_; }
    // The UI images' pictures, kept with the scene's other textures.
    WindowPictures& Pictures() { return pictures_; }

private:
    void DrawShadows(const Matrix4& sunViewProjection);

    GLuint meshProgram_ = 0, shadowProgram_ = 0, groundProgram_ = 0, skyProgram_ = 0;
    GLuint groundArray_ = 0, groundBuffer_ = 0, skyArray_ = 0;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    WindowMeshes meshes_;
    WindowTrails trails_;
    PatchCache patches_;
    MeshDraws draws_;
    WindowPictures pictures_;
};

}  // namespace furrow
