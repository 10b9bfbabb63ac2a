#include "orvCore/component/base/Time.h"

#include "engine/services/clock.h"

namespace cc {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 of a proleptic Gregorian date with month 1..12 (any day, carried over).
int64_t daysFromCivil(int64_t year, int month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The year of a day count from 1970-01-01.
int64_t yearOfDays(int64_t days) {
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

// 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday.
int isoWeekday(int64_t days) {
    const int64_t fromMonday = (days + 3) % 7;
    return static_cast<int>(fromMonday < 0 ? fromMonday + 7 : fromMonday) + 1;
}

// The day count of the Monday that starts week 1 of a year: the Monday of the week holding 4 January.
int64_t firstMonday(int64_t year) {
    const int64_t january4 = daysFromCivil(year, 1, 4);
    return january4 - (isoWeekday(january4) - 1);
}

}  // namespace

Time::Week Time::toWeek(int year, int month, int day) {
    const int64_t monthIndex = static_cast<int64_t>(month) - 1;
    const int64_t carriedYear = year + floorDiv(monthIndex, 12);
    const int normalMonth = static_cast<int>(monthIndex - floorDiv(monthIndex, 12) * 12) + 1;
    const int64_t days = daysFromCivil(carriedYear, normalMonth, day);

    int64_t weekYear = yearOfDays(days);
    if (days >= firstMonday(weekYear + 1)) {
        ++weekYear;
    } else if (days < firstMonday(weekYear)) {
        --weekYear;
    }
    return {static_cast<int>(weekYear), static_cast<int>((days - firstMonday(weekYear)) / 7) + 1};
}

Time::Week Time::toWeek(int64_t unixSeconds) {
    const engine::LocalTime local = engine::clock().local(unixSeconds);
    return toWeek(local.year, local.month, local.day);
}

}  // namespace cc
