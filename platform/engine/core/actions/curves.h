// The curve math of the path actions, per coordinate: cubic Bezier segments and cardinal splines.
#pragma once

#include <cstddef>

namespace engine::act::curve {

// A cubic Bezier coordinate at t: start a, control points b and c, end d.
double bezier(double a, double b, double c, double d, double t);

// A cardinal spline coordinate at local time t of the segment p1 -> p2, with p0 and p3 its outer
// neighbours. Tension 0 is the Catmull-Rom curve; tension 1 gives straight segments.
double cardinal(double p0, double p1, double p2, double p3, double tension, double t);

// Where progress t falls on a spline through `count` points whose segments take equal time: the
// segment's first point and the local time in it. Progress outside [0, 1] extends the first or
// last segment (local time below 0 or above 1). A single point gives segment 0 at local time 0.
struct SplineSpot {
    size_t segment = 0;
    double local = 0;
};
SplineSpot splineSpot(size_t count, double t);

// The index of control point i of a spline of `count` points, clamped to the ends, so the first
// and last segments repeat their end points as outer neighbours.
size_t clampedIndex(long i, size_t count);

}  // namespace engine::act::curve
