/*
 * Makes the renderers' fields reachable by name for scenes and decides which material an object
 * draws with. While no own copy exists, CurrentMaterial looks the shared material up by name; the
 * first OwnMaterial call makes a private copy, which CurrentMaterial returns from then on. Mesh
 * renderers also report being turned on or off to ShownMeshChanges, which notes them once it is
 * watched.
 */
#include "platform/presentation/Renderers.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/presentation/MeshPrimitives.h"

namespace furrow {

namespace {

const ClassRegistration<Renderer> rendererClass("Renderer", [](auto& c) {
    c.template Property<std::string>(
        "material", [](Renderer& r) { return r.material.str(); },
        [](Renderer& r, const std::string& v) { r.material = v; });
});

const ClassRegistration<MeshRenderer> meshRendererClass("MeshRenderer", [](auto& c) {
    c.template BaseClass<Renderer>();
    c.template Property<std::string>(
        "mesh", [](MeshRenderer& r) { return r.mesh.str(); }, [](MeshRenderer& r, const std::string& v) { r.mesh = v; });
    c.Field("smooth", &MeshRenderer::smooth);
    c.Check([](MeshRenderer& renderer, std::vector<std::string>& problems) {
        const std::string& mesh = renderer.mesh;
        if (mesh.empty() || PrimitiveNamed(mesh)) return;
        bool file = mesh.ends_with(".mesh") && mesh.size() > 5;
        // "Cow.mesh" passes; ".mesh" alone fails the length test, and "farm/Cow.mesh" is refused
        // for its slash.
        if (file && mesh.find_first_of("/\\") == std::string::npos) return;
        std::string known;
        for (std::string_view name : PrimitiveNames()) known += (known.empty() ? "" : ", ") + std::string(name);
        problems.push_back("MeshRenderer.mesh \"" + mesh + "\" is not a mesh; expected one of " + known +
                           ", or the name of a file of assets/meshes ending in .mesh, without a folder");
    });
});

const ClassRegistration<TrailRenderer> trailRendererClass("TrailRenderer", [](auto& c) {
    c.template BaseClass<Renderer>();
    c.Field("emitting", &TrailRenderer::emitting);
    c.Field("time", &TrailRenderer::time);
});

constexpr std::string_view kDefaultMaterial = "Default";

}  // namespace

Material& Renderer::SharedMaterial() const {
    // Looked up at each call, so a new `material` name shows at the next call, as long as there is
    // no own copy.
    return GetEngine().Module<MaterialLibrary>().Shared(material.empty() ? kDefaultMaterial : std::string_view(material));
}

const Material& Renderer::CurrentMaterial() const { return own_ ? *own_ : SharedMaterial(); }

Material& Renderer::OwnMaterial() {
    if (!own_) {
        // Copied from the material named at this moment; a later change of `material` leaves the
        // copy as it is.
        own_ = std::make_unique<Material>(SharedMaterial());
        own_->name += " (own)";
    }
    return *own_;
}

void MeshRenderer::OnEnabled() { GetEngine().Module<ShownMeshChanges>().Changed(*this); }

void MeshRenderer::OnDisabled() { GetEngine().Module<ShownMeshChanges>().Changed(*this); }

}  // namespace furrow
