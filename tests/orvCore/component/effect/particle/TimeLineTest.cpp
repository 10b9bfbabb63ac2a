// Timelines: values at percent positions, the constant curve, extension past the last point, the
// cached segment, and the safe answers for timelines the editor never writes.
#include <gtest/gtest.h>

#include <vector>

#include "orvCore/component/effect/particle/ExtendParticleData.h"

namespace {

using cc::ExtendParticleData;
using Points = std::vector<ExtendParticleData::TimeLinePropertyData>;

float valueAt(const Points& points, float time, float total) {
    ExtendParticleData::TimeLine line;
    line.points = points;
    ExtendParticleData::TimeLineChecker checker{-1, &line};
    return checker.getTimeLineValue(time, total);
}

TEST(TimeLineTest, ValuesAtPercentPositions) {
    const Points peak{{0, 0}, {50, 100}, {100, 0}};
    struct Case {
        Points points;
        float time, total, expected;
    };
    const Case cases[] = {
        {{{0, 5}, {100, 5}}, 123, 1, 5},  // two equal values: constant
        {peak, 1, 2, 100},                // half of the total
        {peak, 0.5f, 2, 50},              // a quarter
        {peak, 25, 50, 100},              // exactly on a point: the segment that ends at the next one
        {peak, 1.5f, 2, 50},
        {{{0, 0}, {100, 10}}, 4, 2, 20},  // 200 %: the last segment goes on
        {{{0, 2}, {30, 8}, {60, 8}, {100, 0}}, 0.45f, 1, 8},
        {{{20, 4}, {100, 8}}, 0.1f, 1, 4},  // before the first point: its value
        {{{50, 7}}, 0.9f, 1, 7},            // a single point
        {{}, 0.5f, 1, 0},                   // no points
        {peak, 1, 0, 0},                    // a total of 0 samples at 0 %
        {{{0, 0}, {100, 10}}, -1, -2, 0},   // and so does a negative one
        {{{0, 3}, {100, 10}}, 4, -2, 3},
        {{{0, 1}, {50, 3}, {50, 9}, {100, 11}}, 0.75f, 1, 10},
        {{{0, 0}, {100, 5}, {100, 9}}, 2, 1, 9},  // a segment of no length: its right value
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(valueAt(c.points, c.time, c.total), c.expected) << c.time << " of " << c.total;
    }
}

TEST(TimeLineTest, WithoutATimelineTheValueIsZero) {
    ExtendParticleData::TimeLineChecker none;
    EXPECT_FLOAT_EQ(none.getTimeLineValue(0.5f, 1), 0);
    ExtendParticleData record;
    EXPECT_EQ(record.getTimeLineByType(ExtendParticleData::TL_LIFE), nullptr);
}

TEST(TimeLineTest, TheCheckerKeepsItsSegmentWhileTimeStaysInIt) {
    ExtendParticleData::TimeLine line;
    line.points = {{0, 0}, {50, 100}, {100, 0}};
    ExtendParticleData::TimeLineChecker checker{-1, &line};
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0.2f, 1), 40);
    EXPECT_EQ(checker.lastIndex, 1);
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0.4f, 1), 80);
    EXPECT_EQ(checker.lastIndex, 1);
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0.75f, 1), 50);
    EXPECT_EQ(checker.lastIndex, 2);
    // Going back searches again; so does time 0, whatever the cache holds.
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0.1f, 1), 20);
    checker.lastIndex = 2;
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0, 1), 0);
    EXPECT_EQ(checker.lastIndex, 1);
    // A stale index beyond the points is searched over.
    checker.lastIndex = 9;
    EXPECT_FLOAT_EQ(checker.getTimeLineValue(0.5f, 1), 100);
}

}  // namespace
