// The play layer under random play: boards of every kind, shots by the finger, props, swaps and
// continues, with the checks of every turn (RandomPlay.h). Quick by default; a long soak by hand:
//
//   ORV_SOAK_SEED=1000 ORV_SOAK_BOARDS=5000 gameplay_tests --gtest_filter='RandomPlay.*'
//
// A failure names the seed of its board: ORV_SOAK_SEED=<seed> ORV_SOAK_BOARDS=1 replays it, and
// ORV_SOAK_TRACE=1 then prints the board before every shot. A long run reports every 1000 boards.
// ORV_SOAK_FILE=<input> plays an input of the fuzz target fuzz_random_play instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "RandomPlay.h"

namespace {

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

TEST(RandomPlay, EveryTurnComesToRestAndKeepsTheBoardWhole) {
    const uint64_t first = fromEnvironment("ORV_SOAK_SEED", 1);
    const uint64_t boards = fromEnvironment("ORV_SOAK_BOARDS", 12);
    randomplay::Stats stats;
    const auto report = [&stats] {
        std::printf(
            "random play: %ld boards (%ld not playable), %ld shots, %ld props, swaps and continues, "
            "%ld won, %ld lost, %ld frames\n",
            stats.boards, stats.unplayable, stats.shots, stats.actions, stats.wins, stats.losses,
            stats.frames);
        std::fflush(stdout);
    };
    // An input of the fuzz target (a crash or a slow unit) plays as it is.
    if (const char* file = std::getenv("ORV_SOAK_FILE"); file && *file) {
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(randomplay::play(input.data(), input.size(), stats, true), "") << file;
        report();
        return;
    }
    int failures = 0;
    for (uint64_t seed = first; seed < first + boards; ++seed) {
        if (seed > first && (seed - first) % 1000 == 0) report();
        const std::vector<uint8_t> input = randomplay::randomInput(seed);
        const std::string failure = randomplay::play(input.data(), input.size(), stats, true);
        if (failure.empty()) continue;
        ADD_FAILURE() << "random play, seed " << seed << " (ORV_SOAK_SEED=" << seed
                      << " ORV_SOAK_BOARDS=1 replays it): " << failure;
        if (++failures >= 5) break;
    }
    report();
}

}  // namespace
