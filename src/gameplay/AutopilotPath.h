#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace furrow {

// The ground a field's patches cover, in world metres (x across the rows,
// z along them).
struct FieldArea {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// A driving line over a field: lanes one working width apart along z,
// taken in an order that leaves at least two lanes between neighbours in
// time, so each headland turn is wider than the tractor's tightest circle.
// The first lane is the one nearest `from`, entered from the nearer end.
// The outer lanes overhang the field a little so steering error never
// leaves an edge patch untouched.
std::vector<Vector3> FieldRows(const FieldArea& area, float workWidth, Vector3 from);

// Follows a line of ground points by pure pursuit: the vehicle aims at a
// point `lookAhead` metres further along the line than where it stands.
class PathPursuit {
public:
    PathPursuit() = default;
    PathPursuit(std::vector<Vector3> points, float lookAhead);

    // The point to aim at from `position`; advances past segments the
    // vehicle has left behind.
    Vector3 Aim(Vector3 position);
    // The vehicle is within reach of the last point.
    bool Done(Vector3 position) const;
    bool Empty() const { return points_.empty(); }
    size_t Segment() const { return segment_; }

private:
    std::vector<Vector3> points_;
    float lookAhead_ = 4;
    size_t segment_ = 0;
};

// Steering from -1 to 1 (right positive) that puts a vehicle with this
// heading and wheelbase on the circle through `aim`.
float PursuitSteer(Vector3 position, Vector3 forward, Vector3 aim, float wheelbase, float maxSteerDegrees);

}  // namespace furrow
