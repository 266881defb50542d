/*
 * Checks that the material names used in scene and prefab files have a colour in the palette.
 * NamedMaterials walks the JSON itself, with no engine or components, and maps a material name to
 * a place that uses it. The test then looks up those names in assets/materials.json and reports
 * the place when one is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow::testing {
namespace {

using Json = nlohmann::json;

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // This only records the failure and names the file; the parse below then throws on the empty
    // input.
    EXPECT_TRUE(in) << file;
    return Json::parse(in);
}

// Every material a component names, with the first place that names it
// ("scenes/GamePlay.json: /CultivationLevels/Cultivation 6/FieldLook").
std::map<std::string, std::string> NamedMaterials(const std::filesystem::path& root) {
    std::map<std::string, std::string> named;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const Json&, const std::string&, const std::string&)> walk =
        [&](const Json& value, const std::string& file, const std::string& path) {
            if (value.is_array()) {
                for (const Json& item : value) walk(item, file, path);
                return;
            }
            if (!value.is_object()) return;
            // An unnamed object passes its parent's path on, so "/Field" stays "/Field", while a
            // child named "Gate" gets "/Field/Gate".
            const std::string here = value.contains("name") ? path + "/" + value["name"].get<std::string>() : path;
            for (const Json& component : value.value("components", Json::array())) {
                // emplace leaves an existing entry alone, which is what keeps the first place
                // found.
                if (component.contains("material")) named.emplace(component["material"], file + ": " + here);
            }
            for (const auto& [key, child] : value.items()) {
                // Other members are walked whatever their key, so nested objects are found
                // wherever they sit.
                if (key != "components") walk(child, file, here);
            }
        };
    // directory_iterator does not descend, so the prefabs folder is listed separately.
    for (const char* folder : {"scenes", "scenes/prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            walk(ReadJson(entry.path()), file, "");
        }
    }
    return named;
}

// A material missing from the palette is drawn in a colour made up from
// each object's name: a field of patches turns into confetti.
TEST(SceneMaterials, EveryMaterialASceneOrPrefabNamesHasAColour) {
    const std::filesystem::path root = FURROW_SOURCE_DIR;
    const Json colors = ReadJson(root / "assets" / "materials.json")["colors"];
    const std::map<std::string, std::string> named = NamedMaterials(root);
    // With an empty map the loop below would pass without checking anything.
    ASSERT_TRUE(named.count("PloughedSoil")) << "the walk found the patches' materials";
    for (const auto& [material, where] : named) {
        EXPECT_TRUE(colors.contains(material)) << "\"" << material << "\" (named by " << where
                                               << ") has no colour in assets/materials.json";
    }
}

}  // namespace
}  // namespace furrow::testing
