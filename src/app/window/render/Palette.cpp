#include "app/window/render/Palette.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow {

MaterialPalette ReadMaterialPalette(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    if (!json.is_object() || !json.contains("colors") || !json["colors"].is_object()) {
        throw std::runtime_error(file.string() + ": expected an object with \"colors\": {NAME: [r, g, b]}");
    }
    MaterialPalette palette;
    for (const auto& [name, value] : json["colors"].items()) {
        bool rgb = value.is_array() && value.size() == 3;
        for (size_t i = 0; rgb && i < 3; ++i) rgb = value[i].is_number() && value[i] >= 0 && value[i] <= 1;
        if (!rgb) {
            throw std::runtime_error(file.string() + ": /colors/" + name + ": expected [r, g, b] from 0 to 1, found " +
                                     value.dump());
        }
        palette.colors[name] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
    }
    return palette;
}

namespace {
constexpr Color kUncoloured{};
}  // namespace

PaletteChanges ApplyPalette(const MaterialPalette& palette, MaterialLibrary& materials) {
    PaletteChanges changes;
    for (const auto& [name, color] : palette.colors) {
        Material& material = materials.Shared(name);
        if (material.color != kUncoloured) continue;
        changes.previous.emplace_back(&material, material.color);
        material.color = color;
    }
    return changes;
}

void ApplyPaletteToCopies(const MaterialPalette& palette, Engine& engine, PaletteChanges& changes) {
    std::vector<Renderer*> renderers;
    for (SceneObject* root : engine.LoadedRoots()) root->GetComponentsInChildren(renderers, true);
    for (Renderer* renderer : renderers) {
        if (!renderer->HasOwnMaterial()) continue;
        auto found = palette.colors.find(renderer->material);
        if (found == palette.colors.end()) continue;
        Material& copy = renderer->OwnMaterial();
        if (copy.color != kUncoloured) continue;
        changes.previous.emplace_back(&copy, copy.color);
        copy.color = found->second;
    }
}

void PaletteChanges::Undo() const {
    for (const auto& [material, color] : previous) material->color = color;
}

}  // namespace furrow
