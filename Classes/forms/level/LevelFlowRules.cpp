/*
 * Answers the level flow's numeric questions from the arguments alone, with no stored state, so
 * the functions can run in any order. The one chain is leagueGain, whose result goes into
 * leagueCountAfter. Intermediate sums and remainders use long long, and unknown kinds or occasions
 * fall to a neutral result instead of failing.
 */
#include "forms/level/LevelFlowRules.h"

#include <algorithm>
#include <climits>

#include "gameplay/bubble/BubbleUtils.h"

namespace orv::levelflow {

namespace {

// Clamps before narrowing, so a sum above INT_MAX comes out as INT_MAX instead of turning
// negative.
int saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

int challengeSetLevel(int chosen, int count) {
    if (count <= 0) return chosen;
    const long long zeroBased = static_cast<long long>(chosen) - 1;
    // The remainder keeps the sign of its left side, so a chosen number below 1 needs the lift on
    // the next line. With count 10, chosen 11 gives 0 and returns 1; chosen 0 gives -1, is lifted
    // to 9 and returns 10.
    long long wrapped = zeroBased % count;
    if (wrapped < 0) wrapped += count;
    return static_cast<int>(wrapped) + 1;
}

LeagueGain leagueGain(int kind, int level, int topLevel, int oldStars, int newStars, int bombs,
                      int fireBalls) {
    LeagueGain gain;
    switch (kind) {
        case LeagueLevels:
            if (level == topLevel) gain = {true, 1};
            break;
        case LeagueStars:
            // A replay that does not beat the old stars leaves the gain not applied, while the
            // bomb and fire ball kinds apply even with a count of 0.
            if (newStars > oldStars) gain = {true, newStars - oldStars};
            break;
        case LeagueFireBalls:
            gain = {true, fireBalls};
            break;
        case LeagueBombs:
            gain = {true, bombs};
            break;
        default:
            break;
    }
    return gain;
}

int leagueCountAfter(int count, const LeagueGain& gain, bool firstTry) {
    if (!gain.applies) return count;
    // With a count of 10 and an increment of 2, a first try gives 16 and a later one 12.
    const long long multiplier = firstTry ? 3 : 1;
    return saturate(static_cast<long long>(count) + static_cast<long long>(gain.increment) * multiplier);
}

int timeLimitCount(int missionIndex, int shotsLeft, int preLevelProps, int threeBallUses) {
    switch (missionIndex) {
        case TimeLimitShotsLeft:
            return shotsLeft;
        case TimeLimitPreLevelProps:
            return preLevelProps;
        case TimeLimitThreeBalls:
            return threeBallUses;
        default:
            return 0;
    }
}

bool timeLimitWindowOpen(long long now, long long start, int duration) {
    // A start later than now gives a negative difference, which counts as open for a duration of 0
    // or more.
    return now - start < static_cast<long long>(duration);
}

std::vector<int> missionIncrements(int oldStars, int newStars, int normalCount, int hardCount,
                                   int timeLimit) {
    return {std::max(0, newStars - oldStars), normalCount, hardCount, timeLimit};
}

int fullAdKind(int occasion) {
    switch (occasion) {
        case OccasionVictory:
            return 1;
        case OccasionFail:
            return 2;
        case OccasionRetry:
            return 3;
        case OccasionExit:
            return 4;
        case OccasionChallengeFail:
            return 8;
        default:
            return 0;
    }
}

bool occasionCounts(int occasion, int interval) {
    return occasion == OccasionChallengeFail ? interval >= 1 : interval >= 0;
}

bool needFullAd(int occasion, int interval, int counter) {
    // The comparison turns round for the challenge occasion. With an interval of 3, the others are
    // due from counter 3 upwards, the challenge one only up to 3.
    return occasion == OccasionChallengeFail ? counter <= interval : interval <= counter;
}

int wrapCounter(int counter, int interval) {
    // The test also keeps a zero interval out of the remainder. Interval 3 turns counter 3 into 0
    // and counter 4 into 1.
    return interval > 0 ? counter % interval : counter;
}

std::string collectFrame(int type) {
    // The board's own pictures, plus the fire ball's; black holes and single-colour bubbles have none.
    if (type == 201) return "bubbles/fireball.png";
    if (type == 12 || type == 15) return {};
    return BubbleUtils::bubbleFrameName(type);
}

engine::Vec2 itemRowPlace(int index, int count) {
    // Three items stand at -130, 0 and 130, two at -65 and 65.
    return {(static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * kItemRowSpacing, 0.0f};
}

}  // namespace orv::levelflow
