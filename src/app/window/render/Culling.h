#pragma once

#include <array>

#include "app/window/gl/Gl.h"
#include "app/window/render/Meshes.h"

namespace furrow {

// The space a view-projection matrix sees: six planes facing inward.
class ViewVolume {
public:
    explicit ViewVolume(const Matrix4& viewProjection);
    // Whether any of the ball of `radius` around `center` may be seen.
    bool MaySee(Vector3 center, float radius) const;

private:
    struct Plane {
        Vector3 normal;
        float offset;
    };
    std::array<Plane, 6> planes_;
};

// Drops the instances neither the camera nor the sun sees: they would be
// neither drawn on screen nor cast a shadow that is.
void DropUnseen(MeshDraws& draws, const ViewVolume& camera, const ViewVolume& sun);

}  // namespace furrow
