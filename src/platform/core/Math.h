#pragma once

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace furrow {

// Followers and moved colliders compare poses several times a frame each.
// Where the processor has four-wide compares, one of them does a whole
// vector; the answer is the same as comparing the parts in turn (a NaN
// equals nothing, 0 equals -0).
inline bool AllEqual(float ax, float ay, float az, float aw, float bx, float by, float bz, float bw) {
#if defined(__SSE__)
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_setr_ps(ax, ay, az, aw), _mm_setr_ps(bx, by, bz, bw))) == 0xF;
#else
    return ax == bx && ay == by && az == bz && aw == bw;
#endif
}

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2, Vector2) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) { return AllEqual(a.x, a.y, a.z, 0, b.x, b.y, b.z, 0); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Right(), Up()) is (0, 0, 1), which is
    // Forward(), and swapping them gives (0, 0, -1).
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped, so values outside 0 to 1 extrapolate along the line through a and b.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
    Vector3 Normalized() const {
        float length = Length();
        // A vector too short to have a reliable direction becomes zero, so callers get no division
        // by zero but must expect a result that is not of unit length.
        return length > 1e-6f ? *this / length : Vector3{};
    }

    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

// Rotations are unit quaternions. Euler angles are in degrees and apply roll
// (z) first, then pitch (x), then yaw (y), so a yaw alone turns the forward
// axis +z towards +x.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    friend bool operator==(Quaternion a, Quaternion b) { return AllEqual(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w); }

    // The right-hand rotation applies first: (a * b) * v equals a * (b * v), so swapping the
    // factors generally changes the result.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }

    // Expands q * v * inverse(q) without two full quaternion products; it holds only for a unit q.
    // For 90 degrees about +y, q is about (0, 0.707, 0, 0.707); with v = (0, 0, 1), t is (1.414,
    // 0, 0), and the sum v + (1, 0, 0) + (0, 0, -1) gives (1, 0, 0).
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }

    // The conjugate equals the inverse only at unit length, so normalize first if q may have
    // drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Quaternion{x / n, y / n, z / n, w / n} : Quaternion{};
    }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The rotation that turns +z to `forward` with +y kept as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    Vector3 EulerAngles() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;

}  // namespace furrow
