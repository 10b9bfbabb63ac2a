#include "engine/services/random.h"

#include <cstdlib>
#include <memory>

#include "engine/services/clock.h"

namespace engine {

int Random::uniformInt(int lo, int hi) {
    if (lo >= hi) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    if (span > 0xffffffffull) return static_cast<int>(static_cast<int64_t>(lo) + next());
    // Rejection keeps every value equally likely and the sequence the same on every platform
    // (the standard distributions are not specified bit for bit).
    const uint64_t limit = (0x100000000ull / span) * span;
    uint64_t draw = next();
    while (draw >= limit)
        draw = next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

double Random::uniformReal(double lo, double hi) {
    // 53 random bits in [0, 1).
    const uint64_t a = next() >> 5;
    const uint64_t b = next() >> 6;
    const double unit = (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) / 9007199254740992.0;
    if (!(hi > lo)) return lo;
    const double value = lo + unit * (hi - lo);
    return value < hi ? value : lo;  // rounding may touch hi; the range stays half-open
}

namespace {

struct SharedRandom {
    Random generator;
    bool seeded = false;
};

SharedRandom& shared() {
    static SharedRandom s;
    return s;
}

}  // namespace

Random& random() {
    SharedRandom& s = shared();
    if (!s.seeded) {
        // Unless a seed was configured, the first use seeds from the steady clock, which a manual clock
        // makes deterministic.
        s.generator.seed(static_cast<uint32_t>(clock().steadyNanos()));
        s.seeded = true;
    }
    return s.generator;
}

void seedRandom(uint32_t seed) {
    SharedRandom& s = shared();
    s.generator.seed(seed);
    s.seeded = true;
    std::srand(seed);
}

void unseedRandom() {
    shared().seeded = false;
}

}  // namespace engine
