/*
 * Checks a clock that moves on command, the system clock, and how one is installed in place of the
 * other. For the manual clock the tests set an offset and a time, advance it, and compare the
 * local date as text; wall time may go back, while steady time must not. The system clock is
 * compared with the C library's own conversion. The last test installs manual clocks in nested
 * scopes and expects each scope to put back what it found.
 */
#include "engine/services/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include "testing/clock_control.h"

namespace {

using engine::LocalTime;
using engine::ManualClock;

// Turns all the fields into one string, so a table row can compare them at once. Weekdays count
// from Sunday as 0 and days of the year from 0. The date and time take up the first 19 characters,
// which the carry-over test relies on.
std::string show(const LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d wd%d yd%d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.weekday, t.yearDay);
    return buf;
}

TEST(ManualClockTest, StartsAtTheFirstOfJanuary2024Utc) {
    ManualClock c;
    EXPECT_EQ(c.unixSeconds(), 1704067200);
    EXPECT_EQ(c.now().micros, 0);
    EXPECT_EQ(show(c.localNow()), "2024-01-01 00:00:00 wd1 yd0");
    EXPECT_EQ(c.steadyNanos(), 0);
    EXPECT_FALSE(c.isLinked());
}

TEST(ManualClockTest, LocalTimeAcrossMidnightAndMonthEnds) {
    struct Case {
        int32_t offset;  // seconds east of UTC
        LocalTime start;
        // May be negative or fractional. The row with 1800.5 ends half a second past midnight,
        // which does not show in the text.
        double advance;
        std::string expected;
    };
    // The yd values reveal the leap day: 1 March is day 31 + 29 = 60 in 2024 but 31 + 28 = 59 in
    // 2023 and 2100.
    const std::vector<Case> cases = {
        {0, {2024, 1, 31, 23, 59, 59}, 1, "2024-02-01 00:00:00 wd4 yd31"},
        {0, {2024, 2, 28, 23, 59, 59}, 1, "2024-02-29 00:00:00 wd4 yd59"},  // leap day
        {0, {2024, 2, 29, 23, 59, 59}, 1, "2024-03-01 00:00:00 wd5 yd60"},
        {0, {2023, 2, 28, 23, 59, 59}, 1, "2023-03-01 00:00:00 wd3 yd59"},
        {0, {2100, 2, 28, 23, 0, 0}, 3600, "2100-03-01 00:00:00 wd1 yd59"},  // no leap day in 2100
        {0, {2024, 4, 30, 23, 59, 59}, 1, "2024-05-01 00:00:00 wd3 yd121"},
        {0, {2024, 12, 31, 23, 59, 59}, 1, "2025-01-01 00:00:00 wd3 yd0"},
        {0, {2024, 12, 31, 12, 0, 0}, 0, "2024-12-31 12:00:00 wd2 yd365"},
        {0, {2024, 6, 15, 23, 30, 0}, 1800.5, "2024-06-16 00:00:00 wd0 yd167"},
        {8 * 3600, {2024, 1, 31, 23, 59, 59}, 1, "2024-02-01 00:00:00 wd4 yd31"},
        {-5 * 3600, {2024, 2, 29, 23, 59, 59}, 1, "2024-03-01 00:00:00 wd5 yd60"},
        {-5 * 3600, {2024, 3, 1, 0, 0, 0}, -1, "2024-02-29 23:59:59 wd4 yd59"},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        // The offset comes first because fromLocal uses it to read the start as local time; set
        // afterwards, it would shift the result.
        clock.setUtcOffset(c.offset);
        clock.set(clock.fromLocal(c.start));
        clock.advance(c.advance);
        EXPECT_EQ(show(clock.localNow()), c.expected) << "offset " << c.offset << " from " << show(c.start);
    }
}

TEST(ManualClockTest, TheOffsetMovesLocalTimeNotUnixTime) {
    ManualClock c(1706745600);  // 2024-02-01 00:00:00 UTC
    c.setUtcOffset(-8 * 3600);
    EXPECT_EQ(c.unixSeconds(), 1706745600);
    EXPECT_EQ(show(c.localNow()), "2024-01-31 16:00:00 wd3 yd30");
    // A new offset replaces the old one and is not added to it: midnight UTC becomes 09:00, not
    // 01:00.
    c.setUtcOffset(9 * 3600);
    EXPECT_EQ(show(c.localNow()), "2024-02-01 09:00:00 wd4 yd31");
}

TEST(ManualClockTest, FromLocalCarriesFieldsOverAsMktimeDoes) {
    ManualClock c;
    c.setUtcOffset(3600);
    struct Case {
        LocalTime in;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{2024, 3, 0, 6, 0, 0}, "2024-02-29 06:00:00"},   // day 0: the last day before
        {{2024, 1, 32, 6, 0, 0}, "2024-02-01 06:00:00"},  // tomorrow at 06:00 across a month end
        {{2024, 13, 1, 0, 0, 0}, "2025-01-01 00:00:00"},  // month 13
        {{2024, 1, 1, 0, 0, -1}, "2023-12-31 23:59:59"},  // a second before the year
        {{2024, 12, 31, 24, 0, 0}, "2025-01-01 00:00:00"},
    };
    for (const Case& k : cases) {
        // The trip to Unix seconds and back turns out-of-range fields into a real date: day 0 of
        // March 2024 comes back as 29 February.
        const LocalTime out = c.local(c.fromLocal(k.in));
        EXPECT_EQ(show(out).substr(0, 19), k.expected);
    }
    const LocalTime noon{2024, 7, 4, 12, 30, 15};
    // The clock is an hour east of UTC, so 12:30:15 local is 11:30:15 UTC and the Unix time is
    // 3600 lower.
    EXPECT_EQ(c.fromLocal(noon), 1720096215 - 3600);  // 12:30:15 UTC, an hour earlier
}

