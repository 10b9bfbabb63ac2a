/*
 * Tests the game record's start values, its play-time counter and the scheduling of the start ad.
 * The record and the user manager are singletons, so the fixture destroys both around each test
 * and the next getInstance() builds them anew. Time passes only through frames(), where 60 steps
 * make one second. Limits and launch counts are set on the user manager before the record is asked
 * to schedule anything, and the results are read from the scheduler, the user manager and the
 * settings.
 */
#include "gameplay/level/GameData.h"

#include <gtest/gtest.h>

#include "engine/core/scheduler.h"
#include "engine/services/settings.h"
#include "player/UserManager.h"
#include "testing/harness.h"

namespace {

class GameDataTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::destroyInstance();
        UserManager::destroyInstance();
    }
    // The singletons go before the engine context, since the record's timers sit in that context's
    // scheduler.
    void TearDown() override {
        GameData::destroyInstance();
        UserManager::destroyInstance();
        EngineTest::TearDown();
    }

    engine::Scheduler& scheduler() { return context().scheduler(); }
};

TEST_F(GameDataTest, StartsWithTheInitialValues) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->maxLevel, 7000);
    EXPECT_EQ(data->currentLevel, 1);
    EXPECT_FALSE(data->newLevelUnlocked);
    EXPECT_FALSE(data->preLevelLightning);
    EXPECT_FALSE(data->preLevelExtraShots);
    EXPECT_EQ(data->playSeconds, 0);
    EXPECT_FALSE(data->leftLevelFromPause);
    EXPECT_TRUE(data->videoProps.empty());
}

TEST_F(GameDataTest, LoadAllTakesTheTopLevelAndCountsWholeSeconds) {
    // Has to be set before loadAll(), which takes the current level from it.
    UserManager::getInstance()->userRef->topLevelId = 42;
    GameData* data = GameData::getInstance();
    data->loadAll();
    EXPECT_EQ(data->currentLevel, 42);
    EXPECT_TRUE(scheduler().isScheduled(data, "Timer"));
    frames().steps(59);
    EXPECT_EQ(data->playSeconds, 0);
    frames().steps(1);
    EXPECT_EQ(data->playSeconds, 1);
    // 5940 more frames are 99 seconds, giving 100 in total with no drift.
    frames().steps(60 * 99);
    EXPECT_EQ(data->playSeconds, 100);
}

TEST_F(GameDataTest, RestartingTheTimerDoesNotCountTwice) {
    GameData* data = GameData::getInstance();
    data->initTimer();
    frames().steps(30);
    data->initTimer();  // replaces the schedule in place and starts its second afresh
    // 90 frames in all. A surviving first timer would fire at frame 60 and the new one at 90,
    // making 2.
    frames().steps(60);
    EXPECT_EQ(data->playSeconds, 1);
}

TEST_F(GameDataTest, EndingTheRecordStopsItsTimers) {
    GameData::getInstance()->initTimer();
    // A first launch would be refused, leaving no ad timer for the record to cancel.
    UserManager::getInstance()->enterGameTimes = 2;
    GameData::getInstance()->scheduleStartAd(1, 0.5f);
    GameData::destroyInstance();
    EXPECT_EQ(scheduler().timerCount(), 0u);
    // Two seconds, well past both the one-second tick and the half-second ad delay.
    frames().steps(120);  // nothing left to call into the ended record
}

TEST_F(GameDataTest, StartInterstitialFollowsTheDailyAndLaunchLimits) {
    struct Case {
        const char* name;
        int times;
        int shownToday;
        int launches;
        bool scheduled;
    };
    const Case cases[] = {
        {"switched off", -1, 0, 5, false},
        {"first launch", 3, 0, 1, false},
        {"daily limit reached", 2, 2, 3, false},
        {"second launch, under the limit", 2, 1, 2, true},
        {"limit 0", 0, 0, 4, false},
    };
    for (const Case& c : cases) {
        // Drops the schedule an earlier case may have left, which would otherwise make
        // isScheduled() true for a refused case.
        GameData::destroyInstance();
        UserManager* user = UserManager::getInstance();
        user->startADTimes = c.shownToday;
        user->enterGameTimes = c.launches;
        EXPECT_EQ(GameData::getInstance()->scheduleStartAd(c.times, 1.0f), c.scheduled) << c.name;
        EXPECT_EQ(scheduler().isScheduled(GameData::getInstance(), "StartAd"), c.scheduled) << c.name;
    }
}

TEST_F(GameDataTest, StartInterstitialCountsOnceAfterItsDelay) {
    UserManager* user = UserManager::getInstance();
    user->enterGameTimes = 3;
    user->startADTimes = 0;
    ASSERT_TRUE(GameData::getInstance()->scheduleStartAd(2, 0.5f));
    // Half a second is 30 frames: nothing may happen at 29, and the count goes up at 30.
    frames().steps(29);
    EXPECT_EQ(user->startADTimes, 0);
    frames().steps(1);
    EXPECT_EQ(user->startADTimes, 1);
    // The new count is also saved; the default of -1 tells a missing entry from a stored one.
    EXPECT_EQ(engine::Settings::instance().getInt("RemoteConfig_StartADTimes", -1), 1);
    frames().steps(600);
    EXPECT_EQ(user->startADTimes, 1);
}

TEST_F(GameDataTest, ShowOpenAdsSchedulesNothingWhileTheAdSettingIsOff) {
    // Five launches rule out the first-launch limit as the reason that nothing is scheduled.
    UserManager::getInstance()->enterGameTimes = 5;
    GameData::getInstance()->showOpenAds();
    EXPECT_FALSE(scheduler().isScheduled(GameData::getInstance(), "StartAd"));
}

}  // namespace
