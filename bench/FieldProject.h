#pragma once

// A copy of the project whose driving scene has cultivation level 1's patch
// grid grown to a given size (the same 1 m patches, more of them, and the
// field area around them); the rest as it is. Shared by the benchmarks of
// the driving scene.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace furrow::bench {

struct PatchGrid {
    int columns, rows;  // patches along x and z
};

inline PatchGrid LevelGridFor(int patches) {
    switch (patches) {
        case 1200: return {30, 40};
        case 12000: return {100, 120};
        default: return {300, 400};
    }
}

class FieldProject {
public:
    explicit FieldProject(PatchGrid size) {
        using Json = nlohmann::json;
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() / ("furrow-fieldwork-" + std::to_string(seed()));
        const std::filesystem::path source = std::filesystem::path(FURROW_SOURCE_DIR);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::copy(source / "scenes" / "prefabs", dir_ / "scenes" / "prefabs");
        std::filesystem::copy(source / "scenes" / "build.json", dir_ / "scenes" / "build.json");
        std::filesystem::copy(source / "scenes" / "settings.json", dir_ / "scenes" / "settings.json");
        // Read-only: the window's models and the materials come from the tree itself.
        std::filesystem::create_directory_symlink(source / "assets", dir_ / "assets");
        Json scene = Json::parse(std::ifstream(source / "scenes" / "GamePlay.json"));
        Json& level = Named(Named(scene["objects"], "CultivationLevels")["children"], "Cultivation 1");
        Json& grid = Named(level["children"], "Patches")["grid"];
        grid["columns"] = size.columns;
        grid["rows"] = size.rows;
        Json& area = Named(level["children"], "Field");
        std::vector<float> origin = Named(level["children"], "Patches")["position"];
        area["position"] = {origin[0] + static_cast<float>(size.columns - 1) / 2.0f, 1.5f, origin[2] + static_cast<float>(size.rows - 1) / 2.0f};
        area["components"][0]["size"] = {size.columns + 4, 3, size.rows + 4};
        std::ofstream(dir_ / "scenes" / "GamePlay.json") << scene.dump(1);
    }
    ~FieldProject() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FieldProject(const FieldProject&) = delete;
    FieldProject& operator=(const FieldProject&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    static nlohmann::json& Named(nlohmann::json& objects, const std::string& name) {
        for (nlohmann::json& object : objects) {
            if (object.value("name", "") == name) return object;
        }
        throw std::runtime_error("the driving scene has no object " + name);
    }

    std::filesystem::path dir_;
};

}  // namespace furrow::bench
