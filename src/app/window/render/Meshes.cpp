/*
 * Gathers what the loaded scenes show into lists of instances, one list per shape, and draws each
 * list with one instanced GL call. A walk goes down from the scene roots, carrying the world pose
 * along, and turns mesh renderers into instances while it notes canvases, trails and the camera.
 * Shape numbers tie the two halves together: primitives take the first ones, mesh files the next
 * in the order they were read, and the GL copies are made in that same order. In a frame,
 * collecting comes first, then Upload, then Draw.
 */
#include "app/window/render/Meshes.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"
#include "platform/ui/Canvas.h"

namespace furrow {

namespace {

// A material still holding the default colour counts as uncoloured, and AddInstance then picks a
// colour from the object's name.
constexpr Color kWhite{};
// Thinner than this and resting low, a mesh is ground cover.
constexpr float kGroundCoverHeight = 0.1f;

// Hue runs from 0 to 1 and is split into six sectors; f is the way through the current one. With
// saturation and value 1, a hue of 0.5 gives h = 3 and f = 0, so p = 0 and q = 1, and case 3
// returns (0, 1, 1), cyan.
Color HsvColor(float hue, float saturation, float value) {
    float h = hue * 6;
    float f = h - std::floor(h);
    float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    switch (static_cast<int>(h) % 6) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

// Keeps sizes positive under a mirrored scale. A negative height would pass the ground cover test
// however thick the mesh is.
Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

constexpr std::string_view kMeshFileEnding = ".mesh";

bool NamesMeshFile(std::string_view mesh) { return mesh.ends_with(kMeshFileEnding); }

// Each branch ends in a drawable shape number, so callers need no failure case. A mesh file may be
// read here, the first time a renderer names it.
int ShapeIndexOf(const MeshRenderer& renderer, Engine& engine, MeshFileShapes& files) {
    if (NamesMeshFile(renderer.mesh)) {
        // A broken file has been reported; its renderers draw boxes meanwhile.
        if (auto index = files.Index(engine, renderer.mesh, renderer.smooth)) return *index;
        return MeshShape{Primitive::Box, renderer.smooth}.Index();
    }
    if (renderer.mesh.empty()) return MeshShape{Primitive::Box, renderer.smooth}.Index();
    // An unknown name is a scene fault reported at load; such a mesh draws as a box.
    return MeshShape{PrimitiveNamed(renderer.mesh).value_or(Primitive::Box), renderer.smooth}.Index();
}

// The tolerance absorbs rounding from rotated and summed half widths; exact equality would leave
// touching pieces unjoined.
bool Near(Vector3 a, Vector3 b) { return (a - b).Length() < 1e-3f; }

}  // namespace

// Growing the outer vector moves the inner lists, so use the returned reference before the next
// call on the same lists. The shape must not be negative.
std::vector<MeshInstance>& ListOf(std::vector<std::vector<MeshInstance>>& lists, int shape) {
    if (lists.size() <= static_cast<size_t>(shape)) lists.resize(static_cast<size_t>(shape) + 1);
    return lists[static_cast<size_t>(shape)];
}

// Only the last piece is compared, and only its positive local x side, so pieces must arrive in
// order along that axis. An unturned piece at x 0, 2 wide, followed by one at x 2, also 2 wide,
// becomes one at x 1, 4 wide.
void AddGroundCover(std::vector<MeshInstance>& list, const MeshInstance& next) {
    if (!list.empty()) {
        MeshInstance& last = list.back();
        Vector3 across = last.rotation * Vector3::Right();
        if (last.color == next.color && last.arrows == next.arrows && last.rotation == next.rotation && last.size.y == next.size.y &&
            last.size.z == next.size.z && Near(last.center + across * ((last.size.x + next.size.x) * 0.5f), next.center)) {
            // Shifting by half the added width keeps the far edge where it was while the strip
            // grows on one side.
            last.center += across * (next.size.x * 0.5f);
            last.size.x += next.size.x;
            return;
        }
    }
    list.push_back(next);
}

namespace {

// The shared materials met in one walk, found by name once each.
class MaterialCache {
public:
    const Material& Of(const MeshRenderer& renderer) {
        // A renderer's own copy bypasses the cache: it may differ from the shared material of the
        // same name.
        if (renderer.HasOwnMaterial()) return renderer.CurrentMaterial();
        for (const auto& [name, material] : seen_) {
            if (name == renderer.material) return *material;
        }
        const Material& material = renderer.CurrentMaterial();
        seen_.emplace_back(renderer.material, &material);
        return material;
    }

private:
    // The names are views of strings the renderers hold and the materials are borrowed, so a cache
    // must not outlive its walk.
    std::vector<std::pair<std::string_view, const Material*>> seen_;
};

}  // namespace

// A model takes two consecutive numbers after the primitives, flat then smooth. The model at place
// 2, shaded smooth, gets 14 + 2 * 2 + 1 = 19.
std::optional<int> MeshFileShapes::Index(Engine& engine, const std::string& name, bool smooth) {
    auto found = read_.find(name);
    if (found == read_.end()) {
        std::optional<int> place;
        std::string shown = "assets/meshes/" + name;
        try {
            // Thrown inside the try, so a name with a separator is reported and remembered just as
            // an unreadable file is.
            if (name.find_first_of("/\\") != std::string::npos) {
                throw std::runtime_error(shown + ": a mesh file is named without a folder");
            }
            const std::filesystem::path assets = engine.Options().projectDir / "assets";
            // A failed read throws before anything is appended, so places stay consecutive and
            // Upload can match models to shapes by position.
            models_.push_back(ReadMeshModel(assets / "meshes" / name, shown, assets));
            place = static_cast<int>(models_.size()) - 1;
        } catch (const std::exception& error) {
            engine.ReportFault(error.what());
        }
        // Failures are stored too, as an empty place; without that, a broken file would be read
        // and reported again for each renderer and frame.
        found = read_.emplace(name, place).first;
    }
    if (!found->second) return std::nullopt;
    return kPrimitiveShapes + *found->second * 2 + (smooth ? 1 : 0);
}

// The lists are emptied but the outer vectors keep their length. The files stay as well, because
// shape numbers and the GL copies made from them must keep their meaning between frames.
void MeshDraws::Clear() {
    for (auto& list : casters) list.clear();
    for (auto& list : groundCover) list.clear();
    canvases.clear();
    camera = nullptr;
    trails.clear();
}

// Counts instances after joining, so a strip made of many ground pieces counts as one.
size_t MeshDraws::Count() const {
    size_t count = 0;
    for (const auto& list : casters) count += list.size();
    for (const auto& list : groundCover) count += list.size();
    return count;
}

Color ColorForName(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // The cast makes bytes above 127 hash alike whether char is signed or not; the multiplication
    // wraps at 32 bits by design of the hash.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The remainder is a hue in degrees: 120 becomes 1/3, a green. Saturation takes higher bits of
    // the hash and stays between 0.45 and 0.74, so names that share a hue can still differ.
    float hue = static_cast<float>(hash % 360) / 360.0f;
    float saturation = 0.45f + static_cast<float>((hash >> 9) % 30) / 100.0f;
    return HsvColor(hue, saturation, 0.85f);
}

namespace {

// What one walk of the scenes carries along besides the poses.
struct Walk {
    Engine& engine;
    // Starts empty with each walk, so a material exchanged between frames is found anew.
    MaterialCache materials;
    MeshDraws& draws;
    // The files shapes are numbered by: those of the frame's draws.
    MeshFileShapes& files;
    // May be empty, which leaves nothing out; CollectTree tests for that before calling it.
    std::function<bool(const SceneObject&)> leaveOut;
};

// An object's world pose, as its transform derives it, carried down the tree
// so each object costs one step instead of a walk up to its root.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    // The offset is scaled, then turned, then moved. Under an unturned parent at x 10 with scale
    // 2, a child at local x 1 with scale 3 lands at x 12 with scale 6. Scales multiply axis by
    // axis, so no shear is carried.
    WorldPose Child(const Transform& local) const {
        return {position + rotation * Vector3::Scale(scale, local.LocalPosition()), rotation * local.LocalRotation(),
                Vector3::Scale(scale, local.LocalScale())};
    }
    Vector3 TransformPoint(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

// Works out one renderer's size, colour and shape, then files it under casters or ground cover.
// The shape must be settled first, as it picks the list.
void AddInstance(const MeshRenderer& renderer, const WorldPose& pose, Walk& walk) {
    const SceneObject& object = renderer.Object();
    Vector3 scale = Absolute(pose.scale);
    MeshInstance instance;
    instance.rotation = pose.rotation;
    const BoxCollider* collider = renderer.mesh.empty() ? object.GetComponent<BoxCollider>() : nullptr;
    if (collider) {
        // The centre goes through the signed scale, so a mirrored object keeps its collider on the
        // mirrored side; only the size is made positive.
        instance.center = pose.TransformPoint(collider->Center());
        instance.size = Vector3::Scale(Absolute(collider->Size()), scale);
    } else {
        instance.center = pose.position;
        instance.size = scale;
    }
    const Material& material = walk.materials.Of(renderer);
    instance.color = material.color == kWhite ? ColorForName(object.Name()) : material.color;
    // The game's one scrolling texture is the guide arrows': a material whose
    // main texture has been moved shows them, scrolled as far.
    if (auto moved = material.textureOffsets.find("_MainTex"); moved != material.textureOffsets.end()) {
        instance.arrows = {1, moved->second.x};
    }
    int shape = ShapeIndexOf(renderer, walk.engine, walk.files);
    // Both limits must hold: a mesh 0.05 thick centred at height 0.1 is cover, while the same one
    // centred at 0.3 or higher goes to the casters.
    bool cover = instance.size.y < kGroundCoverHeight && instance.center.y < kGroundCoverHeight * 3;
    // Compared by number rather than by name, so meshes that fell back to a box are flattened too.
    bool box = shape == MeshShape{Primitive::Box, renderer.smooth}.Index();
    // A slab 0.08 thick centred at 0.04 moves up to 0.08, its top. Its size keeps the old
    // thickness, which AddGroundCover compares before joining pieces.
    if (cover && box) {
        // Only the top of a slab on the ground is ever seen: draw that face alone.
        instance.center += instance.rotation * Vector3{0, instance.size.y * 0.5f, 0};
        shape = MeshShape{Primitive::Plane, renderer.smooth}.Index();
    }
    if (cover) {
        AddGroundCover(ListOf(walk.draws.groundCover, shape), instance);
    } else {
        ListOf(walk.draws.casters, shape).push_back(instance);
    }
}

// The pose passed in is already the object's world pose. Since inCanvas is passed by value,
// setting it reaches this object's later components and its children but not its siblings.
void CollectTree(const SceneObject& object, const WorldPose& pose, bool inCanvas, Walk& walk) {
    MeshDraws& draws = walk.draws;
    if (!object.ActiveInScene()) return;  // nor anything below it
    if (walk.leaveOut && walk.leaveOut(object)) return;
    for (const auto& component : object.Components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(component.get())) {
            // A switched-off canvas hides the canvases inside it too.
            if (!inCanvas && canvas->IsActiveAndEnabled()) draws.canvases.push_back(canvas);
            inCanvas = true;
        }
        // Comes after the canvas check because a disabled canvas must still mark what lies below
        // it.
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            AddInstance(*renderer, pose, walk);
        } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(component.get())) {
            draws.trails.emplace_back(trail, pose.position);
        } else if (auto* camera = dynamic_cast<Camera*>(component.get())) {
            // The deepest camera wins; of equals, the first met.
            if (!draws.camera || camera->depth > draws.camera->depth) draws.camera = camera;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        CollectTree(child, pose.Child(child.GetTransform()), inCanvas, walk);
    }
}

// A root has no parent, so its local pose is its world pose.
WorldPose RootPose(const Transform& transform) {
    return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
}

// Climbs to the root and composes poses on the way back. This is needed once per subtree; from
// there CollectTree steps downwards.
WorldPose PoseOf(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    return parent ? PoseOf(*parent).Child(object.GetTransform()) : RootPose(object.GetTransform());
}

}  // namespace

// Clears the draws first, so instances from elsewhere, such as a PatchCache's, must be added after
// this call.
void CollectMeshes(Engine& engine, MeshDraws& draws, const std::function<bool(const SceneObject&)>& leaveOut) {
    draws.Clear();
    Walk walk{engine, {}, draws, draws.files, leaveOut};
    for (SceneObject* root : engine.LoadedRoots()) CollectTree(*root, RootPose(root->GetTransform()), false, walk);
}

// Does not clear the draws; the caller decides when. The files are passed separately so that a
// scratch list can carry the numbering of the frame's real draws.
void CollectSubtree(Engine& engine, const SceneObject& object, MeshDraws& draws, MeshFileShapes& files) {
    Walk walk{engine, {}, draws, files, {}};
    CollectTree(object, PoseOf(object), false, walk);
}

// Needs a current GL context. The order must match MeshShape::Index: 4 is the third primitive flat
// and 5 the same one smooth.
WindowMeshes::WindowMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    for (int i = 0; i < kPrimitiveShapes; ++i) AddShape(PrimitiveTriangles(static_cast<Primitive>(i / 2), i % 2 == 1));
}

