// Clock control for tests: a ManualClock installed as engine::clock() for one scope.
//
//   engine::test::ClockControl time;          // 2024-01-01 00:00:00 UTC, linked to frames
//   time.setLocal(2024, 1, 31, 23, 59, 59);   // in the clock's zone (UTC unless setUtcOffset)
//   time.advance(1.0);                        // now 2024-02-01 00:00:00
//
// The clock installed before is put back when the scope ends.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/services/clock.h"

namespace engine::test {

inline constexpr int64_t kDefaultStartTime = 1704067200;  // 2024-01-01 00:00:00 UTC

class ClockControl {
public:
    explicit ClockControl(int64_t unixSeconds = kDefaultStartTime, bool linked = true);
    ~ClockControl();
    ClockControl(const ClockControl&) = delete;
    ClockControl& operator=(const ClockControl&) = delete;

    ManualClock& clock() { return *clock_; }
    const std::shared_ptr<ManualClock>& shared() const { return clock_; }

    void set(int64_t unixSeconds, int32_t micros = 0) { clock_->set(unixSeconds, micros); }
    void advance(double seconds) { clock_->advance(seconds); }
    void setUtcOffset(int32_t seconds) { clock_->setUtcOffset(seconds); }
    void link(bool linked) { clock_->link(linked); }
    // Sets the clock to a local date and time (month 1..12) in its zone.
    void setLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

}  // namespace engine::test
