#include "platform/presentation/MeshPrimitives.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace furrow {

namespace {

constexpr std::array<std::string_view, 7> kNames{"box", "cylinder", "cone", "sphere", "capsule", "plane", "wedge"};
constexpr int kSegments = 24;  // around the round shapes
constexpr int kRings = 12;     // from pole to pole of the sphere and capsule

// A point of a round shape's outline seen from the side: its distance from
// the y axis, its height, and the outline's outward normal there.
struct ProfilePoint {
    float radius, y;
    float normalRadius, normalY;
};

class Builder {
public:
    // Added in any order; the winding is made outward against the normals.
    void Triangle(MeshVertex a, MeshVertex b, MeshVertex c) {
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (face.Length() < 1e-6f) return;  // a sliver at a pole or apex
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(b, c);
        vertices_.insert(vertices_.end(), {a, b, c});
    }

    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        Triangle({a, normal}, {b, normal}, {c, normal});
        Triangle({a, normal}, {c, normal}, {d, normal});
    }

    // The outline turned about the y axis.
    void Lathe(const std::vector<ProfilePoint>& profile) {
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            for (int i = 0; i < kSegments; ++i) {
                MeshVertex a = Around(profile[k], i), b = Around(profile[k], i + 1);
                MeshVertex c = Around(profile[k + 1], i + 1), d = Around(profile[k + 1], i);
                Triangle(a, b, c);
                Triangle(a, c, d);
            }
        }
    }

    // A flat round end at height y, facing up or down.
    void Disc(float y, float facing) {
        MeshVertex center{{0, y, 0}, {0, facing, 0}};
        for (int i = 0; i < kSegments; ++i) {
            MeshVertex a = Around({0.5f, y, 0, facing}, i), b = Around({0.5f, y, 0, facing}, i + 1);
            Triangle(center, a, b);
        }
    }

    std::vector<MeshVertex> Take() { return std::move(vertices_); }

private:
    static MeshVertex Around(const ProfilePoint& p, int segment) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(segment % kSegments) / kSegments;
        float c = std::cos(angle), s = std::sin(angle);
        Vector3 normal = Vector3{p.normalRadius * c, p.normalY, p.normalRadius * s}.Normalized();
        return {{p.radius * c, p.y, p.radius * s}, normal};
    }

    std::vector<MeshVertex> vertices_;
};

void AddBox(Builder& out) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            // The face's four corners: the two other axes at ±h.
            auto corner = [&](float u, float v) {
                float c[3];
                c[axis] = side;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = v;
                return Vector3{c[0], c[1], c[2]};
            };
            Vector3 normal = corner(0, 0) * 2;
            out.Quad(corner(-h, -h), corner(h, -h), corner(h, h), corner(-h, h), normal);
        }
    }
}

void AddWedge(Builder& out) {
    const float h = 0.5f;
    out.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    out.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    out.Quad({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, Vector3{0, 1, 1}.Normalized());
    for (float x : {-h, h}) {
        Vector3 n{x * 2, 0, 0};
        out.Triangle({{x, -h, -h}, n}, {{x, h, -h}, n}, {{x, -h, h}, n});
    }
}

// A pole-to-pole outline of an ellipse with half-height `cap`, its two
// halves pulled `stretch` apart: a sphere with none, a capsule with some.
std::vector<ProfilePoint> RoundProfile(float cap, float stretch) {
    std::vector<ProfilePoint> profile;
    for (int half = 0; half < 2; ++half) {
        for (int k = half * kRings / 2; k <= (half + 1) * kRings / 2; ++k) {
            float theta = std::numbers::pi_v<float> * static_cast<float>(k) / kRings;
            float s = std::sin(theta), c = std::cos(theta);
            float offset = half == 0 ? stretch : -stretch;
            profile.push_back({0.5f * s, cap * c + offset, s / 0.5f, c / cap});
        }
    }
    return profile;
}

}  // namespace

std::span<const std::string_view> PrimitiveNames() { return kNames; }

std::optional<Primitive> PrimitiveNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Primitive>(i);
    }
    return std::nullopt;
}

std::vector<MeshVertex> PrimitiveTriangles(Primitive primitive, bool smooth) {
    Builder out;
    switch (primitive) {
        case Primitive::Box:
            AddBox(out);
            break;
        case Primitive::Cylinder:
            out.Lathe({{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
            out.Disc(0.5f, 1);
            out.Disc(-0.5f, -1);
            break;
        case Primitive::Cone:
            // The side's normal leans up by the slope: half a unit out over one up.
            out.Lathe({{0, 0.5f, 1, 0.5f}, {0.5f, -0.5f, 1, 0.5f}});
            out.Disc(-0.5f, -1);
            break;
        case Primitive::Sphere:
            out.Lathe(RoundProfile(0.5f, 0));
            break;
        case Primitive::Capsule:
            out.Lathe(RoundProfile(0.25f, 0.25f));
            break;
        case Primitive::Plane:
            out.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
            break;
        case Primitive::Wedge:
            AddWedge(out);
            break;
    }
    std::vector<MeshVertex> vertices = out.Take();
    if (!smooth) {
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            Vector3 face = Vector3::Cross(vertices[i + 1].position - vertices[i].position,
                                          vertices[i + 2].position - vertices[i].position)
                               .Normalized();
            for (size_t k = 0; k < 3; ++k) vertices[i + k].normal = face;
        }
    }
    return vertices;
}

}  // namespace furrow
