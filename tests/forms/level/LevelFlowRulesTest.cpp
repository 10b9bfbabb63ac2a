// The level flow's numbers as plain code: challenge levels, league points, mission increments,
// interstitial counters, collected-item frames, and item-row places.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "forms/level/LevelFlowRules.h"

namespace {

using namespace orv::levelflow;

TEST(LevelFlowRulesTest, AChallengeDayMapsIntoTheChallengeSet) {
    struct Case {
        int chosen, count, level;
    };
    for (const Case& c :
         {Case{1, 30, 1}, Case{30, 30, 30}, Case{31, 30, 1}, Case{65, 30, 5}, Case{7, 0, 7}, Case{0, 30, 30}})
        EXPECT_EQ(challengeSetLevel(c.chosen, c.count), c.level) << c.chosen << " of " << c.count;
    const int extreme = challengeSetLevel(INT_MIN, 7);
    EXPECT_TRUE(extreme >= 1 && extreme <= 7) << extreme;
}

TEST(LevelFlowRulesTest, LeaguePointsFollowTheLeaguesKindAndTheFirstTry) {
    struct Case {
        int kind, level, top, oldStars, newStars, bombs, fireBalls;
        bool first;
        bool applies;
        int increment, countAfter;  // from 10
    };
    const Case cases[] = {
        {LeagueLevels, 12, 12, 0, 2, 0, 0, true, true, 1, 13},    // the top level on the first try: 3
        {LeagueLevels, 12, 12, 0, 2, 0, 0, false, true, 1, 11},   // after a retry: 1
        {LeagueLevels, 11, 12, 0, 2, 0, 0, true, false, 0, 10},   // an older level counts nothing
        {LeagueStars, 12, 12, 2, 2, 0, 0, true, false, 0, 10},    // no better stars
        {LeagueStars, 12, 12, 1, 3, 0, 0, true, true, 2, 16},     // 1 to 3 stars on a first try: 6
        {LeagueStars, 5, 12, 3, 1, 0, 0, false, false, 0, 10},    // worse stars
        {LeagueBombs, 5, 12, 0, 1, 4, 9, false, true, 4, 14},     // bombs destroyed
        {LeagueFireBalls, 5, 12, 0, 1, 4, 9, true, true, 9, 37},  // fire balls destroyed, tripled
        {0, 12, 12, 0, 3, 4, 9, true, false, 0, 10},              // no league kind
    };
    for (const Case& c : cases) {
        const LeagueGain gain =
            leagueGain(c.kind, c.level, c.top, c.oldStars, c.newStars, c.bombs, c.fireBalls);
        EXPECT_EQ(gain.applies, c.applies) << c.kind << " " << c.level;
        EXPECT_EQ(gain.increment, c.increment) << c.kind << " " << c.level;
        EXPECT_EQ(leagueCountAfter(10, gain, c.first), c.countAfter) << c.kind << " " << c.level;
    }
    EXPECT_EQ(leagueCountAfter(INT_MAX - 1, {true, INT_MAX}, true), INT_MAX);  // saturates
}

TEST(LevelFlowRulesTest, MissionIncrementsAndTheTimeLimitedCount) {
    EXPECT_EQ(missionIncrements(1, 3, 7, 0, 2), (std::vector<int>{2, 7, 0, 2}));
    EXPECT_EQ(missionIncrements(3, 1, 0, 4, 0), (std::vector<int>{0, 0, 4, 0}));  // stars never go back
    EXPECT_EQ(timeLimitCount(TimeLimitShotsLeft, 6, 2, 1), 6);
    EXPECT_EQ(timeLimitCount(TimeLimitPreLevelProps, 6, 2, 1), 2);
    EXPECT_EQ(timeLimitCount(TimeLimitThreeBalls, 6, 2, 1), 1);
    EXPECT_EQ(timeLimitCount(3, 6, 2, 1), 0);
    EXPECT_EQ(timeLimitCount(-1, 6, 2, 1), 0);
    EXPECT_TRUE(timeLimitWindowOpen(1000, 900, 101));
    EXPECT_FALSE(timeLimitWindowOpen(1000, 900, 100));
    EXPECT_FALSE(timeLimitWindowOpen(1000, 0, 1));  // a mission never started
}

TEST(LevelFlowRulesTest, InterstitialsComeEveryNthTimeAndTheChallengeCapsTheDay) {
    // Victory every third time: nothing, nothing, an interstitial that leaves the counter at 0.
    int counter = 0;
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(occasionCounts(OccasionVictory, 3));
        ++counter;
        shown.push_back(needFullAd(OccasionVictory, 3, counter));
        counter = wrapCounter(counter, 3);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(counter, 1);
    // Interval 0: every time, and the counter only grows.
    EXPECT_TRUE(needFullAd(OccasionFail, 0, 1));
    EXPECT_EQ(wrapCounter(7, 0), 7);
    // A switched-off record counts nothing.
    EXPECT_FALSE(occasionCounts(OccasionRetry, -1));
    EXPECT_TRUE(occasionCounts(OccasionExit, 0));
    // The challenge: two a day with "daily_challenge_inter" at 2; 0 means off.
    EXPECT_FALSE(occasionCounts(OccasionChallengeFail, 0));
    EXPECT_TRUE(needFullAd(OccasionChallengeFail, 2, 1));
    EXPECT_TRUE(needFullAd(OccasionChallengeFail, 2, 2));
    EXPECT_FALSE(needFullAd(OccasionChallengeFail, 2, 3));
    // The kinds shown.
    EXPECT_EQ((std::vector<int>{fullAdKind(0), fullAdKind(1), fullAdKind(2), fullAdKind(3), fullAdKind(4),
                                fullAdKind(5)}),
              (std::vector<int>{1, 2, 3, 4, 8, 0}));
}

TEST(LevelFlowRulesTest, CollectedFramesAndRowPlaces) {
    EXPECT_EQ(collectFrame(6), "bubbles/red.png");
    EXPECT_EQ(collectFrame(200), "bubbles/bomb.png");
    EXPECT_EQ(collectFrame(201), "bubbles/fireball.png");
    EXPECT_EQ(collectFrame(8), "");
    EXPECT_EQ(itemRowPlace(0, 3).x, -130);
    EXPECT_EQ(itemRowPlace(1, 3).x, 0);
    EXPECT_EQ(itemRowPlace(2, 3).x, 130);
    EXPECT_EQ(itemRowPlace(0, 1).x, 0);
    EXPECT_EQ(itemRowPlace(1, 2).x, 65);
}

}  // namespace
