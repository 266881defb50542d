/*
 * Reads named colours from JSON and gives them to materials still at their default colour. Reading
 * collects faults instead of throwing them on, so one bad entry does not cost the others. Shared
 * materials are coloured first, then the renderers' own copies, and both steps record old colours
 * in one PaletteChanges, whose Undo restores them.
 */
#include "app/window/render/Palette.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonFile.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow {

namespace {

constexpr const char* kPaletteFile = "assets/materials.json";
// Stands for "no colour yet": a material with any other colour is left alone.
constexpr Color kUncoloured{};

PaletteRead PaletteOf(const JsonFileRead& file) {
    const std::string name = kPaletteFile;
    PaletteRead read;
    if (!file.document) {
        read.missing = file.missing;
        read.faults.push_back(file.fault);
        return read;
    }
    const nlohmann::json& json = *file.document;
    if (!json.is_object() || !json.contains("colors") || !json["colors"].is_object()) {
        read.faults.push_back(name + ": /: expected an object with \"colors\": {NAME: [r, g, b]}");
        return read;
    }
    for (const auto& [material, value] : json["colors"].items()) {
        bool rgb = value.is_array() && value.size() == 3;
        // The loop stops at the first bad component, and the type is tested before the range, so
        // text is never compared with a number.
        for (size_t i = 0; rgb && i < 3; ++i) rgb = value[i].is_number() && value[i] >= 0 && value[i] <= 1;
        if (!rgb) {
            // The pointer type escapes the name: "a/b" is reported as /colors/a~1b.
            const std::string pointer = (nlohmann::json::json_pointer("/colors") / material).to_string();
            read.faults.push_back(name + ": " + pointer + ": expected [r, g, b] from 0 to 1, found " + ShortJson(value));
            continue;
        }
        read.palette.colors[material] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
    }
    return read;
}

}  // namespace

PaletteRead ReadMaterialPalette(const std::filesystem::path& projectDir) {
    return PaletteOf(ReadJsonFile(projectDir / kPaletteFile, kPaletteFile, projectDir / "assets"));
}

PaletteRead ParseMaterialPalette(const std::string& text) { return PaletteOf(ParseJsonText(text, kPaletteFile)); }

PaletteChanges ApplyPalette(const MaterialPalette& palette, MaterialLibrary& materials) {
    PaletteChanges changes;
    for (const auto& [name, color] : palette.colors) {
        Material& material = materials.Shared(name);
        if (material.color != kUncoloured) continue;
        // Recorded before it is overwritten. The pointer is borrowed, so the material must still
        // exist when Undo runs.
        changes.previous.emplace_back(&material, material.color);
        material.color = color;
    }
    return changes;
}

void ApplyPaletteToCopies(const MaterialPalette& palette, Engine& engine, PaletteChanges& changes) {
    std::vector<Renderer*> renderers;
    for (SceneObject* root : engine.LoadedRoots()) root->GetComponentsInChildren(renderers, true);
    for (Renderer* renderer : renderers) {
        // Without a copy of its own, a renderer shows the shared material, which is ApplyPalette's
        // work.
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
