/*
 * Evaluates path curves one coordinate at a time, without any state. For a spline, splineSpot()
 * turns overall progress into a segment and a local time, clampedIndex() picks the neighbouring
 * points, and cardinal() blends the four values.
 */
#include "engine/core/actions/curves.h"

#include <cmath>

namespace engine::act::curve {

double bezier(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

double cardinal(double p0, double p1, double p2, double p3, double tension, double t) {
    // Hermite segment with tangents s * (p2 - p0) and s * (p3 - p1).
    const double s = (1 - tension) / 2;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double b0 = s * (-t3 + 2 * t2 - t);
    const double b1 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const double b2 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const double b3 = s * (t3 - t2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

SplineSpot splineSpot(size_t count, double t) {
    if (count < 2) return {};
    const size_t segments = count - 1;
    const double scaled = t * static_cast<double>(segments);
    // Written as a negation so that NaN also leaves here, before the cast to an unsigned index.
    // With 5 points, t = 0.6 scales to 2.4 and gives segment 2 at 0.4, while t = 1 gives segment 3
    // at 1.
    if (!(scaled > 0)) return {0, scaled};
    if (scaled >= static_cast<double>(segments))
        return {segments - 1, scaled - static_cast<double>(segments - 1)};
    const auto segment = static_cast<size_t>(std::floor(scaled));
    return {segment, scaled - static_cast<double>(segment)};
}

size_t clampedIndex(long i, size_t count) {
    if (i < 0 || count == 0) return 0;
    if (static_cast<size_t>(i) >= count) return count - 1;
    return static_cast<size_t>(i);
}

}  // namespace engine::act::curve
