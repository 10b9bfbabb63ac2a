// Random play of the play layer under invariants: a board built from bytes (every bubble kind,
// cover and cell property a level file can hold, up to 100 x 11), written by the level writer,
// read by the level loader and started by the HUD as a level; then shots made with the finger on the
// view (press, moves, release), props, swaps and continues, each turn run to rest. After every turn
// the checks of `checkTurn` must hold; the first that fails ends the board with its reason.
//
// The seeded soak (RandomPlayTest.cpp) and the fuzz target (fuzz/random_play) share it:
//
//   randomplay::Stats stats;
//   const std::vector<uint8_t> input = randomplay::randomInput(seed);
//   const std::string failure = randomplay::play(input.data(), input.size(), stats);
//   if (!failure.empty()) ...   // "shot 4 (angle 251.2): the turn did not rest within 2400 frames"
//
// Every board plays on a fresh engine harness, clock, random seeds and singletons, so the bytes alone
// replay it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace randomplay {

// A turn that takes longer than this (40 s of frames) hangs: no legal turn needs it.
inline constexpr int kTurnFrames = 60 * 40;
// The level-end animations (banners, the firework of the shots left, the fall of the board).
inline constexpr int kLevelEndFrames = 60 * 90;

struct Stats {
    long boards = 0;
    long shots = 0;    // shots fired
    long actions = 0;  // props, swaps and continues
    long wins = 0;
    long losses = 0;  // out of shots and given up
    long frames = 0;
    long unplayable = 0;  // boards the HUD could not start (no ball to load)
};

// The bytes of a random board and its shots for a seed; an even `rows` from 64 to 100 fixes the
// board's height, any other value lets the seed choose.
std::vector<uint8_t> randomInput(uint64_t seed, int rows = 0);

// Plays the board and the shots the bytes describe; "" when every check held, else the first
// failure. `checkLeaks`: the harness also checks that no counted object outlives the board (a
// GoogleTest expectation, so only inside a test). `frameBudget` > 0: no step starts once the board
// has run that many frames (a fuzz input stays short; a turn under way still runs to its end).
std::string play(const uint8_t* data, size_t size, Stats& stats, bool checkLeaks = false,
                 long frameBudget = 0);

}  // namespace randomplay
