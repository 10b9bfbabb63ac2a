#include <gtest/gtest.h>

#include "gameplay/bubble/Circle.h"

namespace {

struct CircleCase {
    engine::Vec2 a;
    float ra;
    engine::Vec2 b;
    float rb;
    bool intersects;
};

class CircleIntersection : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleIntersection, BothBoundsAreStrict) {
    const CircleCase& p = GetParam();
    EXPECT_EQ(Circle(p.a, p.ra).intersectsCircle(Circle(p.b, p.rb)), p.intersects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleIntersection,
    ::testing::Values(
        // Two board cells: touching at 62 apart is no hit, 61.9 is.
        CircleCase{{0, 0}, 31, {62, 0}, 31, false}, CircleCase{{0, 0}, 31, {61.9f, 0}, 31, true},
        CircleCase{{10, 20}, 31, {10, 20}, 31, false},  // same centre, same radius
        CircleCase{{0, 0}, 31, {30, 40}, 31, true},     // 50 apart, diagonal
        // Only this circle lying inside the other is excluded: the other lying inside this one counts.
        CircleCase{{0, 0}, 5, {3, 0}, 31, false}, CircleCase{{0, 0}, 31, {3, 0}, 5, true},
        CircleCase{{0, 0}, 5, {27, 0}, 31, true}));

TEST(CircleValue, KeepsCentreAndRadius) {
    const Circle c({3.5f, -2}, 31);
    EXPECT_EQ(c.centre(), engine::Vec2(3.5f, -2));
    EXPECT_FLOAT_EQ(c.radius(), 31);
}

}  // namespace
