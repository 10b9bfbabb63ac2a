#include "engine/core/actions/curves.h"

#include <gtest/gtest.h>

namespace engine::act::curve {
namespace {

TEST(Curves, BezierHitsEndsAndWeighsControls) {
    EXPECT_DOUBLE_EQ(bezier(0, 10, 20, 30, 0), 0);
    EXPECT_DOUBLE_EQ(bezier(0, 10, 20, 30, 1), 30);
    // Evenly spaced controls make the curve linear in t.
    EXPECT_DOUBLE_EQ(bezier(0, 10, 20, 30, 0.25), 7.5);
    // 3 t (1-t)^2 b + 3 t^2 (1-t) c at t = 0.5 with a = d = 0: 0.375 (b + c).
    EXPECT_DOUBLE_EQ(bezier(0, 100, -20, 0, 0.5), 30);
}

TEST(Curves, CardinalPassesThroughItsPoints) {
    for (double tension : {0.0, 0.5, 1.0}) {
        EXPECT_DOUBLE_EQ(cardinal(3, 5, 11, 4, tension, 0), 5);
        EXPECT_DOUBLE_EQ(cardinal(3, 5, 11, 4, tension, 1), 11);
    }
}

TEST(Curves, CardinalTensionShapesTheSegment) {
    // Catmull-Rom (tension 0) on evenly spaced points is a straight line.
    EXPECT_DOUBLE_EQ(cardinal(0, 10, 20, 30, 0, 0.5), 15);
    // Tension 1 has zero tangents: a smoothstep between p1 and p2, whatever the neighbours.
    EXPECT_DOUBLE_EQ(cardinal(-100, 0, 10, 500, 1, 0.25), 10 * (3 * 0.0625 - 2 * 0.015625));
    // Catmull-Rom midpoint: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    EXPECT_DOUBLE_EQ(cardinal(0, 0, 10, 0, 0, 0.5), 90.0 / 16);
}

TEST(Curves, SplineSegmentsGetEqualTime) {
    struct Row {
        size_t count;
        double t;
        size_t segment;
        double local;
    };
    const Row rows[] = {
        {0, 0.5, 0, 0},   {1, 0.5, 0, 0},    {2, 0.0, 0, 0},     {2, 0.5, 0, 0.5},
        {2, 1.0, 0, 1.0}, {3, 0.25, 0, 0.5}, {3, 0.5, 1, 0.0},   {3, 0.75, 1, 0.5},
        {3, 1.0, 1, 1.0}, {5, 0.6, 2, 0.4},  {3, -0.1, 0, -0.2}, {3, 1.1, 1, 1.2},
    };
    for (const Row& row : rows) {
        const SplineSpot spot = splineSpot(row.count, row.t);
        EXPECT_EQ(spot.segment, row.segment) << row.count << " points at " << row.t;
        EXPECT_NEAR(spot.local, row.local, 1e-12) << row.count << " points at " << row.t;
    }
}

TEST(Curves, OuterNeighboursAreClampedToTheEnds) {
    EXPECT_EQ(clampedIndex(-1, 4), 0u);
    EXPECT_EQ(clampedIndex(2, 4), 2u);
    EXPECT_EQ(clampedIndex(4, 4), 3u);
    EXPECT_EQ(clampedIndex(5, 4), 3u);
    EXPECT_EQ(clampedIndex(3, 0), 0u);
}

}  // namespace
}  // namespace engine::act::curve
