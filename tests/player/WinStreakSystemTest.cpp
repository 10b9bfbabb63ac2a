// The win streak: the count of today's wins in a row and its stage, the daily restart, the closed
// period of the remote window, the icon and the once-a-day pop-up.
#include "player/WinStreakSystem.h"

#include <gtest/gtest.h>

#include "MetaGameFixture.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"

namespace {

using orv_test::MetaGameTest;

// Each link gives a table, a row and a number, here rows of table 1 that become reward ids. The
// second row has two links, so stage 2 grants two rewards at once.
const char* kStages = R"(  fields threshold:int icon1:pair icon2:pair
  row 2 -1,-1 -1,-1 link 1 1 0
  row 4 -1,-1 -1,-1 link 1 2 0 link 1 3 0
  row 6 -1,-1 -1,-1 link 1 6 0)";

class WinStreakTest : public MetaGameTest {
protected:
    // The stage table and the remote window are set before launchOn(), so that load() runs with
    // them in place. Top level 50 is above the unlock level of 40, so the streak is open at noon.
    void SetUp() override {
        MetaGameTest::SetUp();
        tables({{11, kStages}});
        remote("show_streak", R"({"show":true,"level":40,"start_time":22,"end_time":6})");
        launchOn(10, 12, 50);
    }
    void TearDown() override {
        WinStreakSystem::destroyInstance();
        MetaGameTest::TearDown();
    }

    // Acts out a restart of the game: the clock and the player's level are set first, then a new
    // instance loads what the last one saved. The old instance is destroyed, so a reference from
    // an earlier call must not be used after the next one.
    WinStreakSystem& launchOn(int day, int hour, int topLevel) {
        at(2024, 10, day, hour);
        launchPlayerAt(topLevel);
        WinStreakSystem::destroyInstance();
        WinStreakSystem::getInstance()->load();
        return streak();
    }
    WinStreakSystem& streak() { return *WinStreakSystem::getInstance(); }
    // What the HUD does after a won level.
    void win() {
        // Only the count moves here. The stage stays as it was until updateStage() runs, which is
        // what the pop-up test relies on.
        if (streak().isWSOpen()) streak().setLevels(streak().levels + 1);
    }
};

TEST_F(WinStreakTest, StagesCountTheLeadingThresholdsReached) {
    WinStreakSystem& s = streak();
    EXPECT_EQ(s.stageCount, 3);
    struct Case {
        int count, stage;
        std::vector<int> rewards;
    };
    // A count of 5 has passed 2 and 4 but not 6, so it is stage 2 with rewards {2, 3}. A count of
    // 60 stays at the last stage.
    for (const Case& c : {Case{0, 0, {}}, Case{1, 0, {}}, Case{2, 1, {1}}, Case{5, 2, {2, 3}},
                          Case{6, 3, {6}}, Case{60, 3, {6}}}) {
        s.setLevels(c.count);
        s.updateStage();
        EXPECT_EQ(s.stage, c.stage) << c.count;
        EXPECT_EQ(s.stageRewards, c.rewards) << c.count;
    }
    // The loop ends at stage 3, so only that stage's reward matches; item 2 belonged to stage 2.
    EXPECT_TRUE(s.checkItemReward(6));
    EXPECT_FALSE(s.checkItemReward(2));
}

TEST_F(WinStreakTest, WinsCountWithinADayAndRestartTheNextOverARunOfDays) {
    struct Step {
        int day, hour;
        int wins;
        bool breaks;  // the streak breaks after the wins
        int levelsAfterLoad, levelsAfter, stageAfterLoad;
    };
    // The steps build on each other through the saved count, so their order matters. The second
    // loads 3, which is stage 1, and two wins make 5; the third therefore loads 5 and stage 2.
    const Step steps[] = {
        {10, 9, 3, false, 0, 3, 0},  {10, 15, 2, false, 3, 5, 1},  // same day: the count goes on
        {10, 23, 2, false, 5, 5, 2},                               // the closed period: wins do not count
        {11, 8, 1, true, 0, 0, 0},  // a new day restarts; then the streak breaks
        {11, 9, 4, false, 0, 4, 0},  {12, 12, 0, false, 0, 0, 0},
    };
    for (const Step& s : steps) {
        WinStreakSystem& w = launchOn(s.day, s.hour, 50);
        EXPECT_EQ(w.levels, s.levelsAfterLoad) << s.day << " " << s.hour;
        EXPECT_EQ(w.stage, s.stageAfterLoad) << s.day << " " << s.hour;
        for (int i = 0; i < s.wins; ++i)
            win();
        if (s.breaks) {
            w.setLevels(0);
            w.updateStage();
        }
        EXPECT_EQ(w.levels, s.levelsAfter) << s.day << " " << s.hour;
    }
    // The saved form is the day number, an underscore and the count. The last step has no wins, so
    // the launch itself replaced the 4 saved the day before.
    EXPECT_EQ(readSetting(SettingsKeys::WinStreak_LevelsWithTimeStamp),
              std::to_string(Tools::getRealDays()) + "_0");
}

