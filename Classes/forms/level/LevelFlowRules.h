// The level flow's numbers as plain code: the challenge set's level of a challenge day, the league
// points of a win, the daily-mission increments, the interstitial counters, the collected-item frames
// and the places of an item row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace orv::levelflow {

// ---- Levels ----

// The level of the challenge set that a chosen challenge number plays: ((chosen - 1) mod count) + 1,
// the chosen number itself while the set is empty; never below 1 for a chosen number of 1 or more.
int challengeSetLevel(int chosen, int count);

// ---- League points ----

// The league's counting kinds.
enum LeagueKind : int { LeagueStars = 1, LeagueLevels = 2, LeagueBombs = 3, LeagueFireBalls = 4 };

struct LeagueGain {
    bool applies = false;  // the league's kind counts this win
    int increment = 0;     // before the first-try multiplier
};
// What a won level gives the league of that kind: kind 2 one level when the level is the top level,
// kind 1 the stars gained, kinds 3 and 4 the bombs and fire balls destroyed.
LeagueGain leagueGain(int kind, int level, int topLevel, int oldStars, int newStars, int bombs,
                      int fireBalls);
// The own count after the gain: increment x 3 on a first try, else x 1 (saturating).
int leagueCountAfter(int count, const LeagueGain& gain, bool firstTry);

// ---- Missions ----

// The time-limited mission's kinds by mission index.
enum TimeLimitKind : int { TimeLimitShotsLeft = 0, TimeLimitPreLevelProps = 1, TimeLimitThreeBalls = 2 };
// The time-limited mission's count of a won level for its index; 0 for any other index.
int timeLimitCount(int missionIndex, int shotsLeft, int preLevelProps, int threeBallUses);
// The window of the time-limited mission is open: less than `duration` seconds since `start`.
bool timeLimitWindowOpen(long long now, long long start, int duration);
// The four increments of a won level (stars gained, normal count, hard count, time-limit count);
// stars gained is never negative.
std::vector<int> missionIncrements(int oldStars, int newStars, int normalCount, int hardCount, int timeLimit);

// ---- Interstitials ----

// The in-level occasions (ADsLogic::FullADType values).
enum Occasion : int {
    OccasionVictory = 0,
    OccasionFail = 1,
    OccasionRetry = 2,
    OccasionExit = 3,
    OccasionChallengeFail = 4
};
// The interstitial kind (FullAD) each occasion shows: 1, 2, 3, 4 and 8; 0 for an unknown occasion.
int fullAdKind(int occasion);
// Whether the occasion is counted at all with this interval: occasions 0 to 3 from 0 on, the
// challenge occasion from 1 on.
bool occasionCounts(int occasion, int interval);
// Whether an interstitial is due: the interval is at most the counter (occasions 0 to 3) or the day's
// count is at most the remote value (occasion 4).
bool needFullAd(int occasion, int interval, int counter);
// The counter after a check of occasions 0 to 3: counter mod interval, unchanged for an interval of
// 0 (or a switched-off -1).
int wrapCounter(int counter, int interval);

// ---- Collected items ----

// The sprite frame of a collected bubble type ("" for a type without one).
std::string collectFrame(int type);

// ---- Item rows ----

inline constexpr float kItemRowSpacing = 130;
// Place i of k in a row centred on its holder, 130 units apart.
engine::Vec2 itemRowPlace(int index, int count);

}  // namespace orv::levelflow
