#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace furrow {

class AssetCatalog;

// How much one scene file may generate: far above what the game's scenes use
// (a field of 1,200 patches) and room for the benchmarks' 120,000-patch field.
struct SceneLimits {
    size_t gridCells = 250000;
    size_t prefabInstances = 300000;
};

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;     // null when there was any fault
    // "FILE: /json/pointer: what was expected"; a fault found at the same
    // place again and again (in each instance of a prefab) is listed once,
    // ending " (N times)".
    std::vector<std::string> faults;
};

// Reads a scene file and builds its objects, not yet part of any running
// scene. Every fault is collected; a scene is returned only if there is none.
// Safe to run on a worker thread. `progress` receives 0 to 0.9.
//
// The format: {"objects": [OBJECT, ...]} where OBJECT is
//   {"name": "Tractor", "tag": "Player", "active": false,
//    "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//    "components": [{"class": "Rigidbody", "enabled": true, FIELD: VALUE, ...}],
//    "children": [OBJECT, ...]}
// or a prefab instance {"prefab": "prefabs/Tractor.json", ...the keys above
// as overrides of its root..., "overrides": {"Child/Path": {...}}}
// or a plain object with "grid": {"prefab": "...", "rows": R, "columns": C,
// "spacing": [dx, dz]} whose children repeat the prefab over the grid.
// A grid has at most SceneLimits::gridCells cells and a scene file (its
// prefabs' prefabs included) at most SceneLimits::prefabInstances prefab
// instances; nesting is limited as for every project JSON
// file (kMaxJsonDepth), and a prefab is a regular file under scenes/.
// Names may not hold "/", "#", "$" or "%", which object paths give meaning to.
// Defaults are not written. Object references are paths from the roots of
// the file they are written in; event lists are arrays of
// {"target": PATH, "call": "Class.Operation", "arg": VALUE}.
//
// Scenes that share objects are built on one base: {"base":
// "prefabs/DrivingScene.json", "objects": [...]}. The base is a file under
// scenes/ with an "objects" array of its own, one entry of which is
// {"slot": true}: the scene's roots are the base's, with the scene's own
// objects in the slot's place. The base's paths and the scene's start from
// all of those roots alike, and a fault in the base names the base's file
// and pointer and the scene it was read for.
SceneLoadResult ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& projectDir,
                              const AssetCatalog& assets, const std::function<void(float)>& progress = {},
                              const SceneLimits& limits = {});

}  // namespace furrow
