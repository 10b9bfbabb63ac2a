// Week numbers: weeks run Monday to Sunday and belong to the year of their Thursday.
#include "orvCore/component/base/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/clock_control.h"

namespace {

using cc::Time;

TEST(TimeToWeek, WeeksAcrossYearBoundaries) {
    struct Case {
        int year, month, day;
        Time::Week week;
    };
    // 1 January 2005 is a Saturday whose week has its Thursday on 30 December 2004, hence week 53
    // of 2004; 29 December 2008 is a Monday whose Thursday is 1 January 2009, hence week 1 of
    // 2009. In the carried rows month 0 is December of the year before, so month -11 of 2024 is
    // January 2023, and its first day, a Sunday, still lies in week 52 of 2022.
    const std::vector<Case> cases = {
        {2005, 1, 1, {2004, 53}},
        {2005, 1, 2, {2004, 53}},
        {2005, 1, 3, {2005, 1}},
        {2007, 12, 31, {2008, 1}},
        {2008, 12, 28, {2008, 52}},
        {2008, 12, 29, {2009, 1}},
        {2009, 12, 31, {2009, 53}},
        {2010, 1, 3, {2009, 53}},
        {2010, 1, 4, {2010, 1}},
        {2020, 12, 31, {2020, 53}},
        {2021, 1, 3, {2020, 53}},
        {2021, 1, 4, {2021, 1}},
        {2024, 12, 29, {2024, 52}},
        {2024, 12, 30, {2025, 1}},
        {2025, 12, 28, {2025, 52}},
        {2026, 1, 1, {2026, 1}},
        {2027, 1, 1, {2026, 53}},
        {2027, 1, 4, {2027, 1}},
        {2024, 2, 29, {2024, 9}},
        {2024, 6, 15, {2024, 24}},
        {1600, 1, 1, {1599, 52}},
        {1, 1, 1, {1, 1}},
        {9999, 12, 31, {9999, 52}},
        // Out-of-range days and months carry over.
        {2024, 13, 1, {2025, 1}},
        {2024, 3, 0, {2024, 9}},
        {2025, 1, 0, {2025, 1}},
        {2025, 0, 28, {2024, 52}},
        {2024, 1, 366, {2025, 1}},
        {2024, -11, 1, {2022, 52}},
    };
    for (const Case& c : cases) {
        // Puts the date into a failure message, as the cases share the same two checks.
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const Time::Week week = Time::toWeek(c.year, c.month, c.day);
        EXPECT_EQ(week.year, c.week.year);
        EXPECT_EQ(week.week, c.week.week);
    }
}

TEST(TimeToWeek, EveryDayOfTwoCenturiesMovesOnOnlyOnMondays) {
    // Day n of 1900 (carried over from 1 January); 1900-01-01 was a Monday.
    Time::Week previous = Time::toWeek(1899, 12, 31);
    ASSERT_EQ(previous, (Time::Week{1899, 52}));
    // 200 years of 365 days plus 49 leap days (1900 has none, 2000 has one) make 73049.
    for (int n = 1; n <= 73049; ++n) {  // up to 2099-12-31
        const Time::Week week = Time::toWeek(1900, 1, n);
        const bool monday = (n - 1) % 7 == 0;
        if (!monday) {
            // ASSERT ends the test at the first wrong day; later days are compared with it and
            // would fail in its wake.
            ASSERT_EQ(week, previous) << "day " << n;
        } else if (week.week == 1) {
            ASSERT_EQ(week.year, previous.year + 1) << "day " << n;
            ASSERT_TRUE(previous.week == 52 || previous.week == 53) << "day " << n;
        } else {
            ASSERT_EQ(week, (Time::Week{previous.year, previous.week + 1})) << "day " << n;
        }
        previous = week;
    }
    // 31 December 2099 is a Thursday, so its week still belongs to 2099.
    EXPECT_EQ(previous, (Time::Week{2099, 53}));
}

TEST(TimeToWeek, AUnixTimeCountsOnTheLocalDate) {
    engine::test::ClockControl time(1735514999);  // 2024-12-29 23:29:59 UTC, a Sunday
    EXPECT_EQ(Time::toWeek(engine::clock().unixSeconds()), (Time::Week{2024, 52}));
    time.setUtcOffset(3600);  // already Monday 30 December one hour east
    EXPECT_EQ(Time::toWeek(engine::clock().unixSeconds()), (Time::Week{2025, 1}));
    // Twelve hours west it is 11:29:59 on the same Sunday.
    time.setUtcOffset(-12 * 3600);
    EXPECT_EQ(Time::toWeek(engine::clock().unixSeconds()), (Time::Week{2024, 52}));
}

}  // namespace
