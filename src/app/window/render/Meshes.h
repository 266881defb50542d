#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/gl/Gl.h"

#include "app/window/render/MeshFile.h"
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
// The primitives' shapes come first; the mesh files' follow, two each.
constexpr int kPrimitiveShapes = 7 * 2;

// The mesh files the scenes name, each read from assets/meshes once, on
// first use, and shared by every renderer that names it.
class MeshFileShapes {
public:
    // The shape of the file's model shaded smooth or flat; none for a file
    // that is missing or broken, which is reported once, naming the file
    // and the line at fault.
    std::optional<int> Index(Engine& engine, const std::string& name, bool smooth);
    // The models read so far, in the order of their shapes.
    const std::vector<MeshModel>& Models() const { return models_; }

private:
    std::map<std::string, std::optional<int>, std::less<>> read_;  // file name to its place in models_
    std::vector<MeshModel> models_;
};

// What one frame draws, by shape. Flat things on the ground (patches,
// markings) are kept apart: they cast no shadow worth the cost of drawing
// them into the sun's view again, and a flat box among them is drawn as its
// top face alone.
struct MeshDraws {
    // Indexed by shape; a list past the end has nothing to draw.
    std::vector<std::vector<MeshInstance>> casters = std::vector<std::vector<MeshInstance>>(kPrimitiveShapes),
                                           groundCover = std::vector<std::vector<MeshInstance>>(kPrimitiveShapes);
    // The outermost active canvases, met on the same walk: a canvas inside
    // another is drawn as part of it.
    std::vector<Canvas*> canvases;
    // The camera the scene is seen through, chosen as Camera::Main chooses.
    Camera* camera = nullptr;
    // The trail renderers shown, with where each is now.
    std::vector<std::pair<const TrailRenderer*, Vector3>> trails;
    // Kept from frame to frame: the files are read once.
    MeshFileShapes files;

    void Clear();
    size_t Count() const;
};

// The colour of a mesh whose material gives none: the same for the same
// name, from run to run.
Color ColorForName(std::string_view name);
// Every active mesh renderer's instance: a named primitive the size of its
// object's scale, a mesh file's model in metres times its scale, or a box
// sized by its box collider, else by its scale;
// coloured by its material, else by its object's name. One walk of the
// loaded scenes, which also finds the canvases and the main camera.
// Trees for which `leaveOut` says true are left to whoever asked.
void CollectMeshes(Engine& engine, MeshDraws& draws,
                   const std::function<bool(const SceneObject&)>& leaveOut = {});
// The meshes of one object and its subtree, posed where they stand in the
// world, added to `draws` as CollectMeshes adds them.
// Shapes are numbered by `files`, which must be those of the draws the
// instances end up in.
void CollectSubtree(Engine& engine, const SceneObject& object, MeshDraws& draws, MeshFileShapes& files);
// The list of one shape's instances, grown to hold it.
std::vector<MeshInstance>& ListOf(std::vector<std::vector<MeshInstance>>& lists, int shape);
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
    // Makes the GL copy of a shape's triangles, as the shape's index.
    void AddShape(const std::vector<MeshVertex>& triangles);

    std::vector<GLuint> arrays_, vertexBuffers_;
    std::vector<GLsizei> vertexCounts_;
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> uploaded_;
    std::vector<Range> casterRanges_, coverRanges_;
};

}  // namespace furrow
