/*
 * Swaps a manual clock in as the engine's clock for one object's lifetime.
 */
#include "testing/clock_control.h"

namespace engine::test {

ClockControl::ClockControl(int64_t unixSeconds, bool linked)
    : clock_(std::make_shared<ManualClock>(unixSeconds)), previous_(installedClockOrNull()) {
    // The initializer list has already saved the installed clock, which may be null, before
    // setClock replaces it.
    clock_->link(linked);
    setClock(clock_);
}

ClockControl::~ClockControl() {
    setClock(previous_);
}

void ClockControl::setLocal(int year, int month, int day, int hour, int minute, int second) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    clock_->set(clock_->fromLocal(t));
}

}  // namespace engine::test
