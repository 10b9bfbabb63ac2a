/*
 * Pins down the random source: the exact start of its sequence, its repeatability from a seed, and
 * the limits of plain and ranged draws. Each draw advances the object's own state, so two objects
 * with one seed stay in step only while they draw equally often.
 */
#include "gameplay/level/RandomObject.h"

#include <climits>

#include <gtest/gtest.h>

TEST(RandomObject, FollowsTheLinearCongruentialSequence) {
    auto random = RandomObject::create();
    random->randSeed(0);
    EXPECT_EQ(random->rand(), 38);
    EXPECT_EQ(random->rand(), 7719);
}

TEST(RandomObject, StartsAtStateZeroAndOneSeedRepeatsItsSequence) {
    auto fresh = RandomObject::create();
    EXPECT_EQ(fresh->rand(), 38);

    RandomObject a;
    RandomObject b;
    a.randSeed(-12345);  // the seed's bits taken as unsigned
    b.randSeed(-12345);
    for (int i = 0; i < 100; ++i) {
        int value = a.rand();
        EXPECT_EQ(value, b.rand());
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
}

TEST(RandomObject, RangeIsClosedWhicheverOrderTheBoundsCome) {
    struct Case {
        int a, b;
    };
    // The cases cover reversed bounds, a single value, a range across zero, and the full int
    // range, whose width does not fit in an int.
    for (Case c : {Case{5, 3}, Case{3, 5}, Case{7, 7}, Case{-2, 2}, Case{INT_MIN, INT_MAX}}) {
        RandomObject random;
        random.randSeed(99);
        int lo = std::min(c.a, c.b);
        int hi = std::max(c.a, c.b);
        for (int i = 0; i < 200; ++i) {
            int value = random.rand(c.a, c.b);
            EXPECT_GE(value, lo) << c.a << ".." << c.b;
            EXPECT_LE(value, hi) << c.a << ".." << c.b;
        }
    }
    // Both bounds are reached.
    RandomObject random;
    // Slot 0 stands for value 3 and slot 2 for value 5.
    bool seen[3] = {};
    for (int i = 0; i < 100; ++i)
        seen[random.rand(5, 3) - 3] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}
