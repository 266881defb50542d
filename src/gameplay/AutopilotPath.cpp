/*
 * Lays lanes over a rectangular field and steers a vehicle along a line of points. FieldRows makes
 * the points, PathPursuit remembers the segment reached and picks an aim point ahead, and
 * PursuitSteer turns that point into a steering value from -1 to 1. Heights are dropped
 * throughout, so distances are measured on the ground plane. Progress only moves forward, so a new
 * line needs a new PathPursuit.
 */
#include "gameplay/AutopilotPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace furrow {

namespace {

constexpr float kOverhang = 0.4f;     // outer lanes reach this far past the field's edge
constexpr float kLaneOverlap = 0.6f;  // neighbouring lanes share this much of the working width
constexpr float kHeadland = 6;        // lanes start and end this far outside the field
constexpr int kTurnPoints = 7;
constexpr float kReach = 1.5f;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

std::vector<Vector3> FieldRows(const FieldArea& area, float workWidth, Vector3 from) {
    float width = area.maxX - area.minX;
    float first = area.minX + workWidth / 2 - kOverhang;
    float last = area.maxX - workWidth / 2 + kOverhang;
    int lanes = 1;
    // workWidth must exceed kLaneOverlap. A field from 0 to 20 worked at width 4 has outer lanes
    // at 1.6 and 18.4; 16.8 / 3.4 rounds up to 5 gaps, so 6 lanes lie 3.36 apart. A field too
    // narrow for two gets one lane down its middle.
    if (last > first) lanes = static_cast<int>(std::ceil((last - first) / (workWidth - kLaneOverlap))) + 1;
    std::vector<float> laneX;
    for (int i = 0; i < lanes; ++i) {
        laneX.push_back(lanes == 1 ? area.minX + width / 2 : first + (last - first) * static_cast<float>(i) / static_cast<float>(lanes - 1));
    }
    // Lane i, then lane i + half: every turn crosses at least two lanes' width.
    int half = (lanes + 1) / 2;
    std::vector<int> order;
    // Six lanes give the order 0, 3, 1, 4, 2, 5.
    for (int i = 0; i < half; ++i) {
        order.push_back(i);
        if (i + half < lanes) order.push_back(i + half);
    }
    // Mirroring puts the first lane on the side nearer the vehicle, and startUp begins at the
    // nearer end.
    bool mirrorX = std::abs(from.x - area.maxX) < std::abs(from.x - area.minX);
    bool startUp = std::abs(from.z - area.minZ) <= std::abs(from.z - area.maxZ);
    float lowZ = area.minZ - kHeadland, highZ = area.maxZ + kHeadland;

    std::vector<Vector3> points;
    bool up = startUp;
    for (size_t n = 0; n < order.size(); ++n) {
        float x = mirrorX ? area.minX + area.maxX - laneX[order[n]] : laneX[order[n]];
        float entry = up ? lowZ : highZ, exit = up ? highZ : lowZ;
        points.push_back({x, 0, entry});
        points.push_back({x, 0, exit});
        if (n + 1 < order.size()) {
            float next = mirrorX ? area.minX + area.maxX - laneX[order[n + 1]] : laneX[order[n + 1]];
            float centre = (x + next) / 2, radius = std::abs(next - x) / 2, side = next > x ? 1.f : -1.f;
            // A half circle outside the field joins two lanes. Its ends, k = 0 and 7, are left out
            // because the lanes' own points stand there. From x 1.6 to 11.68 the centre is 6.64
            // and the radius 5.04.
            for (int k = 1; k < kTurnPoints; ++k) {
                float angle = std::numbers::pi_v<float> * static_cast<float>(k) / kTurnPoints;
                points.push_back({centre - side * radius * std::cos(angle), 0, exit + (up ? 1 : -1) * radius * std::sin(angle)});
            }
        }
        up = !up;
    }
    return points;
}

PathPursuit::PathPursuit(std::vector<Vector3> points, float lookAhead) : lookAhead_(lookAhead) {
    for (const Vector3& point : points) points_.push_back(Flat(point));
}

// The line must not be empty; Drive makes sure of this by calling Done first.
Vector3 PathPursuit::Aim(Vector3 position) {
    position = Flat(position);
    if (points_.size() == 1) return points_.front();
    // Leave a segment once the vehicle has passed its end or is close to it.
    while (segment_ + 1 < points_.size()) {
        Vector3 a = points_[segment_], b = points_[segment_ + 1];
        float length = Vector3::Distance(a, b);
        float along = length > 0 ? Vector3::Dot(position - a, (b - a) * (1 / length)) : 0;
        // The last segment is never left, so points_[segment_ + 1] stays valid.
        if (segment_ + 2 < points_.size() && (along >= length || Vector3::Distance(position, b) < kReach)) {
            ++segment_;
            continue;
        }
        // Walk the look-ahead distance along the line from the vehicle's foot point.
        float remaining = lookAhead_;
        Vector3 foot = a + (b - a) * (length > 0 ? std::clamp(along, 0.f, length) / length : 0);
        size_t s = segment_;
        Vector3 at = foot;
        while (true) {
            Vector3 end = points_[s + 1];
            float left = Vector3::Distance(at, end);
            // With 5 to go and 2 left on this segment, the aim lies 3 into the next. Past the
            // final point it stops there.
            if (remaining <= left || s + 2 >= points_.size()) {
                return left > 0 ? at + (end - at) * (std::min(remaining, left) / left) : end;
            }
            remaining -= left;
            at = end;
            ++s;
        }
    }
    return points_.back();
}

bool PathPursuit::Done(Vector3 position) const {
    // Being near the end counts only on the last segment, so a line passing close to its own end
    // is not cut short.
    return points_.empty() || (segment_ + 2 >= points_.size() && Vector3::Distance(Flat(position), points_.back()) < kReach * 2);
}

float PursuitSteer(Vector3 position, Vector3 forward, Vector3 aim, float wheelbase, float maxSteerDegrees) {
    Vector3 heading = Flat(forward).Normalized();
    Vector3 right{heading.z, 0, -heading.x};
    Vector3 to = Flat(aim) - Flat(position);
    float distance = to.Length();
    if (distance < 1e-3f) return 0;
    float alpha = std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, heading));
    // Pure pursuit: this angle puts the vehicle on an arc through the aim point. With wheelbase
    // 2.4, distance 5 and the aim 30 degrees to the right, it is about 25.6 degrees, or 0.73 of a
    // 35 degree lock.
    float angle = std::atan(2 * wheelbase * std::sin(alpha) / distance);
    return std::clamp(angle * 180 / std::numbers::pi_v<float> / maxSteerDegrees, -1.f, 1.f);
}

}  // namespace furrow