TEST(ManualClockTest, MicrosecondsAndFractionalAdvances) {
    ManualClock c;
    c.set(1000, 250000);
    EXPECT_EQ(c.now().seconds, 1000);
    EXPECT_EQ(c.now().micros, 250000);
    c.advance(0.5);
    EXPECT_EQ(c.now().micros, 750000);
    // 750000 + 500000 micros overflow into the next second: 1001 s and 250000 micros.
    c.advance(0.5);
    EXPECT_EQ(c.now().seconds, 1001);
    EXPECT_EQ(c.now().micros, 250000);

    // Sixty frames of 1/60 s make exactly one second; rounding does not drift.
    c.set(2000);
    // 3600 steps make one minute. A step is 16666.67 micros; rounding each to 16667 would gain
    // 1200 micros by the end, so reaching exactly 0 means the fractions are kept between steps.
    for (int i = 0; i < 60 * 60; ++i)
        c.advance(1.0 / 60.0);
    EXPECT_EQ(c.now().seconds, 2060);
    EXPECT_EQ(c.now().micros, 0);
}

TEST(ManualClockTest, SteadyTimeFollowsForwardMovesAndNeverGoesBack) {
    ManualClock c(1000);
    c.advance(2.5);
    EXPECT_EQ(c.steadyNanos(), 2500000000);
    EXPECT_EQ(c.steadyMillis(), 2500);
    c.set(500);  // wall time back
    EXPECT_EQ(c.steadyNanos(), 2500000000);
    // Steady time adds up forward moves and is not measured from the start value: 2.5 s from the
    // advance plus the 10 s from 500 to 510 give 12.5 s, although the wall clock is far below its
    // initial 1000.
    c.set(510);  // and forward again
    EXPECT_EQ(c.steadyNanos(), 12500000000);
    c.advance(-1.0);
    EXPECT_EQ(c.unixSeconds(), 509);
    EXPECT_EQ(c.steadyNanos(), 12500000000);
}

TEST(SystemClockTest, AgreesWithTheCLibrary) {
    engine::SystemClock c;
    // time() reads the coarse clock, which may trail the precise one by a tick at a second boundary.
    const time_t before = time(nullptr);
    const engine::TimeValue now = c.now();
    EXPECT_GE(now.seconds, before);
    EXPECT_LE(now.seconds, time(nullptr) + 1);
    EXPECT_GE(now.micros, 0);
    EXPECT_LT(now.micros, 1000000);

    // In UTC these are the epoch, the start of 29 February 2000, the last second of 2023 and the
    // start of 1 July 2024. Both sides convert with the machine's own time zone, so the expected
    // fields are not fixed here.
    for (int64_t t : {int64_t{0}, int64_t{951782400}, int64_t{1704067199}, int64_t{1719792000}}) {
        time_t tt = static_cast<time_t>(t);
        tm parts{};
        localtime_r(&tt, &parts);
        const LocalTime local = c.local(t);
        // The C library counts years from 1900 and months from 0, whereas LocalTime holds the
        // calendar numbers.
        EXPECT_EQ(local.year, parts.tm_year + 1900);
        EXPECT_EQ(local.month, parts.tm_mon + 1);
        EXPECT_EQ(local.day, parts.tm_mday);
        EXPECT_EQ(local.hour, parts.tm_hour);
        EXPECT_EQ(local.weekday, parts.tm_wday);
        EXPECT_EQ(local.yearDay, parts.tm_yday);
        EXPECT_EQ(c.fromLocal(local), t);
    }
    const int64_t a = c.steadyNanos();
    EXPECT_LE(a, c.steadyNanos());
}

TEST(ClockTest, TheInstalledClockAnswersAndTheScopePutsTheOldOneBack) {
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&engine::clock()), nullptr);
    {
        // Constructing the control installs its clock as the one engine::clock() returns, and
        // leaving the block takes it out again.
        engine::test::ClockControl time(1704067200);
        EXPECT_EQ(&engine::clock(), &time.clock());
        EXPECT_TRUE(time.clock().isLinked());
        time.setLocal(2024, 2, 29, 23, 59, 59);
        time.advance(1);
        EXPECT_EQ(show(engine::clock().localNow()), "2024-03-01 00:00:00 wd5 yd60");
        {
            engine::test::ClockControl inner(5);
            EXPECT_EQ(engine::clock().unixSeconds(), 5);
        }
        // The inner scope puts back the outer control's clock, not the system one, so scopes must
        // end in the reverse order of their start, as nested blocks do.
        EXPECT_EQ(&engine::clock(), &time.clock());
    }
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&engine::clock()), nullptr);
    // With nothing installed this answers null, while clock() still falls back to the system
    // clock.
    EXPECT_EQ(engine::installedClockOrNull(), nullptr);
}

}  // namespace
