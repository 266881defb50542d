#include <gtest/gtest.h>

#include "app/window/render/Culling.h"
#include "app/window/render/Renderer.h"

namespace furrow::testing {
namespace {

// A camera 2 m up at the origin looking along +z, 60 degrees high, 16:9,
// seeing from 0.3 m to 100 m.
Matrix4 CameraAhead() {
    return PerspectiveMatrix(60, 16.0f / 9.0f, 0.3f, 100) * ViewMatrix({0, 2, 0}, Quaternion{});
}

TEST(WindowCulling, ABallIsSeenWhenAnyOfItIsInsideTheView) {
    struct Case {
        const char* what;
        Vector3 center;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 2, 10}, 0.5f, true},
        {"behind the camera", {0, 2, -10}, 0.5f, false},
        {"behind but reaching past the camera", {0, 2, -1}, 2, true},
        {"far off to the left", {-40, 2, 10}, 1, false},
        // The right side passes 10.26 m out at 10 m ahead, at 45.7 degrees:
        // 1.2 m from this centre.
        {"its edge just over the right side", {12, 2, 10}, 1.4f, true},
        {"its edge just short of the right side", {12, 2, 10}, 1.0f, false},
        {"beyond the far plane", {0, 2, 130}, 5, false},
        {"a long strip whose middle is off to the side", {60, 0, 20}, 70, true},
    };
    ViewVolume view(CameraAhead());
    for (const Case& c : cases) EXPECT_EQ(view.MaySee(c.center, c.radius), c.seen) << c.what;
}

TEST(WindowCulling, KeepsWhatTheCameraOrTheSunSees) {
    // The sun sees a box 10 m either side of the point 50 m behind the camera.
    Matrix4 sun = OrthographicMatrix(10, 10, 1, 300) *
                  ViewMatrix({0, 150, -50}, Quaternion::LookRotation(Vector3{0, -1, 0.001f}));
    MeshDraws draws;
    const int box = MeshShape{Primitive::Box, false}.Index(), plane = MeshShape{Primitive::Plane, false}.Index();
    auto at = [](float z, Color color) {
        MeshInstance i;
        i.center = {0, 0.5f, z};
        i.size = {1, 1, 1};
        i.color = color;
        return i;
    };
    const Color ahead{1, 0, 0, 1}, shadowBehind{0, 1, 0, 1}, nowhere{0, 0, 1, 1};
    draws.casters[box] = {at(10, ahead), at(-50, shadowBehind), at(-80, nowhere)};
    // Ground cover casts no shadow: seen by the sun alone it is dropped.
    draws.groundCover[plane] = {at(10, ahead), at(-50, shadowBehind)};
    DropUnseen(draws, ViewVolume(CameraAhead()), ViewVolume(sun));
    ASSERT_EQ(draws.casters[box].size(), 2u);
    EXPECT_EQ(draws.casters[box][0].color, ahead);
    EXPECT_EQ(draws.casters[box][1].color, shadowBehind);
    ASSERT_EQ(draws.groundCover[plane].size(), 1u);
    EXPECT_EQ(draws.groundCover[plane][0].color, ahead);
}

}  // namespace
}  // namespace furrow::testing
