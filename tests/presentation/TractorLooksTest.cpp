/*
 * Reads two scene files from the source tree and checks that the tractors on show in the menu
 * match those driven in play. TractorLooks loads a scene, finds the holder object by path and
 * passes the Body and Wheels of its children to Collect, which walks down the tree and records
 * what is shown. The two lists are compared index by index, so the tractors must stand in the same
 * order under both holders.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

// How a tractor looks: every shown mesh under its body and wheels, by its
// path, as its shape (mesh, pose, scale) and as its material.
struct Look {
    // Both maps get the same keys, since Collect fills them together; they are kept apart so that
    // paint and shape can be compared on their own.
    std::map<std::string, std::string> shapes, materials;
};

// Default stream formatting keeps six significant digits, so 0.1234567 and 0.1234568 give the same
// text and count as equal.
std::string Text(Vector3 v) {
    std::ostringstream out;
    out << v.x << " " << v.y << " " << v.z;
    return out.str();
}

void Collect(const SceneObject& object, const std::string& path, Look& look) {
    // An inactive object ends the walk here, so its children are left out even if they are active
    // themselves. A disabled renderer leaves out just its own mesh.
    if (!object.ActiveSelf()) return;
    if (const auto* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->IsEnabled()) {
        const Transform& t = object.GetTransform();
        look.shapes[path] = renderer->mesh.str() + " at " + Text(t.LocalPosition()) + " size " + Text(t.LocalScale());
        look.materials[path] = renderer->material;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        // The path is the map key, so two shown siblings of the same name would leave one entry,
        // the later one.
        Collect(child, path + "/" + child.Name(), look);
    }
}

std::vector<Look> TractorLooks(Engine& engine, const std::string& scene, const std::string& holder) {
    SceneLoadResult result = ReadSceneFile(std::string(FURROW_SOURCE_DIR) + "/scenes/" + scene, FURROW_SOURCE_DIR,
                                           engine.Assets());
    EXPECT_TRUE(result.scene) << (result.faults.empty() ? "" : result.faults[0]);
    std::vector<Look> looks;
    // EXPECT_TRUE records a failure but carries on, so the null scene needs its own way out.
    if (!result.scene) return looks;
    std::string error;
    std::vector<SceneObject*> roots;
    // These are plain pointers into result.scene, which owns the objects. A Look holds copied text
    // and can outlive them.
    for (const auto& root : result.scene->roots) roots.push_back(root.get());
    SceneObject* tractors = FindByPath(roots, holder, &error);
    EXPECT_TRUE(tractors) << error;
    if (!tractors) return looks;
    for (size_t i = 0; i < tractors->ChildCount(); ++i) {
        Look look;
        for (const char* part : {"Body", "Wheels"}) {
            const SceneObject* found = tractors->Child(i).FindChild(part);
            EXPECT_TRUE(found) << scene << ": " << tractors->Child(i).Name() << " has no " << part;
            if (found) Collect(*found, part, look);
        }
        looks.push_back(look);
    }
    return looks;
}

// The garage shows the six tractors the player drives: each is drawn as its
// showroom copy is, and no two share their paint or their shape.
TEST(TractorLooks, TheSixGarageTractorsDifferAndTheDrivenOnesMatchThem) {
    // The tree's assets: the scenes name its pictures.
    EngineOptions options;
    options.projectDir = FURROW_SOURCE_DIR;
    Engine engine(options);
    PrepareGame(engine);
    std::vector<Look> showroom = TractorLooks(engine, "MainMenu.json", "MenuEnv/Showroom/Tractors");
    std::vector<Look> driven = TractorLooks(engine, "GamePlay.json", "Tractors");
    // ASSERT stops the test here, before the loop would index past a shorter list.
    ASSERT_EQ(showroom.size(), 6u);
    ASSERT_EQ(driven.size(), 6u);
    for (size_t a = 0; a < 6; ++a) {
        EXPECT_EQ(showroom[a].shapes, driven[a].shapes) << "tractor " << a;
        EXPECT_EQ(showroom[a].materials, driven[a].materials) << "tractor " << a;
        EXPECT_GT(showroom[a].shapes.size(), 20u) << "tractor " << a << " is dressed";
        // Starting at a + 1 compares each pair once, 15 pairs for six tractors.
        for (size_t b = a + 1; b < 6; ++b) {
            // at() throws if no shown mesh has this path, so a missing bonnet fails the test too.
            EXPECT_NE(showroom[a].materials.at("Body/Bonnet"), showroom[b].materials.at("Body/Bonnet"))
                << "tractors " << a << " and " << b << " share their paint";
            EXPECT_NE(showroom[a].shapes, showroom[b].shapes) << "tractors " << a << " and " << b << " share their shape";
        }
    }
}

}  // namespace
}  // namespace furrow::testing
