// The clock: the only source of time for the platform and for system code.
//
// engine::clock() answers the clock of the running context (a SystemClock unless a test or the host
// installs another). A ManualClock makes time deterministic; linked to the frame loop it advances by
// each frame's dt in phase 0.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

struct TimeValue {
    int64_t seconds = 0;  // Unix seconds
    int32_t micros = 0;   // 0..999999
};

// Broken-down local time, as the C library's struct tm but with a real year and a 1-based month.
struct LocalTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0..365
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeValue now() const = 0;
    virtual int64_t steadyNanos() const = 0;
    // Local broken-down time of a Unix time, in this clock's time zone.
    virtual LocalTime local(int64_t unixSeconds) const = 0;
    // The Unix time of a local broken-down time (weekday and yearDay are ignored). Fields out of
    // range carry over, as with the C library's mktime: day 0 is the last day of the month before.
    virtual int64_t fromLocal(const LocalTime& local) const = 0;

    int64_t unixSeconds() const { return now().seconds; }
    int64_t steadyMillis() const { return steadyNanos() / 1000000; }
    LocalTime localNow() const { return local(unixSeconds()); }
};

// Real time and the machine's time zone.
class SystemClock : public Clock {
public:
    TimeValue now() const override;
    int64_t steadyNanos() const override;
    LocalTime local(int64_t unixSeconds) const override;
    int64_t fromLocal(const LocalTime& local) const override;
};

// Time that moves only when told to. Its steady value follows every set and advance forwards; a move
// back in time leaves it where it is, since steady time never goes back.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t unixSeconds = 1704067200 /* 2024-01-01 00:00 UTC */);

    TimeValue now() const override;
    int64_t steadyNanos() const override;
    LocalTime local(int64_t unixSeconds) const override;
    int64_t fromLocal(const LocalTime& local) const override;

    void set(int64_t unixSeconds, int32_t micros = 0);
    void advance(double seconds);
    // Offset of local time from UTC in seconds (east positive); 0 by default.
    void setUtcOffset(int32_t seconds);
    int32_t utcOffset() const { return utcOffset_; }
    // A linked clock is advanced by the frame loop with every frame's dt.
    void link(bool linked) { linked_ = linked; }
    bool isLinked() const { return linked_; }

private:
    void moveTo(int64_t nanos);

    int64_t nanos_ = 0;   // Unix time in nanoseconds
    int64_t steady_ = 0;  // nanoseconds since construction; only ever grows
    double carry_ = 0.0;  // sub-nanosecond remainder of fractional advances
    int32_t utcOffset_ = 0;
    bool linked_ = false;
};

// The installed clock, or the system clock when none is installed. Main thread only.
Clock& clock();
// Installs the clock engine::clock() answers; null restores the system clock.
void setClock(std::shared_ptr<Clock> clock);
// The installed clock, or null while the system clock answers (so a scope can put it back).
std::shared_ptr<Clock> installedClockOrNull();

}  // namespace engine
