// The daily bonus: claims and the 06:00 opening over a run of days, the restart of the cycle after
// a skipped bonus day, and what is left to claim with and without a rewarded video.
#include "player/DBSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "MetaGameFixture.h"
#include "engine/services/clock.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/rundata/RunDataReaders.h"

namespace {

using orv_test::MetaGameTest;

class DailyBonus : public MetaGameTest {
protected:
    void TearDown() override {
        DBSystem::destroyInstance();
        MetaGameTest::TearDown();
    }

    DBSystem& launchAt(int year, int month, int day, int hour, int minute = 0) {
        at(year, month, day, hour, minute);
        launchPlayer();
        DBSystem::destroyInstance();
        DBSystem::getInstance()->load();
        return bonus();
    }
    DBSystem& bonus() { return *DBSystem::getInstance(); }

    // What the daily-bonus form does for a claim.
    void claim(bool doubled = false) {
        bonus().addProIdx(1);
        bonus().updateNextTime();
        bonus().setLastDay(Tools::getRealDays());
        if (doubled) bonus().setIsVideoGet(true);
        if (!bonus().isNormalGet) bonus().setIsNormalGet(true);
    }
    int64_t localTime(int year, int month, int day, int hour) {
        engine::LocalTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        return engine::clock().fromLocal(t);
    }
};

TEST_F(DailyBonus, TheNextClaimOpensAtSixTheFollowingMorning) {
    struct Case {
        int day, hour;
        int openDay;  // day of May 2024 at 06:00
    };
    for (const Case& c : {Case{10, 23, 11}, Case{11, 5, 12}, Case{12, 6, 13}, Case{31, 22, 32}}) {
        launchAt(2024, 5, c.day, c.hour);
        claim();
        EXPECT_EQ(bonus().nextTime, localTime(2024, 5, c.openDay, 6)) << c.day << " " << c.hour;
        EXPECT_EQ(readSetting(SettingsKeys::DailyBonusNextTime), static_cast<int32_t>(bonus().nextTime));
    }
    // A claim at 05:00 opens 25 hours later.
    launchAt(2024, 6, 3, 5);
    claim();
    EXPECT_EQ(bonus().getRemainingTime(), 25 * 3600);
    EXPECT_EQ(bonus().getCntDown(), "25:00:00");
    EXPECT_FALSE(bonus().canCollected());
}

TEST_F(DailyBonus, ASkippedBonusDayRestartsTheCycle) {
    struct Step {
        int day, hour;
        bool claims;
        int proIdx;  // after load
    };
    const Step steps[] = {
        {10, 20, true, 0},  // first claim pays day 0
        {11, 7, true, 1},   // the next bonus day: no reset
        {12, 5, false, 2},  // still bonus day 11
        {13, 5, true, 2},   // bonus day 12: one day after the last claim
        {14, 7, false, 3},  // bonus day 14 follows bonus day 13
        {15, 7, false, 0},  // bonus day 15: a whole bonus day (14) passed without a claim
    };
    for (const Step& s : steps) {
        DBSystem& b = launchAt(2024, 7, s.day, s.hour);
        EXPECT_EQ(b.getProIdx(), s.proIdx) << s.day;
        if (s.claims) claim();
    }
    // The reset lives in memory until a claim writes it.
    EXPECT_EQ(readSetting(SettingsKeys::DailyBonusProIdx), 3);
    claim();
    EXPECT_EQ(readSetting(SettingsKeys::DailyBonusProIdx), 1);
    EXPECT_EQ(bonus().getPreProIdx(), 0);
}

// The bonus day turns at 06:00: launches at 05:59, 06:00 and 06:59 after a claim on day 10 at 20:00.
// The next claim opens once day 11's 06:00:00 has passed; the cycle goes on until day 11's bonus
// day has passed without a claim.
TEST_F(DailyBonus, TheBonusDayTurnsAtSix) {
    struct Launch {
        int day, hour, minute;
        int proIdx;  // after load
        bool open;   // the next claim can be taken
    };
    const Launch launches[] = {
        {11, 5, 59, 1, false}, {11, 6, 0, 1, false}, {11, 6, 59, 1, true},
        {12, 5, 59, 1, true},  {12, 6, 0, 0, true},  {12, 6, 59, 0, true},
    };
    for (const Launch& l : launches) {
        launchAt(2024, 7, 10, 20);
        DBSystem& fresh = bonus();
        fresh.proIdx = 0;
        fresh.saveProIdx();
        fresh.setIsNormalGet(false);
        claim();
        DBSystem& b = launchAt(2024, 7, l.day, l.hour, l.minute);
        EXPECT_EQ(b.getProIdx(), l.proIdx) << l.day << " " << l.hour << ":" << l.minute;
        EXPECT_EQ(b.canCollected(), l.open) << l.day << " " << l.hour << ":" << l.minute;
    }
}

TEST_F(DailyBonus, TheCycleWrapsAfterItsSeventhDay) {
    DBSystem& b = launchAt(2024, 8, 1, 12);
    b.addProIdx(6);
    EXPECT_EQ(b.getPreProIdx(), 5);
    b.addProIdx(1);
    EXPECT_EQ(b.getProIdx(), 0);
    EXPECT_EQ(b.getPreProIdx(), 6);
    // A stored day outside the cycle reads as the nearest day of it.
    writeSetting(SettingsKeys::DailyBonusProIdx, 9);
    EXPECT_EQ(launchAt(2024, 8, 1, 13).getProIdx(), 6);
    // A last claim day far in the past is a skipped day like any other.
    writeSetting(SettingsKeys::DailyBonusLastDays, INT32_MIN + 1);
    EXPECT_EQ(launchAt(2024, 8, 1, 14).getProIdx(), 0);
}

TEST_F(DailyBonus, WhatIsLeftToClaimDependsOnTheVideo) {
    DBSystem& b = launchAt(2024, 9, 1, 12);
    EXPECT_FALSE(b.isBonusAllGet());  // never claimed: open
    claim();
    sdk->rewardAdReady = false;
    EXPECT_TRUE(b.isBonusAllGet());
    sdk->rewardAdReady = true;
    EXPECT_FALSE(b.isBonusAllGet());  // the doubled claim is offered
    EXPECT_EQ(sdk->adCalls.back(), "hasRewardAd(passlevel)");
    b.setIsVideoGet(true);
    EXPECT_TRUE(b.isBonusAllGet());

    // The next morning the claim opens and both flags clear.
    DBSystem& next = launchAt(2024, 9, 2, 6, 1);
    EXPECT_TRUE(next.canCollected());
    EXPECT_FALSE(next.isBonusAllGet());
    EXPECT_FALSE(next.isNormalGet);
    EXPECT_FALSE(readSetting(SettingsKeys::DailyBonusIsVideoGet));
    EXPECT_FALSE(readSetting(SettingsKeys::DailyBonusIsNormalGet));
}

TEST_F(DailyBonus, TheReaderComesWithTheSystem) {
    EXPECT_EQ(launchAt(2024, 9, 1, 12).getRDData(), nullptr);  // no readers made
    tables({{6, R"(  fields card:pair claimed:pair today:pair
  row 1,1 1,2 1,3)"}});
    ASSERT_NE(launchAt(2024, 9, 1, 12).getRDData(), nullptr);
    EXPECT_EQ(bonus().getRDData()->bonuses.size(), 1u);
    bonus().updateLastTime();
    // Stored as a float: kept to the nearest 128 s at present-day times.
    EXPECT_LE(std::llabs(launchAt(2024, 9, 1, 12).lastTime - engine::clock().unixSeconds()), 64);
}

}  // namespace
