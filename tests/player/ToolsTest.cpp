// List packing, splitting, day numbers and clock texts shared by the player data and the meta-game.
#include "player/Tools.h"

#include <gtest/gtest.h>

#include "testing/clock_control.h"

namespace {

using Pieces = std::vector<std::string>;

// Feeds literal inputs to the Tools helpers and compares exact results, going from splitting to
// map and pair texts, then to day numbers and clock texts. Dates are passed to Tools as years
// since 1900 and months from 0, and dayNumber() converts the calendar dates used in the cases. The
// test of the current day sets the clock itself, so its result does not depend on when it runs.
TEST(ToolsSplit, DropsEmptyPiecesAndCutsAtEverySeparator) {
    // The text is a std::string built with an explicit length where it holds a NUL; from a plain
    // literal it would end at the NUL before reaching split(). The separators are a set of
    // characters, not one string to look for.
    struct Case {
        std::string text;
        std::string separators;
        Pieces expected;
    } cases[] = {
        {",ab,,cd,", ",", {"ab", "cd"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"one-two_three", "-_", {"one", "two", "three"}},
        {"whole", "", {"whole"}},
        {std::string("a,b\0,c", 6), ",", {"a", "b"}},  // read up to the first NUL
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::split(c.text, c.separators), c.expected) << c.text;
}

TEST(ToolsSplit, NestedSplitsDoNotDisturbEachOther) {
    // The outer split's position must survive inner splits (no shared tokenizer state).
    Pieces fields;
    for (const std::string& piece : Tools::split("1_3,2_5", ",")) {
        for (const std::string& field : Tools::split(piece, "_"))
            fields.push_back(field);
    }
    EXPECT_EQ(fields, (Pieces{"1", "3", "2", "5"}));
}

TEST(ToolsMapText, LaterPiecesWinAndTheMapIsNotCleared) {
    // The entry for 9 is not in the text, so it shows that parsing adds to the map. Key 1 is first
    // set to 3 and then overwritten with 4.
    std::map<int, int> values{{9, 9}};
    Tools::praseString("1_3,2_5,1_4,", values);
    EXPECT_EQ(values, (std::map<int, int>{{1, 4}, {2, 5}, {9, 9}}));
}

TEST(ToolsMapText, MalformedPiecesAreSkippedOrReadAsZero) {
    std::map<int, int> values;
    // A leading space and a plus sign are accepted, so " 3_+2abc" gives 3 and 2.
    Tools::praseString("7,x_y, 3_+2abc,_5,-4_-1", values);
    // "7" and "_5" lack a field; "x_y" reads as 0_0; fields stop at the first non-digit.
    EXPECT_EQ(values, (std::map<int, int>{{0, 0}, {3, 2}, {-4, -1}}));
}

TEST(ToolsMapText, RoundTripsInKeyOrder) {
    EXPECT_EQ(Tools::toString({}), "");
    // Given out of order on purpose: the map sorts its keys, so the text starts with -2. The comma
    // after the last piece must not yield an extra entry when read back.
    const std::map<int, int> values{{7, 2}, {3, 1}, {-2, 0}};
    EXPECT_EQ(Tools::toString(values), "-2_0,3_1,7_2,");
    std::map<int, int> back;
    Tools::praseString(Tools::toString(values), back);
    EXPECT_EQ(back, values);
}

TEST(ToolsPairText, NeedsTwoFields) {
    // Starts with values found in none of the texts, so a pair that was left alone can be told
    // from one set to zero.
    std::pair<int, int> pair{5, 6};
    Tools::praseString("", pair);
    EXPECT_EQ(pair, std::make_pair(5, 6));
    Tools::praseString("12", pair);
    EXPECT_EQ(pair, std::make_pair(5, 6));
    Tools::praseString("738002_4", pair);
    EXPECT_EQ(pair, std::make_pair(738002, 4));
}

TEST(ToolsField, SaturatesInsteadOfOverflowing) {
    // Twenty digits exceed even 64 bits, so the limit must hold while the digits are read and not
    // just in a final conversion to int.
    EXPECT_EQ(Tools::readField("99999999999999999999"), INT_MAX);
    EXPECT_EQ(Tools::readField("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(Tools::readField("  -12x"), -12);
    EXPECT_EQ(Tools::readField("abc"), 0);
}

struct Date {
    int year;   // full year
    int month;  // 1..12
    int day;
};

// Shifts to the form Tools takes: 2021-8-1 becomes date2Days(121, 7, 1).
int dayNumber(Date d) {
    return Tools::date2Days(d.year - 1900, d.month - 1, d.day);
}

TEST(ToolsDays, KnownDayNumbersAndNeighbours) {
    EXPECT_EQ(dayNumber({2021, 8, 1}), 738002);
    EXPECT_EQ(Tools::date2Days(-1899, 0, 1), Tools::date2Days(0, 0, 1));  // before 1900 counts as 1900
    // Month ends around the leap rule: 2024 and 2000 have a February 29, while 2025 and 1900 do
    // not, so there March 1 directly follows the 28th.
    const std::pair<Date, Date> neighbours[] = {
        {{2024, 2, 29}, {2024, 3, 1}}, {{2025, 2, 28}, {2025, 3, 1}}, {{2025, 12, 31}, {2026, 1, 1}},
        {{1900, 2, 28}, {1900, 3, 1}}, {{2000, 2, 29}, {2000, 3, 1}},
    };
    for (const auto& [a, b] : neighbours)
        EXPECT_EQ(dayNumber(b) - dayNumber(a), 1) << b.year << "-" << b.month;
}

TEST(ToolsDays, DateOfADayNumber) {
    struct Case {
        int dayNumber;
        int year, month, day;  // as days2Date gives them
    } cases[] = {
        {738002, 121, 7, 1},
        {dayNumber({2024, 12, 31}), 124, 11, 31},
        {dayNumber({2024, 2, 29}), 124, 1, 29},
        {dayNumber({2000, 1, 1}), 100, 0, 1},
    };
    for (const auto& c : cases) {
        // No expected part is negative, so an output that days2Date() left unset would show up.
        int y = -1, m = -1, d = -1;
        Tools::days2Date(y, m, d, c.dayNumber);
        EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(c.year, c.month, c.day)) << c.dayNumber;
    }
}

TEST(ToolsDays, DateAndDayNumberRoundTripFor1900To2200) {
    // Walks day by day through the century years 1900, 2100 and 2200 without a leap day and 2000
    // with one. The assertion ends the test at the first mismatch, as one wrong rule could fail
    // for thousands of days.
    for (int n = dayNumber({1900, 1, 1}); n <= dayNumber({2200, 12, 31}); ++n) {
        int y = 0, m = 0, d = 0;
        Tools::days2Date(y, m, d, n);
        ASSERT_EQ(Tools::date2Days(y, m, d), n);
    }
}

TEST(ToolsDays, TodayFollowsTheLocalClock) {
    engine::test::ClockControl time;
    time.setLocal(2021, 8, 1, 23, 59, 59);
    EXPECT_EQ(Tools::getRealDays(), 738002);
    // One second takes the clock from 23:59:59 to midnight, which already counts as the next day.
    time.advance(1.0);
    EXPECT_EQ(Tools::getRealDays(), 738003);
    // Two hours east of UTC, 23:30 UTC is already the next local day.
    time.setUtcOffset(2 * 3600);
    // At 01:00 local time the UTC date is still July 31, so a count based on UTC would give
    // 738001. Going back two hours reaches 23:00 on July 31 locally.
    time.setLocal(2021, 8, 1, 1, 0, 0);
    EXPECT_EQ(Tools::getRealDays(), 738002);
    time.advance(-2 * 3600);
    EXPECT_EQ(Tools::getRealDays(), 738001);
}

TEST(ToolsFormatTime, ClockTexts) {
    // Without withHours, a time of an hour or more shows hours and minutes, so 3725 seconds give
    // 01:02, and the colon stays there even with withoutColons. Shorter times show minutes and
    // seconds. Negative times count as zero, and emptyWhenZero wins over withHours.
    struct Case {
        int seconds;
        bool withHours, emptyWhenZero, withoutColons;
        const char* expected;
    } cases[] = {
        {3725, true, false, false, "01:02:05"},
        {3725, false, false, false, "01:02"},
        {125, false, false, false, "02:05"},
        {0, false, true, false, ""},
        {0, false, false, false, "00:00"},
        {-5, false, false, false, "00:00"},
        {-5, true, true, false, ""},
        {3725, true, false, true, "010205"},
        {125, false, false, true, "0205"},
        {360000, false, false, false, "100:00"},
        {3725, false, false, true, "01:02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tools::formatTime(c.seconds, c.withHours, c.emptyWhenZero, c.withoutColons), c.expected)
            << c.seconds << " " << c.withHours << c.emptyWhenZero << c.withoutColons;
    }
}

}  // namespace
