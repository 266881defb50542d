#pragma once

// The game's scene files read as plain JSON, for tests that look at level
// content the way a level designer lays it out.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow::testing {

// A file under scenes/ as it is written, named with its ending
// ("GamePlay.json", "prefabs/Plogh.json").
inline nlohmann::json ReadWrittenSceneJson(const std::string& relative) {
    std::ifstream file(std::string(FURROW_SOURCE_DIR) + "/scenes/" + relative);
    EXPECT_TRUE(file) << relative;
    return nlohmann::json::parse(file);
}

// The same, with the roots a scene built on a base loads with: the base's,
// and the scene's own in the base's slot.
inline nlohmann::json ReadSceneJson(const std::string& relative) {
    nlohmann::json scene = ReadWrittenSceneJson(relative);
    if (!scene.contains("base")) return scene;
    nlohmann::json roots = nlohmann::json::array();
    const nlohmann::json base = ReadWrittenSceneJson(scene["base"].get<std::string>());
    for (const nlohmann::json& object : base["objects"]) {
        if (!object.contains("slot")) {
            roots.push_back(object);
            continue;
        }
        for (const nlohmann::json& own : scene["objects"]) roots.push_back(own);
    }
    scene.erase("base");
    scene["objects"] = roots;
    return scene;
}

// The root object of that name; a failure, and an empty object, when there is none.
inline const nlohmann::json& SceneRoot(const nlohmann::json& scene, const std::string& name) {
    for (const nlohmann::json& object : scene["objects"]) {
        if (object["name"] == name) return object;
    }
    ADD_FAILURE() << "no root " << name;
    static const nlohmann::json none;
    return none;
}

}  // namespace furrow::testing