// The new shape's index is the length of the arrays before the call, so the order of calls is the
// numbering. The three vectors grow together.
void WindowMeshes::AddShape(const std::vector<MeshVertex>& triangles) {
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    // Must be bound before the attribute pointers are set, as each pointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(MeshVertex)), triangles.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // These advance once per instance instead of once per vertex. Their pointers are left to Draw,
    // because they depend on where each list starts.
    for (GLuint location = 2; location <= 6; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    arrays_.push_back(array);
    vertexBuffers_.push_back(buffer);
    vertexCounts_.push_back(static_cast<GLsizei>(triangles.size()));
}

// The GL context must still be current here.
WindowMeshes::~WindowMeshes() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(static_cast<GLsizei>(vertexBuffers_.size()), vertexBuffers_.data());
    glDeleteVertexArrays(static_cast<GLsizei>(arrays_.size()), arrays_.data());
}

void WindowMeshes::Upload(const MeshDraws& draws) {
    // Models read since the last frame get their GL copies, once.
    const std::vector<MeshModel>& models = draws.files.Models();
    // With 14 arrays and one model read, the first pass adds model 0 flat and the second adds it
    // smooth, the order MeshFileShapes::Index counts in. Models are only appended, so existing
    // arrays stay right.
    while (arrays_.size() < kPrimitiveShapes + models.size() * 2) {
        size_t shape = arrays_.size() - kPrimitiveShapes;
        AddShape(models[shape / 2].Triangles(shape % 2 == 1));
    }
    uploaded_.clear();
    // Resetting a range for each shape leaves count 0 where a list is shorter or absent, and Draw
    // skips those.
    casterRanges_.assign(arrays_.size(), {});
    coverRanges_.assign(arrays_.size(), {});
    // A shape's casters and cover lie side by side: 3 casters and 2 cover pieces of shape 0 get
    // the ranges (0, 3) and (3, 2).
    for (size_t i = 0; i < arrays_.size(); ++i) {
        for (auto [lists, ranges] : {std::pair{&draws.casters, &casterRanges_}, std::pair{&draws.groundCover, &coverRanges_}}) {
            if (i >= lists->size()) continue;
            const std::vector<MeshInstance>& list = (*lists)[i];
            (*ranges)[i] = {static_cast<GLint>(uploaded_.size()), static_cast<GLsizei>(list.size())};
            uploaded_.insert(uploaded_.end(), list.begin(), list.end());
        }
    }
    // Bound only now because AddShape above binds buffers of its own.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(MeshInstance)), uploaded_.data(),
                 GL_STREAM_DRAW);
}

