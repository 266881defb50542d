#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/SharedText.h"
#include "platform/presentation/Material.h"

namespace furrow {

// What the renderers share: the enabled switch (the component's own) and a
// material named in the scene. Writing goes to the object's own copy, made
// on the first write, so other objects with the same material keep theirs.
class Renderer : public Component {
public:
    // A shared material's name; "" draws the default. Shared texts: a field's
    // patches name the same few materials and meshes.
    SharedText material;

    // The material drawn now: the own copy if one was made, else the shared one.
    const Material& CurrentMaterial() const;
    // The object's own copy, copied from the shared material on first use.
    Material& OwnMaterial();
    bool HasOwnMaterial() const { return own_ != nullptr; }
    Material& SharedMaterial() const;

protected:
    Renderer() = default;

private:
    std::unique_ptr<Material> own_;
};

// Draws the object's mesh: a named primitive (see MeshPrimitives.h) the
// size of the object's scale, a model of assets/meshes named by its file
// ("Cow.mesh"), in metres times the object's scale, or with no name a box
// the size of the object's box collider (else of its scale).
class MeshRenderer : public Renderer {
public:
    SharedText mesh;
    bool smooth = true;  // curved surfaces shaded smooth, else every face flat

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// The mesh renderers turned on or off (their own switch or their object's),
// kept once something draws from them, so that a drawing that keeps its
// instances from frame to frame looks again only at these.
class ShownMeshChanges final : public EngineModule {
public:
    explicit ShownMeshChanges(Engine& /*engine*/) {}

    // Until the first call nothing is kept.
    void Watch() { watched_ = true; }
    // The renderers changed since the last call, by address only: some may be gone since.
    std::vector<const MeshRenderer*> Take() { return std::exchange(changed_, {}); }
    void Changed(const MeshRenderer& renderer) {
        if (watched_) changed_.push_back(&renderer);
    }

private:
    bool watched_ = false;
    std::vector<const MeshRenderer*> changed_;
};

// Leaves a fading line behind the object while it is emitting.
class TrailRenderer : public Renderer {
public:
    bool emitting = true;
    float time = 5;  // seconds a point of the line lasts
};

}  // namespace furrow
