// cc::Time: calendar numbers the framework's server requests carry.
//
// Weeks follow the international rule: a week runs Monday to Sunday and belongs to the year that
// holds its Thursday, so 2024-12-30 lies in week 1 of 2025 and 2021-01-03 in week 53 of 2020.
//
//   const cc::Time::Week week = cc::Time::toWeek(engine::clock().unixSeconds());
//   std::printf("%04dW%02d", week.year, week.week);
#pragma once

#include <cstdint>

namespace cc {

class Time {
public:
    struct Week {
        int year = 1970;  // the year the week belongs to, which can differ from the date's own
        int week = 1;     // 1..53
        bool operator==(const Week&) const = default;
    };

    // The week of a Gregorian date (month 1..12, day 1..31). Days or months out of range carry over:
    // day 0 is the last day of the month before, month 13 the January after.
    static Week toWeek(int year, int month, int day);
    // The week of a Unix time on the local clock (engine::clock()).
    static Week toWeek(int64_t unixSeconds);

    Time() = delete;
};

}  // namespace cc