// Upload must have run before, since it sizes the ranges indexed here.
void WindowMeshes::Draw(bool casters, bool groundCover) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (size_t i = 0; i < arrays_.size(); ++i) {        for (const Range* range : {casters ? &casterRanges_[i] : nullptr, groundCover ? &coverRanges_[i] : nullptr}) {
            if (!range || range->count == 0) continue;
            // The array comes first: the pointers set below are stored in whichever vertex array
            // is bound.
            glBindVertexArray(arrays_[i]);
            // The instance attributes start at this list's first instance:
            // base-instance drawing is not in GL ES 3.0.
            auto attribute = [&](GLuint location, GLint components, size_t offset) {
                // Skips whole instances, then adds the field's place within one. A list starting
                // at instance 3 begins 3 * sizeof(MeshInstance) bytes in.
                size_t at = static_cast<size_t>(range->first) * sizeof(MeshInstance) + offset;
                glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(at));
            };
            // Locations 2 to 6 are the ones AddShape enabled. The colour sends three components,
            // so alpha does not reach the shader.
            attribute(2, 3, offsetof(MeshInstance, center));
            attribute(3, 3, offsetof(MeshInstance, size));
            attribute(4, 4, offsetof(MeshInstance, rotation));
            attribute(5, 3, offsetof(MeshInstance, color));
            attribute(6, 2, offsetof(MeshInstance, arrows));
            glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCounts_[i], range->count);
        }
    }
    glBindVertexArray(0);
}

}  // namespace furrow
