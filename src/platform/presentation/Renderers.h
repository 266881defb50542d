#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/presentation/Material.h"

namespace furrow {

// What the renderers share: the enabled switch (the component's own) and a
// material named in the scene. Writing goes to the object's own copy, made
// on the first write, so other objects with the same material keep theirs.
class Renderer : public Component {
public:
    std::string material;  // a shared material's name; "" draws the default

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
    std::string mesh;
    bool smooth = true;  // curved surfaces shaded smooth, else every face flat
};

// Leaves a fading line behind the object while it is emitting.
class TrailRenderer : public Renderer {
public:
    bool emitting = true;
    float time = 5;  // seconds a point of the line lasts
};

}  // namespace furrow
