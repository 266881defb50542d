/*
 * Compares two ways of collecting a frame's meshes: a walk over the scene's objects, and the same
 * walk with the objects a PatchCache holds left to the cache. Both results are boiled down to
 * footprints, sums that do not depend on the order of the instances or on how they were joined,
 * and the footprints must agree. The first test keeps one field and one cache through a chain of
 * changes, so that stale cached state would show. The second builds a new field for each case and
 * also checks whether the cache takes it on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/window/render/Meshes.h"
#include "app/window/render/PatchCache.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"
#include "platform/ui/Canvas.h"

namespace furrow::testing {
namespace {

// A field as a level lays it out: 12 by 10 patches, each a thin unworked
// look shown and a ploughed look hidden; and a box standing beside it.
struct Field {
    Engine engine;
    SceneObject* patches = nullptr;
    // Lives as long as the field, so each Update meets what the one before left behind.
    PatchCache cache;

    explicit Field(int count = 120) {
        auto scene = std::make_unique<Scene>();
        auto field = std::make_unique<SceneObject>("Patches");
        field->GetTransform().SetLocalPosition({20, 0, 20});
        for (int i = 0; i < count; ++i) {
            SceneObject& patch = field->CreateChild("Patch " + std::to_string(i));
            // Twelve to a row: patch 57 stands in column 9 of row 4, as 57 = 4 * 12 + 9.
            patch.GetTransform().SetLocalPosition({static_cast<float>(i % 12), 0, static_cast<float>(i / 12)});
            // The order fixes the child indices that Look and Plough use: 0 is the stubble, 1 the
            // ploughed soil.
            for (const char* look : {"Stubble", "PloughedSoil"}) {
                SceneObject& child = patch.CreateChild(look);
                child.GetTransform().SetLocalScale({1, 0.05f, 1});
                child.AddComponent<MeshRenderer>().material = look;
                child.SetActive(look == std::string("Stubble"));
            }
        }
        // Taken before the move: the scene then owns the object, which stays at the same address.
        patches = field.get();
        scene->roots.push_back(std::move(field));
        auto bale = std::make_unique<SceneObject>("Bale");
        bale->AddComponent<MeshRenderer>();
        scene->roots.push_back(std::move(bale));
        engine.Scenes().Activate(std::move(scene));
        // The colours must differ, because a footprint tells instances apart by shape and colour,
        // not by material name. With equal colours a ploughed patch still drawn as stubble would
        // pass.
        engine.Module<MaterialLibrary>().Shared("Stubble").color = {0.7f, 0.6f, 0.4f, 1};
        engine.Module<MaterialLibrary>().Shared("PloughedSoil").color = {0.4f, 0.2f, 0.1f, 1};
    }
    SceneObject& Look(int patch, int look) const { return patches->Child(static_cast<size_t>(patch)).Child(static_cast<size_t>(look)); }
    void Plough(int patch) const {
        Look(patch, 1).SetActive(true);
        Look(patch, 0).SetActive(false);
    }
};

// What a frame's instances cover, whatever their order or how they were
// joined into strips: by list, shape and colour, the area and the
// area-weighted centre.
using Footprint = std::map<std::tuple<bool, int, float, float, float>, std::tuple<float, float, float, float>>;

Footprint FootprintOf(const MeshDraws& draws) {
    Footprint footprint;
    for (bool cover : {false, true}) {
        const auto& lists = cover ? draws.groundCover : draws.casters;
        for (int shape = 0; shape < static_cast<int>(lists.size()); ++shape) {
            for (const MeshInstance& i : lists[static_cast<size_t>(shape)]) {
                // A key seen for the first time starts with all four sums at zero.
                auto& [area, x, y, z] = footprint[{cover, shape, i.color.r, i.color.g, i.color.b}];
                // Weighting by area makes joining harmless: 1 by 1 patches at x 20 and 21 give
                // area 2 and x sum 41, and one strip 2 wide centred on 20.5 gives 2 and 20.5 * 2 =
                // 41.
                float a = i.size.x * i.size.z;
                area += a;
                x += i.center.x * a, y += i.center.y * a, z += i.center.z * a;
            }
        }
    }
    return footprint;
}

void ExpectSameFootprint(const Footprint& expected, const Footprint& actual, const std::string& what) {
    // With equal counts, finding each expected key below also proves that there are no extra ones.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (const auto& [key, value] : expected) {
        auto found = actual.find(key);
        ASSERT_NE(found, actual.end()) << what;
        auto [area, x, y, z] = value;
        auto [gotArea, gotX, gotY, gotZ] = found->second;
        EXPECT_NEAR(gotArea, area, 1e-3f) << what;
        EXPECT_NEAR(gotX, x, 1e-2f) << what;
        EXPECT_NEAR(gotY, y, 1e-2f) << what;
        EXPECT_NEAR(gotZ, z, 1e-2f) << what;
    }
}

// The frame through the cache, against the walk of every object.
void ExpectCacheDrawsWhatTheWalkDraws(Field& field, const std::string& what) {
    MeshDraws walked, cached;
    CollectMeshes(field.engine, walked);
    // Update runs first, so that Holds and AddTo both speak of the field as it is now. A patch
    // both walked and added would double its area; one in neither would be lacking.
    field.cache.Update(field.engine, cached.files);
    CollectMeshes(field.engine, cached, [&](const SceneObject& o) { return field.cache.Holds(o); });
    field.cache.AddTo(cached);
    ExpectSameFootprint(FootprintOf(walked), FootprintOf(cached), what);
}

TEST(PatchCache, DrawsWhatEveryFrameWalkWouldDrawAsLooksChange) {
    struct Step {
        const char* what;
        std::function<void(Field&)> change;
    };
    // The steps build on each other: each starts from the field as the previous one left it.
    const Step steps[] = {
        {"as laid out", [](Field&) {}},
        {"a row's end and a lone patch ploughed",
         [](Field& f) {
             // The first three patches of row 0 and one in the middle of row 4, so that stubble is
             // left around the gaps.
             for (int i : {0, 1, 2, 57}) f.Plough(i);
         }},
        {"a look's renderer switched off", [](Field& f) { f.Look(30, 0).GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"a whole patch hidden", [](Field& f) { f.patches->Child(40).SetActive(false); }},
        {"the field hidden", [](Field& f) { f.patches->SetActive(false); }},
        {"ploughed while hidden, then shown",
         [](Field& f) {
             // Changed while its parent is inactive, so the new look must turn up once the field
             // is shown.
             f.Plough(90);
             f.patches->SetActive(true);
         }},
        {"the field moved", [](Field& f) { f.patches->GetTransform().SetLocalPosition({-5, 0, 3}); }},
        {"a patch added", [](Field& f) {
             // Unlike the others, this patch carries its renderer itself, has no looks beneath it
             // and stands in row 11, past the rows 0 to 9 of the layout.
             SceneObject& patch = f.patches->CreateChild("Late patch");
             patch.GetTransform().SetLocalPosition({3, 0, 11});
             patch.GetTransform().SetLocalScale({1, 0.05f, 1});
             patch.AddComponent<MeshRenderer>().material = "PloughedSoil";
         }},
    };
    Field field;
    for (const Step& step : steps) {
        step.change(field);
        ExpectCacheDrawsWhatTheWalkDraws(field, step.what);
    }
}

TEST(PatchCache, HoldsOnlyLargeGroupsOfStillPatches) {
    struct Case {
        const char* what;
        int patches;
        std::function<void(SceneObject& field)> change;
        bool held;
    };
    // The last two cases alter a single patch out of 120, and that is enough for the whole field
    // not to be held.
    const Case cases[] = {
        {"a level's field", 120, [](SceneObject&) {}, true},
        {"a few patches", 40, [](SceneObject&) {}, false},
        {"a patch with more than meshes and colliders", 120,
         [](SceneObject& f) { f.Child(7).AddComponent<Canvas>(); }, false},
        {"a look with parts of its own", 120, [](SceneObject& f) { f.Child(3).Child(0).CreateChild("Stalk"); }, false},
    };
    for (const Case& c : cases) {
        Field field(c.patches);
        c.change(*field.patches);
        MeshFileShapes files;
        field.cache.Update(field.engine, files);
        EXPECT_EQ(field.cache.Holds(*field.patches), c.held) << c.what;
        // Checked for both outcomes: a field the cache turns down must still be drawn by the walk.
        ExpectCacheDrawsWhatTheWalkDraws(field, c.what);
    }
}

}  // namespace
}  // namespace furrow::testing
