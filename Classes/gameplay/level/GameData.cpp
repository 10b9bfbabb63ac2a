/*
 * Runs two timers on the engine's scheduler, a play-time counter and a delayed start-up ad, both
 * owned by the singleton. The ad passes through a settings callback, then the limit checks, then
 * the timer, and is counted only when that fires.
 */
#include "gameplay/level/GameData.h"

#include "engine/core/scheduler.h"
#include "engine/services/log.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace {

constexpr const char* kTimerKey = "Timer";
constexpr const char* kStartAdKey = "StartAd";

}  // namespace

std::function<std::pair<int, float>()> GameData::_startAdSetting;
std::function<void()> GameData::_showStartAd;

// Both timer callbacks capture this, so they must be gone before the object is.
GameData::~GameData() {
    if (engine::Scheduler* scheduler = engine::Scheduler::current()) scheduler->unscheduleAll(this);
    videoProps.clear();
}

void GameData::loadAll() {
    currentLevel = UserManager::getInstance()->userRef->topLevelId;
    initTimer();
}

void GameData::initTimer() {
    engine::Scheduler* scheduler = engine::Scheduler::current();
    if (!scheduler) {
        engine::log::warn("GameData: no scheduler; the play-time counter does not run");
        return;
    }
    scheduler->schedule(
        this, kTimerKey, [this](float) { ++playSeconds; }, engine::TimerPlan{1.0, engine::kForever, 0});
}

void GameData::showOpenAds() {
    if (!_startAdSetting) return;
    const auto [times, delay] = _startAdSetting();  // per day, seconds
    scheduleStartAd(times, delay);
}

bool GameData::scheduleStartAd(int times, float delay) {
    if (times == -1) return false;
    UserManager* user = UserManager::getInstance();
    // With a limit of 3, counts 0 to 2 pass and 3 is refused; a limit of 0 refuses at once.
    if (user->startADTimes >= times) return false;
    if (user->enterGameTimes < 2) return false;
    engine::Scheduler* scheduler = engine::Scheduler::current();
    if (!scheduler) return false;
    scheduler->scheduleOnce(
        this, kStartAdKey, [this](float) { startAdDue(); }, delay);
    return true;
}

void GameData::startAdDue() {
    UserManager* user = UserManager::getInstance();
    // Raised and stored before the ad is shown, so the count does not depend on how the showing
    // ends.
    ++user->startADTimes;
    writeSetting(SettingsKeys::RemoteConfig_StartADTimes, user->startADTimes);
    if (_showStartAd) _showStartAd();
}
