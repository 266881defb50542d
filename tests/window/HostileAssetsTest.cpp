#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"
#include "app/window/render/Meshes.h"
#include "platform/core/Engine.h"

namespace furrow::testing {
namespace {

constexpr const char* kTriangle = "corner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\nface 1 2 3\n";

// One data folder with a plain scene, for `furrow validate` to read.
struct DataFolder {
    TempProject data;
    DataFolder() { data.Scenes({{"Main", R"({"objects": [{"name": "A"}]})"}}); }
    std::filesystem::path At(const std::string& relative) const {
        std::filesystem::create_directories((data.Dir() / relative).parent_path());
        return data.Dir() / relative;
    }
    Outcome Validate() const { return RunFurrow("validate", "env FURROW_DATA_DIR='" + data.Dir().string() + "'"); }
};

// Every line of `output` that starts with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
}

// A mesh, a picture or the materials that is a device, a FIFO, a link out
// of the data folder or a file past its kind's cap: `furrow validate` says
// so in one line naming the file, never blocks or runs out of memory on
// it, and shows nothing of what it holds.
TEST(HostileAssets, ValidateRefusesEachInOneLineNamingIt) {
    using Make = std::function<void(const std::filesystem::path&)>;
    struct Hostility {
        const char* name;
        Make make;
        std::string problem;
    };
    const Hostility hostilities[] = {
        {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"link to /etc/passwd", [](const auto& file) { std::filesystem::create_symlink("/etc/passwd", file); },
         "leads out of its folder through a link"},
        {"file past the cap", [](const auto& file) { std::ofstream(file) << "x"; std::filesystem::resize_file(file, 40u << 20); },
         "larger than "},
    };
    for (const char* asset : {"assets/meshes/Cow.mesh", "assets/pictures/cow.png", "assets/materials.json"}) {
        for (const Hostility& hostility : hostilities) {
            SCOPED_TRACE(std::string(asset) + " as a " + hostility.name);
            DataFolder folder;
            hostility.make(folder.At(asset));
            const Outcome outcome = folder.Validate();
            EXPECT_EQ(outcome.status, 1) << outcome.output;
            const std::vector<std::string> lines = LinesStartingWith(outcome.output, asset);
            ASSERT_EQ(lines.size(), 1u) << outcome.output;
            EXPECT_EQ(lines[0].rfind(std::string(asset) + ": " + hostility.problem, 0), 0u) << lines[0];
            EXPECT_EQ(outcome.output.find("root:"), std::string::npos) << "the file's contents shown:\n" << outcome.output;
        }
    }
}

// A PNG of `width` by `height` pixels, all black.
void WritePng(const std::filesystem::path& file, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    ASSERT_TRUE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4));
}

// Broken assets of the window, each told by validate at its file and line
// or JSON pointer, as the window tells it; good ones beside them pass.
TEST(HostileAssets, ValidateNamesBrokenAssetsByLineOrPointer) {
    using Make = std::function<void(const DataFolder&)>;
    struct Case {
        const char* name;
        Make make;
        std::string fault;  // empty: no fault
    };
    auto write = [](const char* relative, std::string text) {
        return [=](const DataFolder& folder) { std::ofstream(folder.At(relative)) << text; };
    };
    const Case cases[] = {
        {"GoodAssets",
         [](const DataFolder& folder) {
             std::ofstream(folder.At("assets/meshes/Roof.mesh")) << kTriangle;
             std::ofstream(folder.At("assets/materials.json")) << R"({"about": "", "colors": {"Grass": [0, 1, 0]}})";
             WritePng(folder.At("assets/pictures/flag.png"), 4, 4);
         },
         ""},
        {"MeshWithABadFace", write("assets/meshes/Roof.mesh", "corner 0 0 0\nface 1 1\n"),
         "assets/meshes/Roof.mesh:2: a face names at least three corners"},
        {"MeshWithNoFaces", write("assets/meshes/Roof.mesh", "corner 0 0 0\n"), "assets/meshes/Roof.mesh: no faces"},
        {"ColourOutOfRange", write("assets/materials.json", R"({"colors": {"Grass": [2, 0, 0]}})"),
         "assets/materials.json: /colors/Grass: expected [r, g, b] from 0 to 1, found [2,0,0]"},
        {"ColourNamedWithASlash", write("assets/materials.json", R"({"colors": {"Hay/Straw": "yellow"}})"),
         "assets/materials.json: /colors/Hay~1Straw: expected [r, g, b] from 0 to 1, found \"yellow\""},
        {"ColourWrittenTwice", write("assets/materials.json", R"({"colors": {"Grass": [0, 1, 0], "Grass": [0, 0, 1]}})"),
         "assets/materials.json: /colors/Grass: key \"Grass\" written twice in one object"},
        {"MaterialsNestedDeep",
         write("assets/materials.json", std::string(200, '[') + std::string(200, ']')),
         "nested deeper than 128 levels"},
        {"NoColours", write("assets/materials.json", R"({"colours": {}})"),
         "assets/materials.json: /: expected an object with \"colors\""},
        {"PictureThatIsText", write("assets/pictures/flag.png", "not a picture"),
         "assets/pictures/flag.png: not a PNG picture"},
        // The decoder's readers of other formats overflow on such headers.
        {"PictureInAnotherFormat", write("assets/pictures/flag.png", "P5 2147483648 1 255\n\x01"),
         "assets/pictures/flag.png: not a PNG picture"},
        {"JpegWithOverfullTables",
         write("assets/pictures/flag.jpg", std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) + std::string(16, '\xFF')),
         "assets/pictures/flag.jpg: not a PNG picture"},
        {"PngCutShort", write("assets/pictures/flag.png", std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR"),
         "assets/pictures/flag.png: not a picture that can be read"},
        // A short file whose chunk claims two gigabytes: refused before memory is set aside.
        {"PngChunkPastTheEnd",
         write("assets/pictures/flag.png", std::string("\x89PNG\r\n\x1a\n\x7f\xff\xff\xffIDAT", 16) + std::string(64, 'x')),
         "assets/pictures/flag.png: not a picture that can be read (a part of it runs past the end of the file)"},
        {"PictureTooTall", [](const DataFolder& folder) { WritePng(folder.At("assets/pictures/flag.png"), 1, 5000); },
         "assets/pictures/flag.png: 1 by 5000 pixels, larger than a picture may be (4096 a side)"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        c.make(folder);
        const Outcome outcome = folder.Validate();
        if (c.fault.empty()) {
            EXPECT_EQ(outcome.status, 0) << c.name << "\n" << outcome.output;
            EXPECT_EQ(outcome.output, "1 scene files, 0 faults\n") << c.name;
            continue;
        }
        EXPECT_EQ(outcome.status, 1) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.fault), std::string::npos) << c.name << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find("1 scene files, 1 fault\n"), std::string::npos) << c.name << "\n" << outcome.output;
    }
}

