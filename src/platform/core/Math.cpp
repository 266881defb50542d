/*
 * Builds quaternions from an axis and angle, from Euler angles or from a viewing direction, blends
 * two of them, and turns one back into Euler angles. Angles go in and come out in degrees, and
 * Euler and EulerAngles depend on the same yaw, pitch, roll order.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace furrow {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDegreesToRadians * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Vector3::Up()) * AngleAxis(degrees.x, Vector3::Right()) *
           AngleAxis(degrees.z, Vector3::Forward());
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so negating one end takes the shorter arc. A cosine of -0.5
    // becomes 0.5, an angle of 60 degrees, and t = 0.5 then weights both ends by about 0.577.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Nearly equal rotations make sin(angle) approach zero, and the division below would lose
    // precision or fail.
    if (cosine > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float angle = std::acos(cosine);
    float sa = std::sin((1 - t) * angle) / std::sin(angle);
    float sb = std::sin(t * angle) / std::sin(angle);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.Length() == 0) return {};
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.Length() == 0) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch solves first for a component that is large enough, so s stays well away from
    // zero. A half turn about y has trace -1 and takes the u.y branch: s = 4, y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = yaw * pitch * roll.
    float sinPitch = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Near 90 degrees of pitch, yaw and roll turn about the same axis and can't be told apart, so
    // yaw takes the whole turn.
    if (std::abs(sinPitch) > 0.9999f) {
        yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        roll = 0;
    } else {
        yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    auto wrap = [](float degrees) {
        // fmod keeps the sign, so negatives are shifted up: -30 becomes 330.
        degrees = std::fmod(degrees, 360.0f);
        return degrees < 0 ? degrees + 360.0f : degrees;
    };
    return {wrap(pitch * kRadiansToDegrees), wrap(yaw * kRadiansToDegrees), wrap(roll * kRadiansToDegrees)};
}

}  // namespace furrow
