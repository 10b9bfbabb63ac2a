// LevelInfo: the statistics record of one attempt at a level, sent to the statistics server when the
// attempt ends (DcUtil). All numbers are 32-bit signed.
#pragma once

#include <cstdint>
#include <string>

struct LevelInfo {
    int levelId = 0;  // the level number; daily-challenge levels add 100000
    int result = 0;   // 0 failed, 1 won, 2 left from the pause menu
    std::string subVersion;

    // Cleared at the start; the upload adds 1 to the counter of the result.
    int failTimes = 0;
    int winTimes = 0;
    int exitTimes = 0;

    int goldenMark = 0;  // 1 when won at the first try
    int stars = 0;       // of a win, 0 to 3
    int startTime = 0;   // play seconds at the start of the attempt
    int endTime = 0;     // play seconds at its end

    // Revivals. The HUD raises the video and coin counters; nothing raises the other four.
    int revivalVideo = 0;
    int revivalCoin = 0;
    int revivalIap = 0;
    int revivalDiscount = 0;
    int revivalProps = 0;
    int revivalSecondPrompt = 0;

    // In-level props: fired bomb, fired fire ball, three-ball mode, free bomb, free fire ball (the HUD).
    int props[5] = {};
    int propsLimited[5] = {};  // never raised
    // Pre-level props: five extra shots, lightning (the play layer); the third is never raised.
    int standbyProps[3] = {};
    int standbyPropsLimited[3] = {};  // never raised

    int movesWithoutRevival = -1;  // shots left at a first-try win without any revival
    int targetValue = -1;          // never changed
    int streak = 0;                // never changed
    int8_t firstMove = 0;          // never set

    // The sum of the six revival counters.
    int revivals() const;
    // The record as the statistics server takes it: a JSON array of one object with 52 integer members.
    std::string convertToLevelInfoString() const;
};
