/*
 * Builds small scenes in a bare engine and checks what the window would draw from them, without
 * opening a window. Most tests hand the scene to the engine, let CollectMeshes fill a MeshDraws
 * and compare its boxes, ground strips, camera or canvases with a table of cases. The trail test
 * adds WindowTrails after the collecting, with the time passed in by hand. The rest call the view
 * matrix, name colour, key name and banner functions directly. Objects are moved into the scene
 * and the scene into the engine, so a test takes the references it needs before the move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/window/ui/Ads.h"
#include "app/window/Input.h"
#include "app/window/render/Meshes.h"
#include "app/window/render/Renderer.h"
#include "app/window/render/Trails.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/presentation/Renderers.h"
#include "platform/core/SceneObject.h"

namespace furrow::testing {
namespace {

// Multiplies the point by the view matrix with w taken as 1. The matrix is stored column by
// column, so the first row is m[0], m[4], m[8] and the translation is m[12] to m[14]. A view
// matrix only turns and shifts, so there is no divide by w.
Vector3 EyePoint(const Matrix4& view, Vector3 p) {
    const float* m = view.m;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

TEST(WindowDrawing, ViewPutsWhatTheCameraFacesAheadOfIt) {
    // GL's eye looks down -z with +x right and +y up.
    struct Case {
        const char* what;
        Vector3 cameraPosition;
        Quaternion cameraRotation;
        Vector3 world;
        Vector3 eye;
    };
    // In the first case the camera stands at z -10 facing +z, so a point at z 0 is 10 m ahead and
    // its eye z is -10. After the yaw of 90 degrees ahead is +x and right is -z, which puts (0, 0,
    // -2) at 2 to the right.
    const Case cases[] = {
        {"straight ahead", {0, 1, -10}, {}, {0, 1, 0}, {0, 0, -10}},
        {"to the right", {0, 0, 0}, {}, {3, 0, 5}, {3, 0, -5}},
        {"above", {0, 0, 0}, {}, {0, 2, 5}, {0, 2, -5}},
        {"ahead after a yaw to +x", {0, 0, 0}, Quaternion::Euler({0, 90, 0}), {7, 0, 0}, {0, 0, -7}},
        {"right after a yaw to +x is -z", {0, 0, 0}, Quaternion::Euler({0, 90, 0}), {0, 0, -2}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 eye = EyePoint(ViewMatrix(c.cameraPosition, c.cameraRotation), c.world);
        EXPECT_NEAR(eye.x, c.eye.x, 1e-4f) << c.what;
        EXPECT_NEAR(eye.y, c.eye.y, 1e-4f) << c.what;
        EXPECT_NEAR(eye.z, c.eye.z, 1e-4f) << c.what;
    }
}

TEST(WindowDrawing, BoxesComeFromActiveMeshRenderers) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto sized = std::make_unique<SceneObject>("Trailer");
    sized->GetTransform().SetLocalPosition({5, 0, 0});
    sized->GetTransform().SetLocalScale({2, 1, -1});
    BoxCollider& collider = sized->AddComponent<BoxCollider>();
    collider.SetSize({1, 3, 4});
    collider.SetCenter({0, 1, 0});
    sized->AddComponent<MeshRenderer>();
    scene->roots.push_back(std::move(sized));

    // Without a collider the box is sized by the object's scale alone, so the scale (2, 4, 6) is
    // expected back as the size.
    auto scaled = std::make_unique<SceneObject>("Bale");
    scaled->GetTransform().SetLocalScale({2, 4, 6});
    // The renderer belongs to an object on the heap. Moving the unique_ptr into the scene leaves
    // it where it is, so this reference still holds when the colour is set further down.
    MeshRenderer& painted = scaled->AddComponent<MeshRenderer>();
    scene->roots.push_back(std::move(scaled));

    // Two ways of not being shown: here the object is inactive, in the next one only its renderer
    // is disabled. Both must be left out, which leaves two meshes of the four objects.
    auto hidden = std::make_unique<SceneObject>("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<MeshRenderer>();
    scene->roots.push_back(std::move(hidden));
    auto switchedOff = std::make_unique<SceneObject>("SwitchedOff");
    switchedOff->AddComponent<MeshRenderer>().SetEnabled(false);
    scene->roots.push_back(std::move(switchedOff));
    engine.Scenes().Activate(std::move(scene));
    painted.OwnMaterial().color = {0.2f, 0.4f, 0.6f, 1};

    MeshDraws draws;
    CollectMeshes(engine, draws);
    ASSERT_EQ(draws.Count(), 2u);
    const std::vector<MeshInstance>& boxes = draws.casters[MeshShape{Primitive::Box, true}.Index()];
    ASSERT_EQ(boxes.size(), 2u);
    // Collider size times the object's scale (mirrored axes count as their size), about the collider's centre.
    EXPECT_EQ(boxes[0].size, (Vector3{2, 3, 4}));
    // The collider's centre (0, 1, 0) times the scale (2, 1, -1) is (0, 1, 0), and the object's
    // position (5, 0, 0) is added to it.
    EXPECT_EQ(boxes[0].center, (Vector3{5, 1, 0}));
    // No material was given to this object, so its colour comes from its name, while the bale
    // below shows the colour set on its own material.
    EXPECT_EQ(boxes[0].color, ColorForName("Trailer"));
    EXPECT_EQ(boxes[1].size, (Vector3{2, 4, 6}));
    EXPECT_EQ(boxes[1].color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(WindowDrawing, TheSceneIsSeenThroughTheMainCamera) {
    // Depths of the cameras in scene order, which are switched on, and which the game calls the main one.
    struct Case {
        const char* what;
        std::vector<std::pair<float, bool>> cameras;
        int main;  // -1: none
    };
    const Case cases[] = {
        {"none", {}, -1},
        {"the deepest", {{0, true}, {2, true}, {1, true}}, 1},
        {"the first of equals", {{1, true}, {1, true}}, 0},
        {"a switched-off camera never", {{5, false}, {0, true}}, 1},
        {"all switched off", {{0, false}}, -1},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case keeps the cameras of the case before out of the choice.
        Engine engine;
        auto scene = std::make_unique<Scene>();
        std::vector<Camera*> cameras;
        for (size_t i = 0; i < c.cameras.size(); ++i) {
            // Nested a level down, as the game's cameras sit under their rigs.
            auto rig = std::make_unique<SceneObject>("Rig " + std::to_string(i));
            Camera& camera = rig->CreateChild("Camera").AddComponent<Camera>();
            camera.depth = c.cameras[i].first;
            camera.SetEnabled(c.cameras[i].second);
            cameras.push_back(&camera);
            scene->roots.push_back(std::move(rig));
        }
        engine.Scenes().Activate(std::move(scene));
        MeshDraws draws;
        CollectMeshes(engine, draws);
        EXPECT_EQ(draws.camera, c.main < 0 ? nullptr : cameras[c.main]) << c.what;
        // The drawing and the game's own code must agree on the main camera, including on there
        // being none, when both give null.
        EXPECT_EQ(draws.camera, Camera::Main(engine)) << c.what;
    }
}

TEST(WindowDrawing, OnlyOutermostShownCanvasesAreDrawn) {
    // A root canvas holding a nested one, under a holder object.
    struct Case {
        const char* what;
        bool holderActive, outerEnabled;
        bool outerDrawn;
    };
    const Case cases[] = {
        {"shown: the outer one alone, the inner drawn as part of it", true, true, true},
        {"switched off: neither", true, false, false},
        {"under an inactive object: neither", false, true, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto scene = std::make_unique<Scene>();
        auto holder = std::make_unique<SceneObject>("Holder");
        holder->SetActive(c.holderActive);
        SceneObject& outer = holder->CreateChild("Hud");
        Canvas& canvas = outer.AddComponent<Canvas>();
        canvas.SetEnabled(c.outerEnabled);
        // The inner canvas is itself enabled in each case. With the outer one switched off it must
        // not move up and be drawn as a root in its place.
        outer.CreateChild("Panel").AddComponent<Canvas>();
        scene->roots.push_back(std::move(holder));
        engine.Scenes().Activate(std::move(scene));
        MeshDraws draws;
        CollectMeshes(engine, draws);
        EXPECT_EQ(draws.canvases, c.outerDrawn ? std::vector<Canvas*>{&canvas} : std::vector<Canvas*>{}) << c.what;
    }
}

TEST(WindowDrawing, AlikePatchesInARowAreDrawnAsOneStrip) {
    // A row of five thin patches; the patches at the listed columns worked.
    struct Case {
        const char* what;
        std::vector<int> worked;
        std::vector<std::pair<float, float>> strips;  // centre x and width, in order
    };
    // Patches are 1 m wide with centres at x 0 to 4, so the row runs from -0.5 to 4.5. With column
    // 2 worked the strips cover -0.5 to 1.5, 1.5 to 2.5 and 2.5 to 4.5, which gives centres 0.5, 2
    // and 3.5. A strip therefore ends wherever the material changes.
    const Case cases[] = {
        {"none worked: one strip", {}, {{2, 5}}},
        {"the middle one: three", {2}, {{0.5f, 2}, {2, 1}, {3.5f, 2}}},
        {"the first two: two", {0, 1}, {{0.5f, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto scene = std::make_unique<Scene>();
        auto row = std::make_unique<SceneObject>("Patches");
        for (int i = 0; i < 5; ++i) {
            SceneObject& patch = row->CreateChild("Patch");
            patch.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 3});
            patch.GetTransform().SetLocalScale({1, 0.05f, 1});
            MeshRenderer& renderer = patch.AddComponent<MeshRenderer>();
            // The patches differ in nothing but their material, so that alone decides where the
            // row is split.
            renderer.material = std::find(c.worked.begin(), c.worked.end(), i) == c.worked.end() ? "Stubble" : "Soil";
        }
        scene->roots.push_back(std::move(row));
        engine.Scenes().Activate(std::move(scene));
        engine.Module<MaterialLibrary>().Shared("Stubble").color = {0.7f, 0.6f, 0.4f, 1};
        engine.Module<MaterialLibrary>().Shared("Soil").color = {0.4f, 0.2f, 0.1f, 1};
        MeshDraws draws;
        CollectMeshes(engine, draws);
        // Drawn by their tops, on the ground and casting no shadow.
        const std::vector<MeshInstance>& tops = draws.groundCover[MeshShape{Primitive::Plane, true}.Index()];
        ASSERT_EQ(draws.Count(), c.strips.size()) << c.what;
        ASSERT_EQ(tops.size(), c.strips.size()) << c.what;
        for (size_t i = 0; i < tops.size(); ++i) {
            EXPECT_NEAR(tops[i].center.x, c.strips[i].first, 1e-5f) << c.what << ", strip " << i;
            EXPECT_NEAR(tops[i].size.x, c.strips[i].second, 1e-5f) << c.what << ", strip " << i;
            // A patch is 0.05 m high and centred on y 0, so its top lies at 0.025.
            EXPECT_NEAR(tops[i].center.y, 0.025f, 1e-5f) << c.what;
            EXPECT_EQ(tops[i].size.z, 1) << c.what;
        }
    }
}

TEST(WindowDrawing, TrailsLeaveALineOnTheGroundThatFades) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto plough = std::make_unique<SceneObject>("Trail L");
    plough->GetTransform().SetLocalPosition({0, 0.7f, 0});
    TrailRenderer& trail = plough->AddComponent<TrailRenderer>();
    trail.time = 2;
    Transform& moved = plough->GetTransform();
    scene->roots.push_back(std::move(plough));
    engine.Scenes().Activate(std::move(scene));

    WindowTrails trails;
    MeshDraws draws;
    // The order matters: the collecting refills the draws for this step, then the trails add their
    // strips to them. The list is returned as a copy, so the next refill does not touch it.
    auto strips = [&](double now) {
        CollectMeshes(engine, draws);
        trails.Update(now, draws);
        return draws.groundCover[MeshShape{Primitive::Plane, true}.Index()];
    };
    // Dragged 1 m forward each half second: a line of the points within the last two seconds.
    struct Step {
        const char* what;
        double now;
        bool emitting;
        size_t strips;
    };
    // Each emitting step leaves a point, and n points make n - 1 strips. At 2.0 the point from
    // time 0 is exactly 2 s old and still counts. At 2.6 the points from 0 and 0.5 are gone and a
    // new one is added, leaving those from 1.0, 1.5, 2.0 and 2.6: three strips. At 3.1 the one
    // from 1.0 has gone too and none is added, so two remain.
    const Step steps[] = {
        {"one point is no line yet", 0, true, 0},
        {"two points", 0.5, true, 1},
        {"three", 1.0, true, 2},
        {"four", 1.5, true, 3},
        {"five", 2.0, true, 4},
        {"the first two points have faded", 2.6, true, 3},
        {"no longer emitting: no new points, the old fade", 3.1, false, 2},
        {"all faded", 6, false, 0},
    };
    float z = 0;
    for (const Step& step : steps) {
        trail.emitting = step.emitting;
        moved.SetLocalPosition({0, 0.7f, z});
        std::vector<MeshInstance> line = strips(step.now);
        EXPECT_EQ(line.size(), step.strips) << step.what;
        for (const MeshInstance& strip : line) {
            EXPECT_NEAR(strip.center.y, 0.06f, 1e-5f) << step.what << ": on the ground, not at the implement's height";
            // A strip is 0.15 m longer than the 1 m between its two points.
            EXPECT_NEAR(strip.size.z, 1.15f, 1e-4f) << step.what;
        }
        z += 1;
    }
    // Switched off, the line goes at once.
    trail.SetEnabled(false);
    EXPECT_TRUE(strips(6.1).empty());
}

TEST(WindowDrawing, NameColoursAreStableAndTellNamesApart) {
    EXPECT_EQ(ColorForName("Tractor"), ColorForName("Tractor"));
    EXPECT_NE(ColorForName("Tractor"), ColorForName("Trailer"));
}

TEST(WindowDrawing, KeyNamesAreTheEnginesLowercaseNames) {
    // The left names are SDL's. A key the engine has no name for gives an empty string, as the
    // keypad's 5 does here, and so does an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"W", "w"}, {"Up", "up"}, {"Space", "space"}, {"Escape", "escape"},
        {"Left Shift", "left shift"}, {"F5", "f5"}, {"Keypad 5", ""}, {"", ""},
    };
    for (const auto& [sdl, engine] : cases) EXPECT_EQ(WindowInput::KeyName(sdl), engine) << sdl;
}

TEST(WindowDrawing, BannersSitAtTheirAnchors) {
    const Vector2 screen{1000, 500}, size{300, 50};
    // An axis the anchor does not mention is centred: a banner 300 wide on a screen of 1000 starts
    // at (1000 - 300) / 2 = 350, and one 50 high on 500 starts at 225. Y counts from the bottom,
    // so the top banner spans 450 to 500.
    const std::pair<const char*, ScreenRect> cases[] = {
        {"top", {{350, 450}, {650, 500}}},
        {"bottom", {{350, 0}, {650, 50}}},
        {"top-left", {{0, 450}, {300, 500}}},
        {"bottom-right", {{700, 0}, {1000, 50}}},
        {"centre", {{350, 225}, {650, 275}}},
    };
    for (const auto& [anchor, expected] : cases) {
        ScreenRect rect = BannerRect(size, screen, anchor);
        EXPECT_EQ(rect.min, expected.min) << anchor;
        EXPECT_EQ(rect.max, expected.max) << anchor;
    }
}

}  // namespace
}  // namespace furrow::testing
