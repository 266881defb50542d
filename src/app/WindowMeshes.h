#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/presentation/MeshPrimitives.h"

namespace furrow {

class Camera;
class Canvas;
class Engine;
class SceneObject;
class TrailRenderer;

// One drawn copy of a shape: its world centre, size, turn and colour, and
// for a guide marking the arrows painted on it: x 1 when there are arrows,
// y how far they have scrolled along the shape's length, in texture lengths.
struct MeshInstance {
    Vector3 center;
    Vector3 size;
    Quaternion rotation;
    Color color;
    Vector2 arrows{0, 0};
};

// A shape the window holds in GL: a primitive shaded smooth or flat.
struct MeshShape {
    Primitive primitive;
    bool smooth;

    int Index() const { return static_cast<int>(primitive) * 2 + (smooth ? 1 : 0); }
};
constexpr int kShapeCount = 7 * 2;

// What one frame draws, by shape. Flat things on the ground (patches,
// markings) are kept apart: they cast no shadow worth the cost of drawing
// them into the sun's view again, and a flat box among them is drawn as its
// top face alone.
struct MeshDraws {
    std::array<std::vector<MeshInstance>, kShapeCount> casters, groundCover;
    // The outermost active canvases, met on the same walk: a canvas inside
    // another is drawn as part of it.
    std::vector<Canvas*> canvases;
    // The camera the scene is seen through, chosen as Camera::Main chooses.
    Camera* camera = nullptr;
    // The trail renderers shown, with where each is now.
    std::vector<std::pair<const TrailRenderer*, Vector3>> trails;

    void Clear();
    size_t Count() const;
};

// The colour of a mesh whose material gives none: the same for the same
// name, from run to run.
Color ColorForName(std::string_view name);
// Every active mesh renderer's instance: a named primitive the size of its
// object's scale, or a box sized by its box collider, else by its scale;
// coloured by its material, else by its object's name. One walk of the
// loaded scenes, which also finds the canvases and the main camera.
// Trees for which `leaveOut` says true are left to whoever asked.
void CollectMeshes(Engine& engine, MeshDraws& draws,
                   const std::function<bool(const SceneObject&)>& leaveOut = {});
// The meshes of one object and its subtree, posed where they stand in the
// world, added to `draws` as CollectMeshes adds them.
void CollectSubtree(const SceneObject& object, MeshDraws& draws);
// Adds a flat piece of ground cover, joined to the last one when it
// continues it: same colour, turn and depth, edge to edge along its width.
// A field's rows of alike patches become a few long strips.
void AddGroundCover(std::vector<MeshInstance>& list, const MeshInstance& next);

// The shapes' triangles and the buffer of a frame's instances, drawn a
// shape at a time.
class WindowMeshes {
public:
    WindowMeshes();
    ~WindowMeshes();
    WindowMeshes(const WindowMeshes&) = delete;
    WindowMeshes& operator=(const WindowMeshes&) = delete;

    // Sends all of the frame's instances to GL at once.
    void Upload(const MeshDraws& draws);
    // Draws the uploaded instances of one list, with the bound program.
    void Draw(bool casters, bool groundCover) const;

private:
    struct Range {
        GLint first = 0;
        GLsizei count = 0;
    };
    std::array<GLuint, kShapeCount> arrays_{}, vertexBuffers_{};
    std::array<GLsizei, kShapeCount> vertexCounts_{};
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> uploaded_;
    std::array<Range, kShapeCount> casterRanges_{}, coverRanges_{};
};

}  // namespace furrow
