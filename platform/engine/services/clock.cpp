/*
 * Supplies wall time, a steady counter and calendar conversion, either from the operating system
 * or from a clock moved by hand. The manual clock does its own calendar arithmetic with a fixed
 * UTC offset, so its results do not depend on the machine's time zone. Callers reach whichever
 * clock is installed through clock(), which falls back to the system clock when there is none.
 */
#include "engine/services/clock.h"

#include <time.h>

#include <cmath>

namespace engine {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kSecondsPerDay = 86400;

// Division in C++ rounds towards zero, which would put times before 1970 in the wrong day:
// floorDiv(-1, 86400) is -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12), valid far beyond any real use.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day falls at the very end and January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives day 0.
    return era * 146097 + doe - 719468;
}

// Broken-down UTC time of a Unix time.
LocalTime brokenDown(int64_t t) {
    const int64_t days = floorDiv(t, kSecondsPerDay);
    // Never negative thanks to the floored day: t = -1 gives day -1 and second 86399, which is
    // 23:59:59 on 1969-12-31.
    const int64_t secs = t - days * kSecondsPerDay;
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing, so the last day of an era, 146096, becomes 145999 /
    // 365 = 399 and not year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);

    LocalTime out;
    out.year = static_cast<int>(y);
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>(secs / 60 % 60);
    out.second = static_cast<int>(secs % 60);
    const int64_t wd = (days + 4) % 7;  // 1970-01-01 was a Thursday
    // The remainder is negative for early dates: day -5 gives -1, which becomes 6, a Saturday.
    out.weekday = static_cast<int>(wd < 0 ? wd + 7 : wd);
    out.yearDay = static_cast<int>(days - daysFromCivil(y, 1, 1));
    return out;
}

// Unix time of a broken-down UTC time; out-of-range fields carry over as mktime does.
int64_t fromBrokenDown(const LocalTime& t) {
    int64_t month0 = static_cast<int64_t>(t.month) - 1;
    // Month 14 of 2023 becomes February 2024, and month 0 becomes December of the year before.
    int64_t year = static_cast<int64_t>(t.year) + floorDiv(month0, 12);
    month0 -= floorDiv(month0, 12) * 12;
    const int64_t days = daysFromCivil(year, month0 + 1, 1) + static_cast<int64_t>(t.day) - 1;
    return days * kSecondsPerDay + static_cast<int64_t>(t.hour) * 3600 + static_cast<int64_t>(t.minute) * 60 +
           t.second;
}

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> installed;
    return installed;
}

SystemClock& systemClock() {
    static SystemClock c;
    return c;
}

}  // namespace

// ---- SystemClock ----

TimeValue SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return TimeValue{static_cast<int64_t>(ts.tv_sec), static_cast<int32_t>(ts.tv_nsec / 1000)};
}

int64_t SystemClock::steadyNanos() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

LocalTime SystemClock::local(int64_t unixSeconds) const {
    time_t t = static_cast<time_t>(unixSeconds);
    tm parts{};
    // When the system cannot convert the time, the fields are given in UTC.
    if (!localtime_r(&t, &parts)) return brokenDown(unixSeconds);
    LocalTime out;
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    out.weekday = parts.tm_wday;
    out.yearDay = parts.tm_yday;
    return out;
}

int64_t SystemClock::fromLocal(const LocalTime& local) const {
    tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&parts));
}

// ---- ManualClock ----

ManualClock::ManualClock(int64_t unixSeconds) : nanos_(unixSeconds * kNanosPerSecond) {}

TimeValue ManualClock::now() const {
    // Flooring keeps the microseconds between 0 and 999999 before 1970 too: -1 ns is second -1
    // with 999999 µs.
    const int64_t seconds = floorDiv(nanos_, kNanosPerSecond);
    const int64_t rest = nanos_ - seconds * kNanosPerSecond;
    return TimeValue{seconds, static_cast<int32_t>(rest / 1000)};
}

int64_t ManualClock::steadyNanos() const {
    return steady_;
}

LocalTime ManualClock::local(int64_t unixSeconds) const {
    return brokenDown(unixSeconds + utcOffset_);
}

int64_t ManualClock::fromLocal(const LocalTime& local) const {
    return fromBrokenDown(local) - utcOffset_;
}

void ManualClock::set(int64_t unixSeconds, int32_t micros) {
    moveTo(unixSeconds * kNanosPerSecond + static_cast<int64_t>(micros) * 1000);
    // A remainder left from earlier steps must not shift the time just set.
    carry_ = 0.0;
}

void ManualClock::setUtcOffset(int32_t seconds) {
    utcOffset_ = seconds;
}

void ManualClock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Whole nanoseconds move now; the rounding remainder is carried, so 60 steps of 1/60 s make 1 s.
    const double exact = seconds * 1e9 + carry_;
    // Steps of 1/60 s move 16666667, 16666666 and 16666667 ns, so three of them make exactly 50
    // ms.
    const double whole = std::nearbyint(exact);
    carry_ = exact - whole;
    moveTo(nanos_ + static_cast<int64_t>(whole));
}

// After a jump from 100 s back to 40 s, a move to 50 s adds 10 s to the steady value.
void ManualClock::moveTo(int64_t nanos) {
    // The steady value follows forward moves and never goes back.
    if (nanos > nanos_) steady_ += nanos - nanos_;
    nanos_ = nanos;
}

// ---- the installed clock ----

Clock& clock() {
    // Do not keep the returned reference across setClock(), which may destroy the clock it refers
    // to.
    const std::shared_ptr<Clock>& installed = installedClock();
    return installed ? *installed : systemClock();
}

// Passing null brings the system clock back.
void setClock(std::shared_ptr<Clock> next) {
    installedClock() = std::move(next);
}

std::shared_ptr<Clock> installedClockOrNull() {
    return installedClock();
}

}  // namespace engine