TEST_F(WinStreakTest, TheClosedPeriodRunsFromTheStartHourToTheEndHour) {
    struct Case {
        int hour, minute;
        bool open;
        int remaining;
    };
    // While closed, the remaining time is the positive number of seconds to the end hour: 23:00 to
    // 6:00 is 7 hours. While open, it is minus the time to the next start: 12:00 to 22:00 gives
    // -10 hours. The end hour itself gives 0.
    const Case cases[] = {
        {23, 0, false, 7 * 3600}, {12, 0, true, -10 * 3600}, {22, 0, false, 8 * 3600},
        {5, 59, false, 60},       {6, 0, true, 0},  // at the end hour nothing is left: open
        {21, 59, true, -60},
    };
    for (const Case& c : cases) {
        at(2024, 10, 10, c.hour, c.minute);
        EXPECT_EQ(streak().isWSTimeOpen(), c.open) << c.hour << ":" << c.minute;
        EXPECT_EQ(streak().getRemainingTimes(), c.remaining) << c.hour << ":" << c.minute;
    }
    // Equal hours: open all day.
    remote("show_streak", R"({"show":true,"level":40,"start_time":9,"end_time":9})");
    for (int hour : {0, 9, 15}) {
        at(2024, 10, 10, hour, 30);
        EXPECT_TRUE(streak().isWSTimeOpen()) << hour;
    }
}

TEST_F(WinStreakTest, TheIconAndTheBarLeadToTheUnlock) {
    EXPECT_FALSE(launchOn(10, 12, 30).isWSIconOpen());
    WinStreakSystem& s = launchOn(10, 12, 31);
    EXPECT_TRUE(s.isWSIconOpen());
    EXPECT_FALSE(s.isWSLevelOpen());
    // The icon appears ten levels before the unlock, and the bar counts from there: level 31 is 31
    // - 30 = 1 of 40 - 30 = 10.
    EXPECT_EQ(s.getWSBarPercent(), std::make_pair(1, 10));
    EXPECT_TRUE(launchOn(10, 12, 40).isWSOpen());
    // The player's level 40 would pass the new level of 1, so it is the show flag alone that
    // closes everything. The configuration then reports level -1 instead of the 1 sent.
    remote("show_streak", R"({"show":false,"level":1,"start_time":22,"end_time":6})");
    EXPECT_FALSE(streak().isWSIconOpen());
    EXPECT_FALSE(streak().isWSOpen());
    EXPECT_EQ(WinStreakSystem::getWSRemoteConfigure().level, -1);
}

TEST_F(WinStreakTest, ThePopUpShowsOncePerDayAndForEachNewStage) {
    WinStreakSystem& s = launchOn(10, 12, 50);
    EXPECT_TRUE(s.checkPopCondition());
    // Marks today's pop-up as shown. The mark outlives a restart, as the launch at 20:00 below
    // still shows none.
    s.updateCheckDays();
    EXPECT_FALSE(s.checkPopCondition());
    win();
    win();  // stage 1 reached, not yet taken in
    EXPECT_EQ(s.getWSState(), 2);
    EXPECT_TRUE(s.checkPopCondition());
    s.updateStage();
    EXPECT_FALSE(s.checkPopCondition());
    s.setLevels(0);
    // The stage taken in is still 1 while the count is back at 0, which gives state 1 rather than
    // the 2 of a newly reached stage.
    EXPECT_EQ(s.getWSState(), 1);
    EXPECT_FALSE(launchOn(10, 20, 50).checkPopCondition());
    EXPECT_TRUE(launchOn(11, 8, 50).checkPopCondition());
    // The 11th was never marked as shown, so only the closed hours hold the pop-up back.
    EXPECT_FALSE(launchOn(11, 23, 50).checkPopCondition());  // closed
}

TEST_F(WinStreakTest, DayTimes) {
    at(2024, 10, 10, 1, 2, 3);
    EXPECT_EQ(WinStreakSystem::getDayTimes(), 3723);
    // The result is the first time minus the second, plus a day of 86400 seconds when that is
    // negative: 100 - 200 + 86400 = 86300.
    EXPECT_EQ(WinStreakSystem::getThroughDayTimes(100, 200), 86300);
    EXPECT_EQ(WinStreakSystem::getThroughDayTimes(200, 100), 100);
}

}  // namespace
