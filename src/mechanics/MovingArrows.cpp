/*
 * Slides the "_MainTex" offset of the mesh's material along x each frame. The offset is worked out
 * afresh from the engine's clock, not added up, so uneven frames cause no drift.
 */
#include "mechanics/MovingArrows.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow {

namespace {

const ClassRegistration<MovingArrows> registration("MovingArrows", [](auto& c) {
    c.Check([](MovingArrows& arrows, std::vector<std::string>& problems) {
        if (!arrows.Object().GetComponent<MeshRenderer>()) {
            problems.push_back("MovingArrows on " + arrows.Object().Path() + " needs a MeshRenderer on its object");
        }
    });
});

}  // namespace

void MovingArrows::OnFrame() {
    if (!renderer_) renderer_ = Object().GetComponent<MeshRenderer>();
    if (!renderer_) return;
    Material& material = renderer_->OwnMaterial();
    // offset_ points into the material, so the two pointers are always renewed together.
    if (&material != material_) {
        material_ = &material;
        offset_ = &material.TextureOffset("_MainTex");
    }
    // At 2 seconds this is -0.25 * 2 = -0.5, half a texture.
    float scrolled = kScrollPerSecond * static_cast<float>(GetEngine().GetTime().time);
    *offset_ = {scrolled, 0};
}

}  // namespace furrow
