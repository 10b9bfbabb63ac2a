/*
 * Turns time into a percentage, finds the segment around it by binary search and interpolates
 * between its two points. The checker keeps the segment's index between calls and tests it before
 * reuse, so a jump in time costs a new search, not a wrong value. The search needs points
 * ascending by percent.
 */
#include "orvCore/component/effect/particle/ExtendParticleData.h"

#include <algorithm>
#include <cmath>

namespace cc {
namespace {

using Points = std::vector<ExtendParticleData::TimeLinePropertyData>;

// The index of the first point above p, or the last index when none is.
int findSegment(const Points& points, float p) {
    const auto above = std::upper_bound(points.begin(), points.end(), p,
                                        [](float value, const auto& point) { return value < point.percent; });
    if (above == points.end()) return static_cast<int>(points.size()) - 1;
    return static_cast<int>(above - points.begin());
}

}  // namespace

const ExtendParticleData::TimeLine* ExtendParticleData::getTimeLineByType(int type) const {
    const auto it = timeLines.find(type);
    return it == timeLines.end() ? nullptr : &it->second;
}

float ExtendParticleData::TimeLineChecker::getTimeLineValue(float time, float total) {
    if (!timeLine) return 0;
    const Points& points = timeLine->points;
    const int count = static_cast<int>(points.size());
    if (count == 0) return 0;
    if (count == 1) return points[0].value;
    if (count == 2 && points[0].value == points[1].value) return points[0].value;

    // A total of 0 or less has no percentage: it samples at 0 %.
    float p = total > 0 ? time * 100 / total : 0;
    if (!std::isfinite(p)) p = 0;

    // The range is half-open like findSegment's: p equal to the upper point belongs to the next
    // segment.
    const bool cached = lastIndex >= 1 && lastIndex < count && time != 0 &&
                        points[lastIndex - 1].percent <= p && p < points[lastIndex].percent;
    if (!cached) lastIndex = findSegment(points, p);

    const int k = lastIndex;
    if (k == 0) return points[0].value;  // before the first point
    const auto& a = points[k - 1];
    const auto& b = points[k];
    const float span = b.percent - a.percent;
    // With (0, 1), (100, 5), (100, 9) at 100 %, k is 2 and the span 0; the later point wins
    // without a division by zero.
    if (span == 0) return b.value;
    // From (0, 10) to (50, 20), 25 % gives 15 and 60 % runs on to 22.
    return a.value + (b.value - a.value) * (p - a.percent) / span;
}

}  // namespace cc
