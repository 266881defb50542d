/*
 * Turns the scene's mesh renderers into lists of instances and draws them with instanced GL calls.
 * CollectMeshes sorts the active renderers by shape and by whether they are ground cover, Upload
 * packs the lists into one buffer and notes where each begins, and Draw points the instance
 * attributes at those ranges. Upload must therefore come before Draw, and everything in
 * WindowMeshes needs a current GL context. The number from MeshShape::Index ties lists, vertex
 * arrays and ranges together.
 */
#include "app/WindowMeshes.h"

#include <cmath>
#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow {

namespace {

constexpr Color kWhite{};
// Thinner than this and resting low, a mesh is ground cover.
constexpr float kGroundCoverHeight = 0.1f;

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

Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

MeshShape ShapeOf(const MeshRenderer& renderer) {
    // An unknown name is a scene fault reported at load; such a mesh draws as a box.
    Primitive primitive = PrimitiveNamed(renderer.mesh).value_or(Primitive::Box);
    return {primitive, renderer.smooth};
}

}  // namespace

// The vectors keep their capacity, so refilling them every frame seldom allocates.
void MeshDraws::Clear() {
    for (auto& list : casters) list.clear();
    for (auto& list : groundCover) list.clear();
}

size_t MeshDraws::Count() const {
    size_t count = 0;
    for (const auto& list : casters) count += list.size();
    for (const auto& list : groundCover) count += list.size();
    return count;
}

// The cast makes the hash the same whether char is signed or not. Saturation runs from 0.45 to
// 0.74 and uses higher bits than a plain remainder, so it varies apart from the hue. The name "a"
// hashes to 3826002220, which gives hue 340/360 and saturation 0.65.
Color ColorForName(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    float hue = static_cast<float>(hash % 360) / 360.0f;
    float saturation = 0.45f + static_cast<float>((hash >> 9) % 30) / 100.0f;
    return HsvColor(hue, saturation, 0.85f);
}

void CollectMeshes(Engine& engine, MeshDraws& draws) {
    draws.Clear();
    std::vector<MeshRenderer*> renderers;
    for (SceneObject* root : engine.LoadedRoots()) root->GetComponentsInChildren(renderers);
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const SceneObject& object = renderer->Object();
        const Transform& transform = object.GetTransform();
        // A mirrored object has a negative scale, but a drawn size is an extent, so the sign is
        // dropped.
        Vector3 scale = Absolute(transform.LossyScale());
        MeshInstance instance;
        instance.rotation = transform.Rotation();
        const BoxCollider* collider = renderer->mesh.empty() ? object.GetComponent<BoxCollider>() : nullptr;
        if (collider) {
            // The collider's centre is given in the object's own space and may lie away from its
            // origin, so it goes through the whole transform.
            instance.center = transform.TransformPoint(collider->Center());
            instance.size = Vector3::Scale(Absolute(collider->Size()), scale);
        } else {
            instance.center = transform.Position();
            instance.size = scale;
        }
        Color own = renderer->CurrentMaterial().color;
        // A material left at the default colour counts as having none, so one given that very
        // colour on purpose is coloured by name as well.
        instance.color = own == kWhite ? ColorForName(object.Name()) : own;
        // Both tests must hold: a slab 0.05 high centred at y = 0.1 is cover, but the same slab at
        // y = 1 is a caster. The height is taken along the object's own axis, before its rotation.
        bool cover = instance.size.y < kGroundCoverHeight && instance.center.y < kGroundCoverHeight * 3;
        (cover ? draws.groundCover : draws.casters)[ShapeOf(*renderer).Index()].push_back(instance);
    }
}

WindowMeshes::WindowMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(kShapeCount, arrays_.data());
    glGenBuffers(kShapeCount, vertexBuffers_.data());
    for (int i = 0; i < kShapeCount; ++i) {
        // Undoes MeshShape::Index: shape 5 is primitive 2, smooth.
        std::vector<MeshVertex> triangles = PrimitiveTriangles(static_cast<Primitive>(i / 2), i % 2 == 1);
        vertexCounts_[i] = static_cast<GLsizei>(triangles.size());
        glBindVertexArray(arrays_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(MeshVertex)), triangles.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The null offset reads from the start of MeshVertex, so the position must stay its first
        // member.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // These attributes advance once per instance instead of once per vertex. Their pointers
        // are left to Draw, because they depend on where a list starts in the shared buffer.
        for (GLuint location = 2; location <= 5; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    }
    glBindVertexArray(0);
}

WindowMeshes::~WindowMeshes() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(kShapeCount, vertexBuffers_.data());
    glDeleteVertexArrays(kShapeCount, arrays_.data());
}

void WindowMeshes::Upload(const MeshDraws& draws) {
    uploaded_.clear();
    for (int i = 0; i < kShapeCount; ++i) {
        // Each range is noted before its instances are appended, so `first` is the size so far. If
        // shape 0 has 3 casters and 2 covers, its ranges are (0, 3) and (3, 2), and shape 1 starts
        // at 5.
        casterRanges_[i] = {static_cast<GLint>(uploaded_.size()), static_cast<GLsizei>(draws.casters[i].size())};
        uploaded_.insert(uploaded_.end(), draws.casters[i].begin(), draws.casters[i].end());
        coverRanges_[i] = {static_cast<GLint>(uploaded_.size()), static_cast<GLsizei>(draws.groundCover[i].size())};
        uploaded_.insert(uploaded_.end(), draws.groundCover[i].begin(), draws.groundCover[i].end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Giving the buffer new storage each frame lets the driver avoid waiting for draws that still
    // use the old one. A frame without instances uploads nothing, and its zero counts make Draw
    // skip every shape.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(MeshInstance)), uploaded_.data(),
                 GL_STREAM_DRAW);
}

void WindowMeshes::Draw(bool casters, bool groundCover) const {
    // glVertexAttribPointer takes the buffer bound at the time of the call, so the instance buffer
    // must be bound first. Switching vertex arrays in the loop does not change this binding.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int i = 0; i < kShapeCount; ++i) {
        for (const Range* range : {casters ? &casterRanges_[i] : nullptr, groundCover ? &coverRanges_[i] : nullptr}) {
            if (!range || range->count == 0) continue;
            glBindVertexArray(arrays_[i]);
            // The instance attributes start at this list's first instance:
            // base-instance drawing is not in GL ES 3.0.
            auto attribute = [&](GLuint location, GLint components, size_t offset) {
                size_t at = static_cast<size_t>(range->first) * sizeof(MeshInstance) + offset;
                glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(at));
            };
            attribute(2, 3, offsetof(MeshInstance, center));
            attribute(3, 3, offsetof(MeshInstance, size));
            attribute(4, 4, offsetof(MeshInstance, rotation));
            // Only red, green and blue are sent; the fourth component of the colour is left out.
            attribute(5, 3, offsetof(MeshInstance, color));
            glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCounts_[i], range->count);
        }
    }
    // Unbound so that later attribute calls elsewhere cannot change the last shape's vertex array.
    glBindVertexArray(0);
}

}  // namespace furrow
