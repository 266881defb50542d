#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "../platform/TempProject.h"
#include "app/window/render/MeshFile.h"
#include "app/window/render/Meshes.h"
#include "platform/core/Engine.h"

namespace furrow::testing {
namespace {

// A unit square roof over a triangle: two faces, one of four corners.
constexpr const char* kSquareAndTriangle = R"(# a test model
corner 0 0 0
corner 1 0 0
corner 1 0 1   # trailing comment
corner 0 0 1

face 4 3 2 1
corner 0 1 0
face 1 2 5
)";

std::string FaultOf(const std::string& text) {
    try {
        ParseMeshModel(text, "Broken.mesh");
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(MeshFile, AGoodFileGivesItsFacesAsTriangles) {
    MeshModel model = ParseMeshModel(kSquareAndTriangle, "Good.mesh");
    EXPECT_EQ(model.corners.size(), 5u);
    ASSERT_EQ(model.faces.size(), 2u);
    for (bool smooth : {false, true}) {
        std::vector<MeshVertex> triangles = model.Triangles(smooth);
        ASSERT_EQ(triangles.size(), 9u);  // the square's two triangles and the triangle
        // The square is wound 4 3 2 1: seen from above it faces up.
        for (int i = 0; i < 6; ++i) {
            EXPECT_GT(triangles[i].normal.y, 0) << i;
            EXPECT_NEAR(triangles[i].normal.Length(), 1, 1e-5f);
        }
    }
    // Flat, the upright triangle faces +z; smooth, its first corner is
    // shared with the square and leans between the two.
    EXPECT_NEAR(model.Triangles(false)[6].normal.z, 1, 1e-5f);
    Vector3 shared = model.Triangles(true)[6].normal;
    EXPECT_GT(shared.z, 0.1f);
    EXPECT_GT(shared.y, 0.1f);
}

TEST(MeshFile, ABrokenFileNamesItsLineAndWhatIsWrong) {
    struct Case {
        std::string text, fault;
    };
    const Case cases[] = {
        {"corner 0 0 0\ncorner 1 0\n", "Broken.mesh:2: a corner is \"corner X Y Z\""},
        {"corner 0 0 zero\n", "Broken.mesh:1: \"zero\" is not a number"},
        {"corner 0 0 nan\n", "Broken.mesh:1: \"nan\" is not a number"},
        {"corner 0 0 1e99\n", "Broken.mesh:1: \"1e99\" is not a number"},
        {"corner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\nface 1 2 4\n",
         "Broken.mesh:4: corner 4 is not one of the 3 corners written above it"},
        {"corner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\nface 0 1 2\n", "Broken.mesh:4: corner 0 is not one of"},
        {"corner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\nface 1 2 x\n", "Broken.mesh:4: \"x\" is not a corner number"},
        {"corner 0 0 0\ncorner 1 0 0\nface 1 2\n", "Broken.mesh:3: a face names at least three corners"},
        {"corner 0 0 0\ncorner 1 0 0\ncorner 2 0 0\nface 1 2 3\n", "Broken.mesh:4: the face has no area"},
        {"\n\nvertex 0 0 0\n", "Broken.mesh:3: unknown statement \"vertex\" (expected corner or face)"},
        {"# nothing but corners\ncorner 0 0 0\n", "Broken.mesh: no faces"},
        {"", "Broken.mesh: no faces"},
    };
    for (const Case& c : cases) {
        std::string fault = FaultOf(c.text);
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << "text:\n" << c.text << "fault: " << fault;
    }
}

// The game's own models: each reads, and each is closed and wound outward,
// so the faces' area vectors cancel (a face turned inside out would not).
TEST(MeshFile, TheGamesModelsAreClosedAndWoundOutward) {
    std::filesystem::path folder = std::filesystem::path(FURROW_TEST_DIR) / ".." / "assets" / "meshes";
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".mesh") continue;
        ++models;
        std::string name = entry.path().filename().string();
        MeshModel model = ReadMeshModel(entry.path(), name);
        Vector3 areas{};
        float total = 0;
        std::vector<MeshVertex> triangles = model.Triangles(false);
        for (size_t i = 0; i < triangles.size(); i += 3) {
            Vector3 area = Vector3::Cross(triangles[i + 1].position - triangles[i].position,
                                          triangles[i + 2].position - triangles[i].position);
            areas += area;
            total += area.Length();
        }
        EXPECT_LT(areas.Length(), total * 1e-4f) << name;
    }
    EXPECT_GT(models, 0) << "no models in " << folder;
}

// The window's catalogue: a file read once and shared by smooth and flat
// shapes of its own; a missing or broken file reported once, by its path,
// and drawn as nothing of its own.
TEST(MeshFile, TheWindowReadsEachFileOnceAndReportsAMissingOrBrokenOne) {
    TempProject project;
    project.Write("assets/meshes/Roof.mesh", kSquareAndTriangle);
    project.Write("assets/meshes/Bad.mesh", "corner 0 0 0\nface 1 1\n");
    std::vector<std::string> faults;
    EngineOptions options;
    options.projectDir = project.Dir();
    EngineSinks sinks;
    sinks.fault = [&](const std::string& fault) { faults.push_back(fault); };
    Engine engine(options, sinks);
    MeshFileShapes files;

    std::optional<int> flat = files.Index(engine, "Roof.mesh", false), smooth = files.Index(engine, "Roof.mesh", true);
    ASSERT_TRUE(flat && smooth);
    EXPECT_GE(*flat, kPrimitiveShapes);
    EXPECT_EQ(*smooth, *flat + 1);
    EXPECT_EQ(files.Index(engine, "Roof.mesh", false), flat);
    ASSERT_EQ(files.Models().size(), 1u);
    EXPECT_EQ(files.Models()[0].Triangles(false).size(), 9u);

    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(files.Index(engine, "Cow.mesh", true));
        EXPECT_FALSE(files.Index(engine, "Bad.mesh", true));
        EXPECT_FALSE(files.Index(engine, "../Roof.mesh", true));
    }
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "assets/meshes/Cow.mesh: cannot be read (missing or not readable)");
    EXPECT_EQ(faults[1].rfind("assets/meshes/Bad.mesh:2: a face names at least three corners", 0), 0u) << faults[1];
    EXPECT_EQ(faults[2], "assets/meshes/../Roof.mesh: a mesh file is named without a folder");
    EXPECT_EQ(files.Models().size(), 1u);
}

}  // namespace
}  // namespace furrow::testing
