// Seedable random numbers: a 32-bit Mersenne twister.
// engine::random() is the shared generator; it is seeded from the steady clock unless a seed is
// configured (tests and the host seed it for deterministic runs).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // Inclusive range; lo > hi answers lo.
    int uniformInt(int lo, int hi);
    // [lo, hi); hi <= lo answers lo. Always takes two draws (53 bits).
    double uniformReal(double lo = 0.0, double hi = 1.0);
    bool coin() { return (next() & 1u) != 0; }

private:
    std::mt19937 engine_;
};

// The shared generator. Unless seedRandom() configured a seed, its first use seeds it from
// engine::clock().steadyNanos().
Random& random();
// Seeds the shared generator and the C library's rand() together.
void seedRandom(uint32_t seed);
// Forgets the configured seed: the next random() seeds from the clock again (a context's teardown).
void unseedRandom();

}  // namespace engine
