#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace furrow {

class Engine;

// What a surface is drawn with: a colour, float properties by shader name
// ("_Rotation", "_Glossiness") and texture offsets ("_MainTex").
struct Material {
    std::string name;
    Color color;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector2, std::less<>> textureOffsets;

    float GetFloat(std::string_view property) const;  // 0 when never set
    void SetFloat(std::string_view property, float value);
    Vector2 GetTextureOffset(std::string_view texture) const;
    void SetTextureOffset(std::string_view texture, Vector2 offset);
    // Where the texture's offset is kept (made at zero if never set), for a
    // writer that sets it every frame. It stays put as long as the material
    // lives: offsets are never removed.
    Vector2& TextureOffset(std::string_view texture);
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
};

// The shared materials, by name, and the scene's sky. A renderer draws with
// a shared material until it first writes to it; then it has its own copy.
class MaterialLibrary final {
public:
    explicit MaterialLibrary(Engine& engine);

    // Created (white, no properties) the first time it is named.
    Material& Shared(std::string_view name);
    const Material* Find(std::string_view name) const;
    // The sky drawn behind every scene; its "_Rotation" is also shown to
    // scripts as the engine's skyRotation.
    Material& Sky() { return Shared(kSkyMaterial); }

    void EndFrame();

    static constexpr std::string_view kSkyMaterial = "Sky";

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace furrow
