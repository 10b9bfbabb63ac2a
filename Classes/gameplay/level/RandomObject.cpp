/*
 * Steps a 32-bit linear congruential generator and hands out 15 bits of its state, so the same
 * seed and the same order of calls repeat the same numbers.
 */
#include "gameplay/level/RandomObject.h"

#include <algorithm>

std::shared_ptr<RandomObject> RandomObject::create() {
    return std::make_shared<RandomObject>();
}

uint32_t RandomObject::next() {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFF;
}

int RandomObject::rand() {
    return static_cast<int>(next());
}

int RandomObject::rand(int a, int b) {
    int64_t lo = std::min(a, b);
    int64_t hi = std::max(a, b);
    // In 64 bits, so the full int range has no overflow.
    int64_t span = hi - lo + 1;
    // For rand(5, 1) the span is 5; a draw of 32767 gives 1 + 2 = 3.
    return static_cast<int>(lo + static_cast<int64_t>(next()) % span);
}
