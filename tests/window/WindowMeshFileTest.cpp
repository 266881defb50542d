/*
 * Draws a model loaded from a mesh file in an offscreen window and checks single pixels for its
 * red colour. The fixture writes a small project to a temporary folder, builds a scene of one
 * camera and one model, and starts the game on it. The tests then draw, turn world points into
 * pixels with OnScreen and judge the colour there with Red. One test checks the outline, the other
 * what happens when the mesh file is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "OffscreenWindow.h"
#include "../platform/TempProject.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "app/window/render/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A gable end: a triangle 2 m wide and 2 m high, half a metre deep.
constexpr const char* kGable = R"(
corner -1 0 -0.25
corner 1 0 -0.25
corner 0 2 -0.25
corner -1 0 0.25
corner 1 0 0.25
corner 0 2 0.25
face 1 3 2
face 4 5 6
face 1 2 5 4
face 2 3 6 5
face 3 1 4 6
)";

// One red model from a mesh file, seen square on from 6 m in front.
class WindowMeshFileTest : public OffscreenWindowTest {
protected:
    WindowMeshFileTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        project_.Write("assets/meshes/Gable.mesh", kGable);
        project_.Write("assets/materials.json", R"({"colors": {}})");
        OffscreenWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the game is started.
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);
        auto scene = std::make_unique<Scene>();
        auto camera = std::make_unique<SceneObject>("Camera");
        camera->GetTransform().SetLocalPosition(kEye);
        camera->AddComponent<Camera>();
        scene->roots.push_back(std::move(camera));
        auto model = std::make_unique<SceneObject>("Gable");
        // The scene objects are moved as unique_ptrs, so the component stays where it is and this
        // pointer remains valid after the scene is handed over.
        renderer_ = &model->AddComponent<MeshRenderer>();
        renderer_->mesh = "Gable.mesh";
        renderer_->smooth = false;
        scene->roots.push_back(std::move(model));
        engine_.Scenes().Activate(std::move(scene));
        renderer_->OwnMaterial().color = {0.9f, 0.08f, 0.08f, 1};
        StartGame(engine_);
    }

    // Where a world point is drawn, in pixels from the bottom left.
    static Vector2 OnScreen(Vector3 world) {
        // Field of view, near and far planes and eye must agree with the camera the game draws
        // with, or the tests sample the wrong pixels. The matrix is stored by columns, so the x
        // row is a[0], a[4], a[8], a[12]; the depth row is not needed. A point straight ahead,
        // such as (0, 1, 0), has x / w = y / w = 0 and lands at (160, 120).
        Matrix4 m = PerspectiveMatrix(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) * ViewMatrix(kEye, {});
        const float* a = m.m;
        float x = a[0] * world.x + a[4] * world.y + a[8] * world.z + a[12];
        float y = a[1] * world.x + a[5] * world.y + a[9] * world.z + a[13];
        float w = a[3] * world.x + a[7] * world.y + a[11] * world.z + a[15];
        return {(x / w * 0.5f + 0.5f) * kWidth, (y / w * 0.5f + 0.5f) * kHeight};
    }

    // Compares channels by ratio so that shading may darken the model: (120, 20, 20) passes, while
    // grey (150, 150, 150) fails since 150 is not above 300.
    static bool Red(Rgb c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; }

    static constexpr Vector3 kEye{0, 1, -6};
    // Must stay declared before engine_, whose initializer reads the folder from it.
    TempProject project_;
    Engine engine_{EngineOptions{project_.Dir(), {}, 5489u, false}};
    MeshRenderer* renderer_ = nullptr;
};

TEST_F(WindowMeshFileTest, AModelFromAFileDrawsAsItsShapeNotItsBox) {
    game_->Draw();
    Picture picture(*window_);
    struct Point {
        const char* what;
        Vector3 world;
        bool red;
    };
    // Its front face is at z = -0.25; the corners of the box around the
    // triangle lie outside it.
    const Point points[] = {
        {"the middle", {0, 0.8f, -0.25f}, true},
        {"near the apex", {0, 1.8f, -0.25f}, true},
        {"near the left foot", {-0.85f, 0.1f, -0.25f}, true},
        {"near the right foot", {0.85f, 0.1f, -0.25f}, true},
        {"the box's top left corner", {-0.8f, 1.8f, -0.25f}, false},
        {"the box's top right corner", {0.8f, 1.8f, -0.25f}, false},
        {"beside it", {1.4f, 0.8f, -0.25f}, false},
    };
    // At height y the triangle reaches (2 - y) / 2 to either side. At 0.1 that is 0.95, so the
    // feet at 0.85 are inside; at 1.8 it is 0.1, so the corners at 0.8 are outside, though a box
    // would cover them.
    for (const Point& point : points) {
        Rgb c = picture.At(OnScreen(point.world));
        EXPECT_EQ(Red(c), point.red) << point.what << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The message is evaluated only when the check fails, so [0] is not read from an empty list.
    EXPECT_TRUE(engine_.Faults().empty()) << engine_.Faults()[0];
}

TEST_F(WindowMeshFileTest, AMissingFileIsReportedOnceAndTheRestStillDraws) {
    renderer_->mesh = "Lost.mesh";
    game_->Draw();
    // The second draw would add a second fault if the failed load were reported per frame.
    game_->Draw();
    ASSERT_EQ(engine_.Faults().size(), 1u);
    EXPECT_EQ(engine_.Faults()[0], "assets/meshes/Lost.mesh: cannot be read (missing or not readable)");
    Picture picture(*window_);
    EXPECT_TRUE(Red(picture.At(OnScreen({0, 0.25f, -0.5f})))) << "a box where the model would be";
}

}  // namespace
}  // namespace furrow::testing
