// BallProperty: the bubble type ids stored in byte 0 of a cell's tile data, used by the shooter too.
#pragma once

enum class BallProperty : int {
    None = 0,
    Blue = 1,
    Purple = 2,
    SkyBlue = 3,
    Yellow = 4,
    Green = 5,
    Red = 6,
    Grey = 7,
    Rock = 9,
    BlackHole = 12,
    Cloud = 13,
    Lava = 14,
    SingleColor = 15,
    Rainbow = 16,
    // Level files only: one random colour shared by every cell of the same id (17 to 21).
    RandomGroupFirst = 17,
    RandomGroupLast = 21,
    // Slime bombs; the id less 25 is the spread radius (1 to 5).
    SlimeBombFirst = 26,
    SlimeBombLast = 30,
    // Level files only: a random colour drawn for each cell.
    RandomColor = 31,
    InkpotRandom = 32,
    // Ink pots of the colour id less 32 (1 to 6).
    InkpotFirst = 33,
    InkpotLast = 38,
    // Resolved at level start to AddStepPlus or AddStepMinus.
    AddStepRandom = 39,
    AddStepPlus = 40,
    AddStepMinus = 41,
    Bomb = 200,
    FireBall = 201,
    Lighting = 202,
};

constexpr int toInt(BallProperty type) {
    return static_cast<int>(type);
}

// The six ordinary colours are the ids 1 to 6.
constexpr int kFirstColor = 1;
constexpr int kLastColor = 6;
constexpr bool isColor(int type) {
    return type >= kFirstColor && type <= kLastColor;
}
