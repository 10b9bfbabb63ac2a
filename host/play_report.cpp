/*
 * Turns the facts of a level run into single lines of text and reads the player's totals from the
 * user data. The formatters depend on their arguments alone and write through fixed buffers, so an
 * overlong line is cut rather than overrun. Only currentProgress looks at shared state.
 */
#include "play_report.h"

#include <cstdio>

#include "player/UserManager.h"

namespace orv::host {

// An unlisted type keeps its number, so 7 gives "type 7" and the shot line still tells which ball
// it was.
std::string PlayReport::ballName(int type) {
    switch (type) {
        case 1:
            return "blue";
        case 2:
            return "purple";
        case 3:
            return "sky blue";
        case 4:
            return "yellow";
        case 5:
            return "green";
        case 6:
            return "red";
        case 200:
            return "bomb";
        case 201:
            return "fire ball";
        case 202:
            return "lightning";
        default:
            return "type " + std::to_string(type);
    }
}

std::string PlayReport::levelLine(int level, int shots, int rows, int star1, int star2, int star3) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "level %d: %d shots, %d rows, stars at %d %d %d", level, shots, rows,
                  star1, star2, star3);
    return buf;
}

std::string PlayReport::shotLine(const ShotRecord& shot) {
    char buf[256];
    // The string from ballName is a temporary that lives until this call ends, so its c_str()
    // stays valid while it is formatted.
    std::snprintf(
        buf, sizeof buf,
        "shot %d: %s ball, angle %.1f, lands at %d,%d, burst %d, fallen %d, score %d, shots left %d",
        shot.number, ballName(shot.ballType).c_str(), static_cast<double>(shot.angle), shot.landing.row,
        shot.landing.col, shot.burst, shot.fallen, shot.score, shot.shotsLeft);
    return buf;
}

std::string PlayReport::resultLine(const LevelResult& result) {
    char buf[160];
    if (result.won) {
        // One star prints as "1 star", while 0, 2 and 3 take the plural. Stars and shots left
        // appear only for a win.
        std::snprintf(buf, sizeof buf, "result: level %d won with %d star%s, score %d, %d shots left",
                      result.level, result.stars, result.stars == 1 ? "" : "s", result.score,
                      result.shotsLeft);
    } else {
        std::snprintf(buf, sizeof buf, "result: level %d lost, score %d", result.level, result.score);
    }
    return buf;
}

std::string PlayReport::progressLine(const Progress& progress, bool atStart) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "progress%s: top level %d, stars %d, coins %d", atStart ? " at start" : "",
                  progress.topLevel, progress.stars, progress.coins);
    return buf;
}

Progress PlayReport::currentProgress() {
    Progress progress;
    const UserManager* user = UserManager::getInstance();
    // Without a user manager or user record the result is all zeros, which reads the same as a
    // player with no progress.
    if (!user || !user->userRef) return progress;
    progress.topLevel = user->userRef->topLevelId;
    // Adds up the values of the level map: 3 stars on each of two levels give 6.
    for (const auto& [level, stars] : user->userRef->stars)
        progress.stars += stars;
    progress.coins = user->getGolds();
    return progress;
}

}  // namespace orv::host