// The window's own reading of a mesh file goes through the same guard.
TEST(HostileAssets, TheWindowRefusesAMeshThatNeverEnds) {
    DataFolder folder;
    std::filesystem::create_symlink("/dev/zero", folder.At("assets/meshes/Zero.mesh"));
    std::filesystem::create_symlink("/etc/passwd", folder.At("assets/meshes/Passwd.mesh"));
    std::vector<std::string> faults;
    EngineOptions options;
    options.projectDir = folder.data.Dir();
    EngineSinks sinks;
    sinks.fault = [&](const std::string& fault) { faults.push_back(fault); };
    Engine engine(options, sinks);
    MeshFileShapes files;
    EXPECT_FALSE(files.Index(engine, "Zero.mesh", false));
    EXPECT_FALSE(files.Index(engine, "Passwd.mesh", false));
    EXPECT_EQ(faults, (std::vector<std::string>{"assets/meshes/Zero.mesh: not a regular file",
                                                "assets/meshes/Passwd.mesh: leads out of its folder through a link"}));
}

// The windowed game starts past a materials file that is a FIFO, says so
// and plays on with the colours of the names.
TEST(WindowHostileAssets, AWindowedGameStartsPastMaterialsThatAreAFifo) {
    DataFolder folder;
    std::filesystem::copy_file(std::filesystem::path(FURROW_SOURCE_DIR) / "assets/fonts/DejaVuSans.ttf",
                               folder.At("assets/fonts/DejaVuSans.ttf"));
    ASSERT_EQ(mkfifo(folder.At("assets/materials.json").c_str(), 0644), 0);
    const std::string saves = (folder.data.Dir() / "saves").string();
    const Outcome outcome = RunFurrow("play --seconds 0.2 --save-dir '" + saves + "'",
                                      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                      "ASAN_OPTIONS=detect_leaks=0 FURROW_DATA_DIR='" + folder.data.Dir().string() + "'");
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: assets/materials.json: not a regular file; "), std::string::npos)
        << outcome.output;
}

// The font is read as the other assets are: one that never ends is
// refused in one line, and the windowed game stops with it.
TEST(WindowHostileAssets, AWindowedGameRefusesAFontThatNeverEnds) {
    DataFolder folder;
    std::filesystem::create_symlink("/dev/zero", folder.At("assets/fonts/DejaVuSans.ttf"));
    const Outcome outcome = RunFurrow("play --seconds 0.2 --save-dir '" + (folder.data.Dir() / "saves").string() + "'",
                                      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                      "ASAN_OPTIONS=detect_leaks=0 FURROW_DATA_DIR='" + folder.data.Dir().string() + "'");
    if (outcome.output.find("playing headless") != std::string::npos) {
        GTEST_SKIP() << "no offscreen window on this machine: " << outcome.output;
    }
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("furrow: the font " + folder.data.Dir().string() +
                                  "/assets/fonts/DejaVuSans.ttf: not a regular file"),
              std::string::npos)
        << outcome.output;
}

}  // namespace
}  // namespace furrow::testing
