// The daily-challenge calendar: pages and cell states, today limited to the last challenge day,
// finished days and stars over a run of days, the month waiting for its reward, rewarded months and
// the daily resets.
#include "player/ChallengeSystem.h"

#include <gtest/gtest.h>

#include "MetaGameFixture.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"

namespace {

using orv_test::MetaGameTest;
using Page = ChallengeSystem::ChallengePage;

// Plays launches on chosen dates against a calendar that starts on 1 August 2021. Level n belongs
// to the day n - 1 days after the start, and that zero-based number is the index kept for finished
// days.
class Challenge : public MetaGameTest {
protected:
    void SetUp() override {
        MetaGameTest::SetUp();
        challengeLevels(1650);  // to February 2026
    }
    void TearDown() override {
        // Dropped before the base teardown, so a page or star count cannot leak into the next
        // test.
        ChallengeSystem::destroyInstance();
        MetaGameTest::TearDown();
    }

    // A launch on a local date: player data, then the challenge system, then the calendar opens.
    ChallengeSystem& launchOn(int year, int month, int day, int hour = 12) {
        // The date has to be set first, since loading compares it with the stored day and initData
        // picks the page from it. The old instance is destroyed here, so references from an
        // earlier launchOn must not be used afterwards.
        at(year, month, day, hour);
        launchPlayer();
        ChallengeSystem::destroyInstance();
        ChallengeSystem::getInstance()->load();
        calendar().initData();
        return calendar();
    }
    ChallengeSystem& calendar() { return *ChallengeSystem::getInstance(); }
    int state(int cell) {
        bool today = false, weekend = false;
        int day = 0;
        return calendar().getStateByPageIdx(cell, today, weekend, day);
    }
    bool isToday(int cell) {
        bool today = false, weekend = false;
        int day = 0;
        calendar().getStateByPageIdx(cell, today, weekend, day);
        return today;
    }
};

TEST_F(Challenge, TheFirstDayOpensOnTheStartMonth) {
    ChallengeSystem& c = launchOn(2021, 8, 1);
    EXPECT_EQ(c.todayDays, 738002);
    // Pages count years from 1900 and months from 0, so 121 and 7 mean August 2021. Weekdays count
    // from Sunday as 0.
    EXPECT_EQ(c.curPage.year, 121);
    EXPECT_EQ(c.curPage.month, 7);
    // 1 August 2021 was a Sunday, so its 31 days fill cells 0 to 30 and cell 31 is already empty.
    EXPECT_EQ(c.firstCell, 0);
    EXPECT_EQ(c.lastCell, 30);
    EXPECT_EQ(state(0), ChallengeSystem::CellOpen);
    EXPECT_TRUE(isToday(0));
    EXPECT_EQ(state(1), ChallengeSystem::CellLocked);
    EXPECT_EQ(state(31), ChallengeSystem::CellEmpty);
    EXPECT_FALSE(c.canPrePage());
    EXPECT_FALSE(c.canNextPage());

    // Starts as true so that the check below proves the call writes false, not merely that it
    // leaves the flag alone.
    bool today = true, weekend = false;
    int day = 0;
    c.getStateByPageIdx(6, today, weekend, day);
    EXPECT_TRUE(weekend);  // Saturday 7 August
    EXPECT_EQ(day, 7);
    EXPECT_FALSE(today);

    // July 2021 lies before the start.
    c.prePage();
    EXPECT_EQ(c.curPage.month, 6);
    EXPECT_EQ(c.curPage.firstWeekday, 4);  // 1 July 2021 was a Thursday
    EXPECT_EQ(state(4), ChallengeSystem::CellLocked);
    // July's 31 days start at cell 4 and so end at cell 34.
    EXPECT_EQ(state(34), ChallengeSystem::CellLocked);
    EXPECT_EQ(state(35), ChallengeSystem::CellEmpty);
}

TEST_F(Challenge, TodayStopsAtTheLastChallengeDay) {
    challengeLevels(100);
    ChallengeSystem& c = launchOn(2022, 2, 17);  // day 200 after the start
    // The last challenge day is the start plus levels - 1. With 100 levels that is index 99: 92
    // days for August to October, then 8 November.
    EXPECT_EQ(c.todayDays, 738002 + 99);
    EXPECT_EQ(c.todayDate.month, 10);  // 8 November 2021
    EXPECT_EQ(c.todayDate.day, 8);
    EXPECT_EQ(c.todayDate.weekday, 1);
    EXPECT_EQ(c.curPage.month, 10);
    // The 8th sits 7 cells after the first, and the day after it has no level.
    EXPECT_EQ(state(c.firstCell + 7), ChallengeSystem::CellOpen);
    EXPECT_EQ(state(c.firstCell + 8), ChallengeSystem::CellLocked);
    EXPECT_FALSE(c.canNextPage());

    // No levels at all: every day is locked.
    challengeLevels(0);
    launchOn(2022, 2, 17);
    // The same sum with 0 levels gives the day before the start, 31 July 2021, a Saturday.
    EXPECT_EQ(calendar().todayDays, 738001);
    EXPECT_EQ(calendar().todayDate.weekday, 6);
    // Clearing the page makes initPage choose it again from a today that lies before the start.
    calendar().curPage = {};
    calendar().initPage();
    for (int cell = 0; cell < ChallengeSystem::kCellCount; ++cell)
        EXPECT_NE(state(cell), ChallengeSystem::CellOpen) << cell;
}

TEST_F(Challenge, FinishedDaysGiveOneStarEachOverARunOfDays) {
    struct Step {
        int month, day;
        int level;  // the challenge level won that day
        int stars, finished;
        // Not carried over a launch: replaying level 1 finishes nothing new, so the second step
        // sees -1.
        int lastFinished;  // the index finished last in this run
    };
    const Step steps[] = {
        {8, 1, 1, 1, 1, 0}, {8, 1, 1, 1, 1, -1},  // the same level again: no star
        {8, 2, 2, 2, 2, 1}, {8, 5, 4, 3, 3, 3},   // an earlier day played later
        {8, 5, 5, 4, 4, 4},
    };
    for (const Step& s : steps) {
        // Launching again for each step means that stars and finished days must come back from the
        // store.
        ChallengeSystem& c = launchOn(2021, s.month, s.day);
        c.addCFByLevel(s.level);
        EXPECT_EQ(c.starCount, s.stars) << s.day;
        EXPECT_EQ(c.lastFinishedIdx, s.lastFinished);
        EXPECT_EQ(c.finishIdxSet.size(), static_cast<size_t>(s.finished));
        EXPECT_EQ(state(c.firstCell + s.level - 1), ChallengeSystem::CellFinished);
    }
    ChallengeSystem& c = launchOn(2021, 8, 6);
    // Each index is followed by an underscore. Index 2 is absent because level 3 was not won.
    EXPECT_EQ(readSetting(SettingsKeys::Challenge_ChallengeFinishIdxStr), "0_1_3_4_");
    EXPECT_EQ(c.starCount, 4);
    EXPECT_EQ(state(2), ChallengeSystem::CellOpen);  // 3 August, never won
    c.reduceStarCount(5);
    EXPECT_EQ(readSetting(SettingsKeys::Challenge_StarCount), -1);
}

TEST_F(Challenge, AFullyFinishedMonthWaitsForItsReward) {
    ChallengeSystem& c = launchOn(2021, 9, 30);
    EXPECT_EQ(c.curPage.month, 8);  // September
    // August takes levels 1 to 31, so September is 32 to 61. The loop wins 29 of its 30 days,
    // which must not save the page yet.
    for (int level = 32; level <= 60; ++level)
        c.addCFByLevel(level);
    EXPECT_FALSE(c.savedPage.isSet());
    c.addCFByLevel(61);  // 30 September, the last day
    // The page is stored as year, month and first weekday; 1 September 2021 was a Wednesday, 3.
    EXPECT_EQ(readSetting(SettingsKeys::Challenge_CurPage), "121-8-3");

    // The next opening shows that month, even in a later month.
    ChallengeSystem& next = launchOn(2021, 11, 2);
    EXPECT_EQ(next.curPage.month, 8);
    EXPECT_EQ(next.curPage.firstWeekday, 3);
    EXPECT_EQ(next.prevPage.month, 7);
    EXPECT_EQ(next.prevPage.firstWeekday, 0);
    EXPECT_TRUE(next.canNextPage());
    next.nextPage();
    EXPECT_EQ(next.curPage.month, 9);
    // A page's first weekday follows from its neighbour: (3 + 30 days) % 7 = 5.
    EXPECT_EQ(next.curPage.firstWeekday, 5);  // 1 October 2021 was a Friday

    // Once the reward is taken the calendar form clears the saved page.
    next.savedPage = {};
    // Without writing the empty page, the next launch would open on September again instead of
    // November.
    next.saveCurPage(next.savedPage);
    EXPECT_EQ(launchOn(2021, 11, 2).curPage.month, 10);
}

TEST_F(Challenge, PagesFollowLeapYears) {
    ChallengeSystem& c = launchOn(2024, 1, 15);
    EXPECT_EQ(c.curPage.firstWeekday, 1);  // 1 January 2024, a Monday
    c.nextPage();
    // January has 31 days, so (1 + 31) % 7 = 4. The leap February then gives (4 + 29) % 7 = 5 for
    // March; 28 days would give 4.
    EXPECT_EQ(c.curPage.firstWeekday, 4);
    EXPECT_EQ(c.lastCell - c.firstCell + 1, 29);
    EXPECT_EQ(c.monthDays[1], 29);
    c.nextPage();
    EXPECT_EQ(c.curPage.firstWeekday, 5);  // 1 March 2024
    c.prePage();
    c.prePage();
    EXPECT_EQ(c.curPage.month, 0);
    EXPECT_EQ(c.prevPage.month, 11);
    EXPECT_EQ(c.prevPage.firstWeekday, 5);  // 1 December 2023, a Friday

    // A saved February 2024 seen from 2025 keeps its 29 days.
    writeSetting(SettingsKeys::Challenge_CurPage, std::string("124-1-4"));
    ChallengeSystem& later = launchOn(2025, 3, 3);
    // The length must follow the year of the page, since today's year, 2025, has a February of 28
    // days.
    EXPECT_EQ(later.lastCell - later.firstCell + 1, 29);
    EXPECT_EQ(later.prevPage.firstWeekday, 1);
}

TEST_F(Challenge, RewardedMonthsAreRememberedOnce) {
    ChallengeSystem& c = launchOn(2022, 2, 1);
    const Page december{121, 11, 3};
    const Page january{122, 0, 6};
    c.addMReGetByCPage(december);
    c.addMReGetByCPage(january);
    // Adding December twice must leave one entry, in the place it first had.
    c.addMReGetByCPage(december);
    EXPECT_EQ(readSetting(SettingsKeys::Challenge_MonthRewardGetStr), "121-11-3_122-0-6_");
    ChallengeSystem& next = launchOn(2022, 2, 2);
    EXPECT_TRUE(next.isMReGetByCPage(december));
    EXPECT_TRUE(next.isMReGetByCPage(january));
    EXPECT_FALSE(next.isMReGetByCPage({122, 1, 2}));
    // The same check after a launch, when the known months were read back from the text.
    next.addMReGetByCPage(january);
    EXPECT_EQ(next.monthRewardGetStr, "121-11-3_122-0-6_");
}

TEST_F(Challenge, DatesOfLevelsDoNotDependOnTheTimeZone) {
    for (int offset : {-11 * 3600, 0, 14 * 3600}) {
        // Set before launchOn, so the local date is taken in this zone. The offsets lie near both
        // ends of the range in use, where a date computed through UTC would slip by a day.
        time().setUtcOffset(offset);
        ChallengeSystem& c = launchOn(2021, 12, 24);
        EXPECT_EQ(c.getDateStrByLevel(1), "2021-08-01") << offset;
        EXPECT_EQ(c.getDateStrByLevel(32), "2021-09-01") << offset;
        // August to December has 31 + 30 + 31 + 30 + 31 = 153 days, so level 153 is the last of
        // the year.
        EXPECT_EQ(c.getDateStrByLevel(153), "2021-12-31") << offset;
    }
    // This function counts months from 1, unlike the month of a page.
    EXPECT_EQ(ChallengeSystem::month2Str(1), "January");
    EXPECT_EQ(ChallengeSystem::month2Str(12), "December");
    EXPECT_EQ(ChallengeSystem::month2Str(13), "");
}

TEST_F(Challenge, DailyFlagsResetOnANewDayOnly) {
    ChallengeSystem& c = launchOn(2022, 3, 1);
    EXPECT_TRUE(c.startBtnRedPoint);
    c.setStartBtnRedPoint(false);
    c.addShowFailAds();
    c.addShowFailAds();
    writeSetting(SettingsKeys::Challenge_HasTrackEnter, true);

    ChallengeSystem& sameDay = launchOn(2022, 3, 1, 20);
    EXPECT_FALSE(sameDay.startBtnRedPoint);
    EXPECT_EQ(sameDay.failADShowTimes, 2);
    EXPECT_TRUE(sameDay.hasTrackEnter);

    // Only 12 hours after the launch before it: the change of date resets the flags, not a full
    // day gone by.
    ChallengeSystem& nextDay = launchOn(2022, 3, 2, 8);
    EXPECT_TRUE(nextDay.startBtnRedPoint);
    EXPECT_EQ(nextDay.failADShowTimes, 0);
    EXPECT_FALSE(nextDay.hasTrackEnter);
    // The resets reach the store too, so a further launch that day does not bring the old values
    // back.
    EXPECT_FALSE(readSetting(SettingsKeys::Challenge_HasTrackEnter));
    EXPECT_EQ(readSetting(SettingsKeys::Challenge_FailADShowTimes), 0);
}

TEST_F(Challenge, StoredTextsThatAreShortOrBrokenReadAsNothing) {
    writeSetting(SettingsKeys::Challenge_CurPage, std::string("121-8"));
    writeSetting(SettingsKeys::Challenge_MonthRewardGetStr, std::string("121-11_x-y-z_"));
    writeSetting(SettingsKeys::Challenge_ChallengeFinishIdxStr, std::string("3__x_7"));
    ChallengeSystem& c = launchOn(2021, 8, 20);
    // Two of the three page fields are not enough, so the page counts as unset and the calendar
    // opens on today's month.
    EXPECT_FALSE(c.savedPage.isSet());
    EXPECT_EQ(c.monthRewardSet.size(), 1u);  // "x-y-z" reads as the zero page
    // The text holds no 0: a piece without a number ends up as index 0, beside 3 and 7.
    EXPECT_EQ(c.finishIdxSet, (std::set<int>{0, 3, 7}));
    EXPECT_EQ(c.curPage.month, 7);
}

}  // namespace
