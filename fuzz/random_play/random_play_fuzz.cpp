// Fuzzes the play layer: any bytes as a board, its shots, props, swaps and continues, played turn by
// turn with the checks of every turn (tests/gameplay/layer/RandomPlay.h). A failed check aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/gameplay/layer/RandomPlay.h"

namespace {

// Frames a board may run before its walk ends: each input stays within a few seconds, also on a
// tall board under the sanitizers. A turn that hangs still runs to its own bound (and fails).
constexpr long kFrameBudget = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    randomplay::Stats stats;
    const std::string failure = randomplay::play(data, size, stats, false, kFrameBudget);
    if (!failure.empty()) {
        std::fprintf(stderr, "random play: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
