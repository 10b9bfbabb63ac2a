/*
 * Keeps the day's count of won levels, turns it into a stage of the win-streak table and decides
 * when the feature is open. load() restores the count, then finds the table reader and derives the
 * stage, so the runtime data readers must exist before it runs. setLevels() changes and stores the
 * count but leaves `stage` behind; getWSState() and checkPopCondition() report that gap until
 * updateStage() closes it.
 */
#include "player/WinStreakSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/config/RemoteConfig.h"
#include "engine/services/clock.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

bool showOn() {
    return RemoteConfig::getRemoteConfig("show_streak").show != 0;
}

// Brings a second count into 0..86399. The second step is needed because % keeps the sign of a
// negative operand: -3600 gives -3600, then 82800.
long long dayMod(long long seconds) {
    const long long day = WinStreakSystem::kDaySeconds;
    return ((seconds % day) + day) % day;
}

}  // namespace

WinStreakSystem::RemoteWindow WinStreakSystem::getWSRemoteConfigure() {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("show_streak");
    if (record.show == 0) return {};
    return {remoteInt(record.level), remoteInt(record.start_time), remoteInt(record.end_time)};
}

void WinStreakSystem::load() {
    const std::vector<std::string> stored =
        Tools::split(readSetting(SettingsKeys::WinStreak_LevelsWithTimeStamp), "_");
    // The stored text is "day_count". A count from an earlier day is reset and stamped with today;
    // otherwise it is kept, with a negative count taken as 0.
    const int day = stored.empty() ? 0 : Tools::readField(stored[0]);
    if (day < Tools::getRealDays()) {
        setLevels(0);
    } else {
        levels = stored.size() > 1
                     ? storedWithin(std::string(SettingsKeys::WinStreak_LevelsWithTimeStamp.name) + " count",
                                    Tools::readField(stored[1]), 0, INT32_MAX)
                     : 0;
    }
    lastCheckDays = readSetting(SettingsKeys::WinStreak_LastCheckDays);
    rdData = orv::RunDataManager::find<orv::RDWinStreakData>();
    stageCount = rdData ? static_cast<int>(rdData->stages.size()) : 0;
    // Comes last because the stage depends on both `levels` and `rdData`.
    updateStage();
}

void WinStreakSystem::setLevels(int n) {
    levels = n;
    char text[32];
    std::snprintf(text, sizeof text, "%d_%d", Tools::getRealDays(), n);
    writeSetting(SettingsKeys::WinStreak_LevelsWithTimeStamp, std::string(text));
}

int WinStreakSystem::getStageByLevels(int n) const {
    if (!rdData) return 0;
    int reached = 0;
    // Relies on ascending thresholds, as it stops at the first one above n. With thresholds 1, 3
    // and 5, n = 4 gives stage 2.
    for (const orv::WinStreak& row : rdData->stages) {
        if (row.threshold > n) break;
        ++reached;
    }
    return reached;
}

void WinStreakSystem::updateStage() {
    stage = getStageByLevels(levels);
    stageRewards.clear();
    // Stages count from 1, so stage 1 takes row 0; stage 0 has no row and leaves the rewards
    // empty.
    if (rdData && stage > 0 && static_cast<size_t>(stage) <= rdData->stages.size())
        stageRewards = rdData->stages[static_cast<size_t>(stage - 1)].rewardIds;
}

int WinStreakSystem::getWSState() const {
    const int now = getStageByLevels(levels);
    if (now == stage) return 0;
    return now < stage ? 1 : 2;
}

bool WinStreakSystem::checkPopCondition() const {
    if (!isWSOpen()) return false;
    // A newly reached stage pops even if today's check is done; otherwise the pop waits for a new
    // day.
    if (getStageByLevels(levels) > stage) return true;
    return lastCheckDays < Tools::getRealDays();
}

void WinStreakSystem::updateCheckDays() {
    lastCheckDays = Tools::getRealDays();
    writeSetting(SettingsKeys::WinStreak_LastCheckDays, lastCheckDays);
}

bool WinStreakSystem::isWSLevelOpen() const {
    // The switch is tested first because a hidden feature reports unlock level -1, which would let
    // ordinary levels pass.
    return showOn() && topLevel() >= getWSRemoteConfigure().level;
}

bool WinStreakSystem::isWSTimeOpen() const {
    return getRemainingTimes() <= 0;
}

bool WinStreakSystem::isWSOpen() const {
    return isWSLevelOpen() && isWSTimeOpen();
}

bool WinStreakSystem::isWSIconOpen() const {
    return showOn() && topLevel() > kIconLevel;
}

std::pair<int, int> WinStreakSystem::getWSBarPercent() const {
    return {topLevel() - kIconLevel, getWSRemoteConfigure().level - kIconLevel};
}

// Works on a 24-hour circle, so the period may cross midnight. For 22 to 6 the length is 28800: at
// 23:00, 3600 have passed and 25200 is returned; at 12:00, 50400 have passed and the answer is
// 50400 - 86400 = -36000. Equal hours give length 0, which is never closed.
int WinStreakSystem::getRemainingTimes() const {
    const RemoteWindow window = getWSRemoteConfigure();
    const long long start = static_cast<long long>(window.startHour) * 3600;
    const long long end = static_cast<long long>(window.endHour) * 3600;
    const long long sinceStart = dayMod(getDayTimes() - start);
    const long long left = dayMod(end - start) - sinceStart;
    if (left >= 0) return static_cast<int>(left);
    return static_cast<int>(sinceStart - kDaySeconds);
}

bool WinStreakSystem::checkItemReward(int id) const {
    return std::find(stageRewards.begin(), stageRewards.end(), id) != stageRewards.end();
}

int WinStreakSystem::getDayTimes() {
    const engine::LocalTime now = engine::clock().localNow();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

// Seconds from b forward to a, across midnight if needed: a = 3600 and b = 82800 give 7200.
int WinStreakSystem::getThroughDayTimes(int a, int b) {
    return static_cast<int>(dayMod(static_cast<long long>(a) - b));
}
