/*
 * Checks the engine's random generator: sequences that follow the seed, integer and real draws
 * that stay inside their ranges, and a shared generator seeded either by hand or from the steady
 * clock. The first three tests draw from local Random objects. The last two work on the state
 * behind engine::random(), so they set or clear its seed before they draw.
 */
#include "engine/services/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "testing/clock_control.h"

namespace {

using engine::Random;

TEST(RandomTest, SequencesFollowTheSeed) {
    // The 32-bit Mersenne twister's own reference outputs.
    Random standard(5489u);
    EXPECT_EQ(standard.next(), 3499211612u);
    EXPECT_EQ(standard.next(), 581869302u);
    Random one(1u);
    EXPECT_EQ(one.next(), 1791095845u);
    EXPECT_EQ(one.next(), 4282876139u);

    Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 50; ++i) {
        fromA.push_back(a.uniformInt(0, 1000));
        fromB.push_back(b.uniformInt(0, 1000));
        fromC.push_back(c.uniformInt(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again after 50 draws must restart the sequence, not carry on from the current state.
    a.seed(42);
    EXPECT_EQ(a.uniformInt(0, 1000), fromA[0]);
}

TEST(RandomTest, UniformIntIsInclusiveAndCoversTheRange) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.uniformInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    // The range -3 to 3 holds seven values, both ends included.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.uniformInt(5, 5), 5);
    EXPECT_EQ(r.uniformInt(9, 2), 9);  // lo > hi answers lo
    for (int i = 0; i < 100; ++i) {
        const int v = r.uniformInt(INT32_MIN, INT32_MAX);  // the whole range, without overflow
        (void)v;
        const int w = r.uniformInt(INT32_MAX - 1, INT32_MAX);
        ASSERT_GE(w, INT32_MAX - 1);
    }
}

TEST(RandomTest, UniformRealIsHalfOpenAndCoinIsFair) {
    Random r(11);
    double lowest = 1.0, highest = 0.0;
    int heads = 0;
    for (int i = 0; i < 4000; ++i) {
        const double v = r.uniformReal();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const double w = r.uniformReal(-2.0, -1.5);
        ASSERT_GE(w, -2.0);
        ASSERT_LT(w, -1.5);
        heads += r.coin() ? 1 : 0;
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    // For 4000 fair flips the standard deviation is about 32, so 200 allows more than six of them.
    EXPECT_NEAR(heads, 2000, 200);
    EXPECT_EQ(r.uniformReal(3.0, 3.0), 3.0);
}

TEST(RandomTest, SeedRandomSeedsTheSharedGeneratorAndRand) {
    engine::seedRandom(1234);
    // Taken before the srand below, so it shows what seedRandom alone did to rand.
    const int first = std::rand();
    const uint32_t shared = engine::random().next();
    std::srand(1234);
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(shared, Random(1234).next());
}

TEST(RandomTest, WithoutASeedTheSharedGeneratorSeedsFromTheSteadyClock) {
    engine::test::ClockControl time;
    time.advance(3.25);
    engine::unseedRandom();
    const uint32_t expected = Random(static_cast<uint32_t>(time.clock().steadyNanos())).next();
    EXPECT_EQ(engine::random().next(), expected);
    time.advance(1.0);  // seeded once: later clock moves change nothing
    Random again(static_cast<uint32_t>(3250000000ll));
    // The shared generator has already given its first output, so this one skips its own to stay
    // in step.
    again.next();
    EXPECT_EQ(engine::random().next(), again.next());
    engine::seedRandom(1);
}

}  // namespace
