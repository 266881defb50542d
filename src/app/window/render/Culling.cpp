/*
 * Decides which mesh instances are worth drawing. A ViewVolume takes its planes from a
 * view-projection matrix, and DropUnseen tests a ball around each instance against the camera's
 * volume and, for shadow casters, the sun's. The test errs towards keeping: a ball just outside a
 * corner of the volume may pass.
 */
#include "app/window/render/Culling.h"

#include <algorithm>
#include <cmath>

namespace furrow {

ViewVolume::ViewVolume(const Matrix4& viewProjection) {
    // A point is seen when -w <= x, y, z <= w in clip space; each bound,
    // written with the matrix's rows, is a plane in the world.
    const float* m = viewProjection.m;
    auto row = [m](int i) { return std::array<float, 4>{m[i], m[4 + i], m[8 + i], m[12 + i]}; };
    const std::array<float, 4> w = row(3);
    size_t next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> r = row(axis);
        // Plus gives the bound w + x >= 0, minus gives w - x >= 0.
        for (float sign : {1.0f, -1.0f}) {
            Vector3 normal{w[0] + sign * r[0], w[1] + sign * r[1], w[2] + sign * r[2]};
            float length = normal.Length();
            float offset = w[3] + sign * r[3];
            // With a unit normal, the plane's value is a distance in world units that can be
            // compared with a radius.
            if (length > 0) normal = normal * (1 / length), offset /= length;
            planes_[next++] = {normal, offset};
        }
    }
}

bool ViewVolume::MaySee(Vector3 center, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(),
                       [&](const Plane& plane) { return Vector3::Dot(plane.normal, center) + plane.offset >= -radius; });
}

void DropUnseen(MeshDraws& draws, const ViewVolume& camera, const ViewVolume& sun) {
    auto unseen = [&](const MeshInstance& instance, bool castsShadow) {
        // Half the box's diagonal holds however the instance is turned: size (2, 2, 1) gives 1.5.
        float radius = instance.size.Length() * 0.5f;
        return !camera.MaySee(instance.center, radius) && !(castsShadow && sun.MaySee(instance.center, radius));
    };
    for (auto& list : draws.casters) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const MeshInstance& i) { return unseen(i, true); }),
                   list.end());
    }
    for (auto& list : draws.groundCover) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const MeshInstance& i) { return unseen(i, false); }),
                   list.end());
    }
}

}  // namespace furrow
