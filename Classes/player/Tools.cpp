/*
 * Packs integer maps and pairs into flat text and back, and turns calendar dates into running day
 * numbers and back. The parsers cut text with split and convert each field with readField, so
 * malformed input gives skipped pieces or a 0 rather than an error. The date side rests on
 * monthLength and daysBeforeMonth, with months counted from 0. Only getRealDays reads the clock.
 */
#include "player/Tools.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string_view>

#include "engine/services/clock.h"

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int monthLength(int year, int month) {
    // Month 1 is February. The table lookup has no range check, so callers keep month within
    // 0..11.
    return month == 1 && Tools::isLeapYear(year) ? 29 : kMonthDays[month];
}

}  // namespace

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    const std::string::size_type end = text.find('\0');
    const std::string_view view(text.data(), end == std::string::npos ? text.size() : end);
    const std::string_view seps(separators.data(), separators.size());
    std::string_view::size_type pos = 0;
    while (pos < view.size()) {
        const auto start = view.find_first_not_of(seps, pos);
        if (start == std::string_view::npos) break;
        auto stop = view.find_first_of(seps, start);
        if (stop == std::string_view::npos) stop = view.size();
        pieces.emplace_back(view.substr(start, stop - start));
        pos = stop;
    }
    return pieces;
}

int Tools::readField(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the value is past the 32-bit range, further digits are consumed but not added, so a
        // long run cannot overflow the 64-bit value. Clamping waits for the sign because INT_MIN
        // reaches one further than INT_MAX.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void Tools::praseString(const std::string& text, std::map<int, int>& out) {
    for (const std::string& piece : split(text, ",")) {
        const std::vector<std::string> fields = split(piece, "_");
        if (fields.size() < 2) continue;
        out[readField(fields[0])] = readField(fields[1]);
    }
}

void Tools::praseString(const std::string& text, std::pair<int, int>& out) {
    const std::vector<std::string> fields = split(text, "_");
    if (fields.size() < 2) return;
    out = {readField(fields[0]), readField(fields[1])};
}

std::string Tools::toString(const std::map<int, int>& values) {
    std::string text;
    // The longest piece, -2147483648 twice with its underscore and comma, takes 24 characters plus
    // the NUL.
    char piece[32];
    for (const auto& [key, value] : values) {
        std::snprintf(piece, sizeof piece, "%d_%d,", key, value);
        text += piece;
    }
    return text;
}

bool Tools::isLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int Tools::daysBeforeMonth(int year, int month) {
    const int y = year - 1;
    // For 1970, y is 1969: 718685 + 492 - 19 + 4 = 719162, the day number of 1970-01-01.
    int days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 0; m < month && m < 12; ++m)
        days += monthLength(year, m);
    return days;
}

int Tools::date2Days(int yearsSince1900, int month, int day) {
    if (yearsSince1900 < 0) yearsSince1900 = 0;
    return daysBeforeMonth(yearsSince1900 + 1900, month) + day - 1;
}

int Tools::getRealDays() {
    const engine::LocalTime now = engine::clock().localNow();
    return date2Days(now.year - 1900, now.month - 1, now.day);
}

void Tools::days2Date(int& yearsSince1900, int& month, int& day, int dayNumber) {
    const long long n = static_cast<long long>(dayNumber) + 1;
    long long y = n / 365;
    // y is guessed with 365-day years, so it can only be too high. Taking off the leap days of
    // those y years (n / 1460 equals y / 4) leaves the day within year y + 1, which may be zero or
    // negative.
    long long r = n % 365 - n / 1460 + n / 36500 - n / 146000;
    // Hands back year y until r is positive. Day 719162 starts with y = 1970 and r = -364; adding
    // 365 gives r = 1 and y = 1969, hence 1970-01-01.
    while (r <= 0) {
        r += isLeapYear(static_cast<int>(y)) ? 366 : 365;
        --y;
    }
    const int year = static_cast<int>(y + 1);
    int m = 0;
    while (m < 11 && r > monthLength(year, m)) {
        r -= monthLength(year, m);
        ++m;
    }
    yearsSince1900 = year - 1900;
    month = m;
    day = static_cast<int>(r);
}

std::string Tools::formatTime(int seconds, bool withHours, bool emptyWhenZero, bool withoutColons) {
    int h = 0, m = 0, s = 0;
    // Negative input stays at zero. 3725 seconds gives 1, 62 - 60 = 2 and 5: "01:02:05" with
    // hours, "01:02" without.
    if (seconds >= 0) {
        s = seconds % 60;
        h = seconds / 3600;
        m = seconds / 60 - h * 60;
    }
    if (h == 0 && m == 0 && s == 0 && emptyWhenZero) return {};
    char text[48];
    if (withHours) {
        std::snprintf(text, sizeof text, withoutColons ? "%02d%02d%02d" : "%02d:%02d:%02d", h, m, s);
    } else if (h >= 1) {
        // The hours-and-minutes form keeps its colon either way.
        std::snprintf(text, sizeof text, "%02d:%02d", h, m);
    } else {
        std::snprintf(text, sizeof text, withoutColons ? "%02d%02d" : "%02d:%02d", m, s);
    }
    return text;
}
