// Any bytes as a mesh file, read as the window and `furrow validate` read
// one: a bad file is an error message, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/window/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const furrow::MeshModel model =
            furrow::ParseMeshModel(std::string_view(reinterpret_cast<const char*>(data), size), "assets/meshes/Fuzz.mesh");
        for (bool smooth : {false, true}) model.Triangles(smooth);
    } catch (const std::runtime_error&) {
        // A refused file is the reader's answer, not a finding.
    }
    return 0;
}
