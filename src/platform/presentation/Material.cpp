/*
 * Stores material properties by name and hands out shared materials, creating each on first
 * request. Reads of a missing property give zero and add nothing, while writes add the entry. At
 * the end of a frame the sky's rotation is copied from its material into the engine settings, so
 * the material is the source and the setting follows it.
 */
#include "platform/presentation/Material.h"

#include "platform/core/Engine.h"

namespace furrow {

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats.find(property);
    // Looking up by view first means a string is built only when the property is new.
    if (it == floats.end()) {
        floats.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
    auto it = textureOffsets.find(texture);
    return it == textureOffsets.end() ? Vector2{} : it->second;
}

void Material::SetTextureOffset(std::string_view texture, Vector2 offset) { TextureOffset(texture) = offset; }

Vector2& Material::TextureOffset(std::string_view texture) {
    auto it = textureOffsets.find(texture);
    if (it == textureOffsets.end()) it = textureOffsets.emplace(std::string(texture), Vector2{}).first;
    return it->second;
}

MaterialLibrary::MaterialLibrary(Engine& engine) : engine_(engine) {}

// Nothing removes an entry, so the reference holds for as long as the library does.
Material& MaterialLibrary::Shared(std::string_view name) {
    auto it = materials_.find(name);
    if (it == materials_.end()) {
        auto material = std::make_unique<Material>();
        material->name = std::string(name);
        it = materials_.emplace(std::string(name), std::move(material)).first;
    }
    return *it->second;
}

const Material* MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

void MaterialLibrary::EndFrame() {
    // Find, unlike Shared, does not create the sky, so the setting is left alone until something
    // has asked for that material; after that an unset rotation writes 0.
    if (const Material* sky = Find(kSkyMaterial)) engine_.Settings().skyRotation = sky->GetFloat("_Rotation");
}

}  // namespace furrow
