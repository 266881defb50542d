/*
 * Checks the built-in mesh shapes from two sides: the triangles that PrimitiveTriangles generates,
 * and the words by which scene files choose a shape. The geometry checks read the vertex list
 * three at a time, one triangle each, and judge the stored normals against the face normal that
 * the corner order gives. The scene checks write JSON into a temporary project and read it back
 * through ReadSceneFile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "../platform/TempProject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/MeshPrimitives.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

// The cross product is left at its full length, which is twice the triangle's area. The closedness
// check needs that weighting: area vectors of a closed surface sum to zero, while unit normals in
// general would not.
Vector3 FaceNormal(const MeshVertex* t) {
    return Vector3::Cross(t[1].position - t[0].position, t[2].position - t[0].position);
}

// Every shape, shaded either way: inside the unit cube and touching all its
// sides, wound outward, unit normals that agree with the faces, and closed
// (its faces' area vectors cancel) unless it is the plane.
TEST(MeshPrimitives, FillTheUnitCubeWoundOutwardAndClosed) {
    for (std::string_view name : PrimitiveNames()) {
        Primitive primitive = *PrimitiveNamed(name);
        for (bool smooth : {true, false}) {
            std::string what = std::string(name) + (smooth ? " smooth" : " flat");
            std::vector<MeshVertex> mesh = PrimitiveTriangles(primitive, smooth);
            ASSERT_FALSE(mesh.empty()) << what;
            ASSERT_EQ(mesh.size() % 3, 0u) << what;
            // The bounds start inverted and outside the cube's half extent of 0.5, so the first
            // vertex replaces both.
            Vector3 low{1, 1, 1}, high{-1, -1, -1}, areas{};
            for (size_t i = 0; i < mesh.size(); i += 3) {
                Vector3 face = FaceNormal(&mesh[i]);
                areas += face;
                for (size_t k = 0; k < 3; ++k) {
                    const MeshVertex& v = mesh[i + k];
                    EXPECT_NEAR(v.normal.Length(), 1, 1e-4f) << what;
                    // A positive dot product puts the vertex normal within 90 degrees of the
                    // face's own, so a triangle wound backwards fails here even when its normals
                    // have unit length.
                    EXPECT_GT(Vector3::Dot(face, v.normal), 0) << what << ", triangle " << i / 3;
                    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
                    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                            std::max(high.z, v.position.z)};
                }
            }
            // The plane has no thickness, so both of its y bounds must be 0.
            float flatY = primitive == Primitive::Plane ? 0.0f : 0.5f;
            for (auto [lo, hi, extent] : {std::tuple{low.x, high.x, 0.5f}, std::tuple{low.y, high.y, flatY},
                                          std::tuple{low.z, high.z, 0.5f}}) {
                EXPECT_NEAR(lo, -extent, 1e-4f) << what;
                EXPECT_NEAR(hi, extent, 1e-4f) << what;
            }
            if (primitive != Primitive::Plane) {
                EXPECT_NEAR(areas.Length(), 0, 1e-4f) << what;
            }
        }
    }
}

TEST(MeshPrimitives, SmoothRoundShapesShadeAcrossTheirFaces) {
    // A sphere shaded smooth has normals that differ within one triangle;
    // flat, none do.
    auto differing = [](const std::vector<MeshVertex>& mesh) {
        int count = 0;
        // Only a triangle's first two corners are compared, so the count is a lower bound on the
        // triangles whose normals vary.
        for (size_t i = 0; i < mesh.size(); i += 3) count += !(mesh[i].normal == mesh[i + 1].normal);
        return count;
    };
    EXPECT_GT(differing(PrimitiveTriangles(Primitive::Sphere, true)), 0);
    EXPECT_EQ(differing(PrimitiveTriangles(Primitive::Sphere, false)), 0);
}

TEST(MeshPrimitives, NamesAreTheSceneFilesWords) {
    EXPECT_EQ(PrimitiveNamed("cylinder"), Primitive::Cylinder);
    EXPECT_EQ(PrimitiveNamed("wedge"), Primitive::Wedge);
    // Names match by exact case, so the capital letter gives no value.
    EXPECT_FALSE(PrimitiveNamed("Cylinder"));
    EXPECT_FALSE(PrimitiveNamed(""));
}

TEST(MeshPrimitives, SceneFilesNameTheMeshAndAnUnknownOneIsAFault) {
    TempProject project;
    auto good = project.Write("scenes/Wheel.json", R"({"objects": [{"name": "Tyre", "components": [
        {"class": "MeshRenderer", "mesh": "cylinder", "smooth": false, "material": "Rubber"}]}]})");
    Engine engine;
    SceneLoadResult result = ReadSceneFile(good, project.Dir(), engine.Assets());
    ASSERT_TRUE(result.scene) << (result.faults.empty() ? "" : result.faults[0]);
    const MeshRenderer* renderer = result.scene->FindRoot("Tyre")->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh, "cylinder");
    EXPECT_FALSE(renderer->smooth);

    auto bad = project.Write("scenes/Bad.json", R"({"objects": [{"name": "Tyre", "components": [
        {"class": "MeshRenderer", "mesh": "donut"}]}]})");
    result = ReadSceneFile(bad, project.Dir(), engine.Assets());
    // One unknown mesh name leaves the whole scene unset, not just that component.
    EXPECT_FALSE(result.scene);
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_NE(result.faults[0].find("scenes/Bad.json"), std::string::npos) << result.faults[0];
    EXPECT_NE(result.faults[0].find("\"donut\" is not a mesh; expected one of box, cylinder"), std::string::npos)
        << result.faults[0];
}

}  // namespace
}  // namespace furrow::testing
