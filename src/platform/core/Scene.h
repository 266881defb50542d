#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace furrow {

// The objects of one loaded scene file. Destroyed objects are kept, detached
// and inert, until the scene itself goes, so a stale reference never dangles.
struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<std::unique_ptr<SceneObject>> destroyed;

    SceneObject* FindRoot(std::string_view rootName) const {
        for (const auto& root : roots) {
            if (root->Name() == rootName) return root.get();
        }
        return nullptr;
    }
};

}  // namespace furrow
