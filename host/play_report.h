// The lines a play run prints about the level: its set-up, each shot, the result and the progress
// the player keeps. Plain text, one fact per line, so a script (and the host tests) can read them:
//
//   level 2: 12 shots, 3 rows, stars at 800 2000 3500
//   shot 1: red ball, angle 262.5, lands at 3,7, burst 16, fallen 0, score 320, shots left 11
//   result: level 2 won with 3 stars, score 4200, 10 shots left
//   progress: top level 3, stars 6, coins 100
//
// The progress line is printed twice: "progress at start:" once the cover shows what the player
// data of an earlier run kept, and "progress:" when the run is back on the menu.
#pragma once

#include <string>

#include "gameplay/board/IntCoord.h"

namespace orv::host {

struct ShotRecord {
    int number = 0;
    int ballType = 0;
    float angle = 0;
    IntCoord landing = IntCoord::NPOS;
    int burst = 0;
    int fallen = 0;
    int score = 0;
    int shotsLeft = 0;
};

struct LevelResult {
    int level = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    int shotsLeft = 0;
    int shots = 0;  // shots the player made
};

struct Progress {
    int topLevel = 0;
    int stars = 0;  // the best stars of every level, summed
    int coins = 0;
};

class PlayReport {
public:
    static std::string levelLine(int level, int shots, int rows, int star1, int star2, int star3);
    static std::string shotLine(const ShotRecord& shot);
    static std::string resultLine(const LevelResult& result);
    // "progress: ..." or, with `atStart`, "progress at start: ...".
    static std::string progressLine(const Progress& progress, bool atStart);
    // The progress the player data holds now.
    static Progress currentProgress();
    // "blue", "red", ..., "bomb", "fire ball", or "type N".
    static std::string ballName(int type);
};

}  // namespace orv::host
