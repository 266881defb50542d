#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace furrow {

// The shapes a mesh renderer can draw by name. Each fills the cube from
// -0.5 to 0.5 on every axis, so the object's scale is the shape's size:
// the round ones stand along y, the plane lies flat facing +y, and the
// wedge rises from nothing at its front (+z) to its full height at its back.
enum class Primitive { Box, Cylinder, Cone, Sphere, Capsule, Plane, Wedge };

// The names scene files use, in the order of the enumeration.
std::span<const std::string_view> PrimitiveNames();
std::optional<Primitive> PrimitiveNamed(std::string_view name);

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// The shape as a list of triangles, three vertices each, wound so that
// (b - a) x (c - a) points out of the shape. Smooth shading takes the
// curved surfaces' own normals; flat shading gives every triangle its face's.
std::vector<MeshVertex> PrimitiveTriangles(Primitive primitive, bool smooth);

}  // namespace furrow
