/*
 * Keeps the state of the daily bonus cycle in memory and in the settings. load() restores it and
 * restarts the cycle after a skipped day; the setters then change one value each and save it.
 * nextTime decides whether a claim is open, and the two claim flags tell what has been taken until
 * then.
 */
#include "player/DBSystem.h"

#include <cmath>

#include "app/SdkCalls.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/clock.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/rundata/RunDataReaders.h"

namespace {

int64_t now() {
    return engine::clock().unixSeconds();
}

// Whole seconds of a stored float time; a value that is no time at all reads 0.
int64_t floatSeconds(float value) {
    // Converting a float beyond the 64-bit range is undefined in C++, so such values, infinities
    // and NaN are caught before the cast.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f) return 0;
    return static_cast<int64_t>(value);
}

}  // namespace

int DBSystem::bonusDay() {
    const int day = Tools::getRealDays();
    return engine::clock().localNow().hour < kOpenHour ? day - 1 : day;
}

void DBSystem::load() {
    proIdx = readSettingWithin(SettingsKeys::DailyBonusProIdx, 0, kCycleDays - 1);
    lastTime = floatSeconds(readSetting(SettingsKeys::DailyBonusLastTime));
    nextTime = readSetting(SettingsKeys::DailyBonusNextTime);
    isNormalGet = readSetting(SettingsKeys::DailyBonusIsNormalGet);
    isVideoGet = readSetting(SettingsKeys::DailyBonusIsVideoGet);
    lastDays = readSetting(SettingsKeys::DailyBonusLastDays);

    const int today = bonusDay();
    // Counting yesterday as the last claim keeps the difference at 1, so a new player does not
    // trigger the restart below.
    if (lastDays == 0) lastDays = today - 1;  // never claimed
    // A whole bonus day passed without a claim (in 64 bits: the stored day may be any number).
    if (static_cast<int64_t>(today) - lastDays >= 2) {
        proIdx = 0;
        lastDays = today;
    }
    rdData = orv::RunDataManager::find<orv::RDDailyBonusData>();
}

void DBSystem::addProIdx(int n) {
    // n is reduced first so the sum cannot overflow, and the added cycle handles negative steps: 6
    // + 1 wraps to 0, and 0 - 1 to 6.
    proIdx = ((proIdx + n % kCycleDays) % kCycleDays + kCycleDays) % kCycleDays;
    saveProIdx();
}

void DBSystem::saveProIdx() const {
    writeSetting(SettingsKeys::DailyBonusProIdx, proIdx);
}

void DBSystem::updateNextTime() {
    const engine::Clock& clock = engine::clock();
    // Only the date of tomorrow is used: a claim at 23:00 opens the next one 7 hours later, one at
    // 02:00 after 28 hours.
    engine::LocalTime tomorrow = clock.local(now() + 86400);
    tomorrow.hour = kOpenHour;
    tomorrow.minute = 0;
    tomorrow.second = 0;
    nextTime = clock.fromLocal(tomorrow);
    writeSetting(SettingsKeys::DailyBonusNextTime, static_cast<int32_t>(nextTime));
}

void DBSystem::setLastDay(int day) {
    lastDays = day;
    writeSetting(SettingsKeys::DailyBonusLastDays, day);
}

void DBSystem::setIsNormalGet(bool taken) {
    isNormalGet = taken;
    writeSetting(SettingsKeys::DailyBonusIsNormalGet, taken);
}

void DBSystem::setIsVideoGet(bool taken) {
    isVideoGet = taken;
    writeSetting(SettingsKeys::DailyBonusIsVideoGet, taken);
}

bool DBSystem::canCollected() const {
    return nextTime < now();
}

int64_t DBSystem::getRemainingTime() const {
    return nextTime - now();
}

std::string DBSystem::getCntDown() const {
    const int64_t left = getRemainingTime();
    // Limits the 64-bit difference to the int range before narrowing it.
    const int seconds = left > INT32_MAX ? INT32_MAX : static_cast<int>(left < INT32_MIN ? INT32_MIN : left);
    return Tools::formatTime(seconds, true, false, false);
}

// This query also changes state: the first call after the next claim opens clears and saves both
// flags, so that claim can be taken.
bool DBSystem::isBonusAllGet() {
    if (nextTime < now()) {
        if (!isNormalGet) return false;
        setIsNormalGet(false);
        setIsVideoGet(false);
        return false;
    }
    if (!isNormalGet) return false;
    if (isVideoGet) return true;
    // With the normal claim taken, the doubled one counts as left only while a reward ad is
    // available.
    return !sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
}

void DBSystem::updateLastTime() {
    lastTime = now();
    saveLastTime();
}

void DBSystem::saveLastTime() const {
    writeSetting(SettingsKeys::DailyBonusLastTime, static_cast<float>(lastTime));
}
