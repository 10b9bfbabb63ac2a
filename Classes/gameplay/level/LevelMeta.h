// LevelMeta: one parsed level record; the board model builds the playing board from it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gameplay/level/TileData.h"

struct LevelMeta {
    static constexpr int kMaxRows = 100;
    static constexpr int kColumns = 11;
    static constexpr size_t kTileBytes = 13;
    static constexpr int kColors = 6;

    uint32_t format = 0;
    int shots = 0;
    uint32_t starScore1 = 0;  // score for one star
    uint32_t starScore2 = 0;
    uint32_t starScore3 = 0;
    // Bubble types the shooter loads first, in order; zero entries are dropped by the board model.
    std::vector<uint32_t> presetBalls;
    // One flag per colour 1 to 6; when any is set, the flagged colours are the pool of random bubbles.
    std::array<uint16_t, kColors> colorFlags{};
    int rows = 0;  // grid rows in use, at most kMaxRows
    int difficulty = 0;
    int difficultyStars = 0;
    bool twoColor = false;  // random bubbles also get a random second colour
    uint64_t extraValue = 0;
    // [row][column]; cells beyond rows or beyond the record's columns stay empty.
    std::array<std::array<TileData, kColumns>, kMaxRows> cells;
};
