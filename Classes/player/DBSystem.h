// DBSystem: the seven-day daily bonus. It keeps the cycle day that the next claim pays, when the next
// claim opens (06:00 local time of the day after a claim), whether the current day's normal and
// doubled (rewarded-video) claims were taken, and the calendar day of the last claim, from which a
// skipped day restarts the cycle. A bonus day runs from 06:00 to 06:00; a claim opens the next one
// at 06:00 of the calendar day after it, so the first bonus day of the next claim is the stored
// calendar day plus one, and load() restarts the cycle once the bonus day is two past it.
//
// The daily-bonus form claims: addProIdx(1), updateNextTime(), setLastDay(today),
// setIsVideoGet(true) for a doubled claim, setIsNormalGet(true), then grants the day's rewards.
#pragma once

#include <cstdint>
#include <string>

#include "orvCore/component/base/SingletonT.h"

namespace orv {
class RDDailyBonusData;
}

class DBSystem : public cc::SingletonT<DBSystem> {
    friend class cc::SingletonT<DBSystem>;

public:
    static constexpr int kCycleDays = 7;
    static constexpr int kOpenHour = 6;

    void load();

    int getProIdx() const { return proIdx; }
    // The cycle day that the last claim paid.
    int getPreProIdx() const { return proIdx == 0 ? kCycleDays - 1 : proIdx - 1; }
    void addProIdx(int n);
    // The next claim opens tomorrow at 06:00 local time.
    void updateNextTime();
    void setLastDay(int day);
    void setIsNormalGet(bool taken);
    void setIsVideoGet(bool taken);
    bool canCollected() const;
    int64_t getRemainingTime() const;
    // "hh:mm:ss" until the next claim opens.
    std::string getCntDown() const;
    // Whether nothing is left to claim now; clears both claim flags once the next claim is open.
    bool isBonusAllGet();
    orv::RDDailyBonusData* getRDData() const { return rdData; }
    void saveProIdx() const;
    void updateLastTime();
    void saveLastTime() const;

    // Today's bonus day: the day number, less one before 06:00.
    static int bonusDay();

    int proIdx = 0;
    int64_t lastTime = 0;
    int64_t nextTime = 0;
    bool isVideoGet = false;
    bool isNormalGet = false;
    int lastDays = 0;
    orv::RDDailyBonusData* rdData = nullptr;

private:
    DBSystem() = default;
    ~DBSystem() override = default;
};
