#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/presentation/MeshPrimitives.h"

namespace furrow {

// A model read from a mesh file of assets/meshes (the format is described
// in assets/meshes/README.md): its corners in metres and its faces as
// corner numbers from 0, each face a convex polygon wound counter-clockwise
// seen from outside.
struct MeshModel {
    std::vector<Vector3> corners;
    std::vector<std::vector<int>> faces;

    // The faces as triangles, fanned from each face's first corner. Smooth
    // shading gives a corner the mean of the normals of the faces that meet
    // there; flat gives every triangle its face's.
    std::vector<MeshVertex> Triangles(bool smooth) const;
};

// The model written in `text`; throws std::runtime_error "NAME:LINE: what is
// wrong" on the first fault, or "NAME: ..." for a fault of the whole file.
MeshModel ParseMeshModel(std::string_view text, const std::string& name);
// A mesh file holds at most this: far above the corners a model may have
// (each line is short), and a file past it is not a model.
inline constexpr std::uintmax_t kMaxMeshFileBytes = 16u << 20;

// The model in a file, read as DataFile.h reads the data folder's files
// (within `folder` when one is given); a file that cannot be read throws as
// a broken one does.
MeshModel ReadMeshModel(const std::filesystem::path& file, const std::string& name,
                        const std::filesystem::path& folder = {});

}  // namespace furrow
