// Stored numbers the game indexes or counts with are taken into their range when they are read: a
// value outside gives a warning and the nearest valid value, and the store keeps what it holds for the
// next save to correct.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MetaGameFixture.h"
#include "engine/services/settings.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/WinStreakSystem.h"

namespace {

using orv_test::MetaGameTest;

// Stores one value per case, launches, and compares three things: the value in memory, the warning
// in the log and the store, which must not change. The player data is loaded first, because its
// load() follows the level count set just before. The readers for the daily bonus, the challenge
// and the win streak then recreate their own singleton and load it, so that no value from an
// earlier case remains. TearDown() destroys these singletons, which would otherwise outlive the
// test.
class StoredRanges : public MetaGameTest {
protected:
    void TearDown() override {
        DBSystem::destroyInstance();
        ChallengeSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        MetaGameTest::TearDown();
    }
    // A launch as the preload makes it: the player data knows the levels on the map.
    UserManager& launchWithMap() {
        // Both the store and the player data are dropped, so load() starts from saved values and
        // not from those of the previous case.
        engine::Settings::reset();
        UserManager::destroyInstance();
        UserManager* user = UserManager::getInstance();
        // Has to be set before load(): the upper limit of the top level is this count plus one,
        // 7001.
        user->levelCount = 7000;
        user->load();
        return *user;
    }
};

TEST_F(StoredRanges, ValuesOutsideTheirRangeReadAsTheNearestValidOneWithAWarning) {
    // The fixed date gives the streak case a stored day equal to the current one: its text becomes
    // 739048_-2, leaving the count as the part out of range.
    at(2024, 6, 12);
    const std::string today = std::to_string(Tools::getRealDays());
    // Both steps are functions so that the loop can look at the store between them. read() also
    // performs the launch, so nothing is loaded before it is called.
    struct Case {
        const char* key;
        std::function<void()> store;  // the stored value
        std::function<int()> read;    // the value in memory after the launch
        int expected;
        const char* warning;  // null: in range, no warning
    };
    auto topLevel = [this] { return launchWithMap().userRef->topLevelId; };
    auto loginDays = [this] { return launchWithMap().newPlayerLoginDay; };
    // The bonus data is made anew after the launch; an instance left from the case before would
    // still hold that case's day.
    auto bonusDay = [this] {
        launchWithMap();
        DBSystem::destroyInstance();
        DBSystem::getInstance()->load();
        return DBSystem::getInstance()->proIdx;
    };
    auto challenge = [this] {
        launchWithMap();
        ChallengeSystem::destroyInstance();
        ChallengeSystem::getInstance()->load();
        return ChallengeSystem::getInstance();
    };
    auto streak = [this] {
        launchWithMap();
        WinStreakSystem::destroyInstance();
        WinStreakSystem::getInstance()->load();
        return WinStreakSystem::getInstance()->levels;
    };
    // The value is captured by copy because the parameter is gone when the returned function runs.
    // The key can be held by reference, since the table's constants live as long as the program.
    auto setInt = [](const IntKey& key, int value) { return [&key, value] { writeSetting(key, value); }; };
    auto setText = [](const StringKey& key, std::string value) {
        return [&key, value] { writeSetting(key, value); };
    };
    using namespace SettingsKeys;
    // Limits are inclusive, and each part of a packed text is checked by itself: 124-15-2 has
    // month 15, which becomes 11, and the warning names that part. A null warning marks a value in
    // range, such as 7001 with 7000 levels.
    const std::vector<Case> cases = {
        {"UserDefault_TopLevelId", setInt(UserDefault_TopLevelId, 0), topLevel, 1,
         "Settings: UserDefault_TopLevelId holds 0, outside 1 to 7001; 1 is used"},
        {"UserDefault_TopLevelId", setInt(UserDefault_TopLevelId, -5), topLevel, 1,
         "Settings: UserDefault_TopLevelId holds -5, outside 1 to 7001; 1 is used"},
        {"UserDefault_TopLevelId", setInt(UserDefault_TopLevelId, 99999), topLevel, 7001,
         "Settings: UserDefault_TopLevelId holds 99999, outside 1 to 7001; 7001 is used"},
        // The top level of a player who won every level is the one after the last.
        {"UserDefault_TopLevelId", setInt(UserDefault_TopLevelId, 7001), topLevel, 7001, nullptr},
        {"UserDefault_TopLevelId", setInt(UserDefault_TopLevelId, 3), topLevel, 3, nullptr},
        {"UserDefault_NewPlayerLoginDay", setInt(UserDefault_NewPlayerLoginDay, -3), loginDays, 0,
         "Settings: UserDefault_NewPlayerLoginDay holds -3, outside 0 to 2147483647; 0 is used"},
        {"DailyBonusProIdx", setInt(DailyBonusProIdx, 9), bonusDay, 6,
         "Settings: DailyBonusProIdx holds 9, outside 0 to 6; 6 is used"},
        {"DailyBonusProIdx", setInt(DailyBonusProIdx, -2), bonusDay, 0,
         "Settings: DailyBonusProIdx holds -2, outside 0 to 6; 0 is used"},
        {"Challenge_StarCount", setInt(Challenge_StarCount, -4), [&] { return challenge()->starCount; }, 0,
         "Settings: Challenge_StarCount holds -4, outside 0 to 2147483647; 0 is used"},
        {"Challenge_CurPage", setText(Challenge_CurPage, "124-15-2"),
         [&] { return challenge()->savedPage.month; }, 11,
         "Settings: Challenge_CurPage month holds 15, outside 0 to 11; 11 is used"},
        {"Challenge_CurPage", setText(Challenge_CurPage, "2147483647-3-2"),
         [&] { return challenge()->savedPage.year; }, 8099,
         "Settings: Challenge_CurPage year holds 2147483647, outside 121 to 8099; 8099 is used"},
        {"Challenge_CurPage", setText(Challenge_CurPage, "124-3-9"),
         [&] { return challenge()->savedPage.firstWeekday; }, 6,
         "Settings: Challenge_CurPage weekday holds 9, outside 0 to 6; 6 is used"},
        {"WinStreak_LevelsWithTimeStamp", setText(WinStreak_LevelsWithTimeStamp, today + "_-2"), streak, 0,
         "Settings: WinStreak_LevelsWithTimeStamp count holds -2, outside 0 to 2147483647; 0 is used"},
    };
    for (const Case& c : cases) {
        // Several cases share a key, so the warning identifies a failing case better; the key
        // stands in where there is none.
        SCOPED_TRACE(c.warning ? c.warning : c.key);
        // Makes the launch an ordinary one on the same day. As a new day it would raise the login
        // day count, and the case that expects 0 would read 1.
        engine::Settings::instance().setInt("UserDefault_NewPlayerLastLoginDay", Tools::getRealDays());
        c.store();
        // Taken before read(), because loading is the step that might write a corrected value
        // back.
        const auto before = engine::Settings::instance().kindOf(c.key);
        // Reading the entry both as a number and as text lets the same comparison serve integer
        // and text keys.
        const int64_t storedInt = engine::Settings::instance().getInt(c.key, -100);
        const std::string storedText = engine::Settings::instance().getString(c.key, "");
        // Removes the warnings of earlier cases, which would break the check that a value in range
        // logs none.
        logs().clear();
        EXPECT_EQ(c.read(), c.expected);
        if (c.warning) {
            logs().expectLine(c.warning);
        } else {
            // front() is evaluated just when the check fails, and then there is at least one line
            // to show.
            EXPECT_FALSE(logs().contains("Settings: ")) << logs().lines().front();
        }
        // What the store holds is left as it was.
        EXPECT_EQ(engine::Settings::instance().kindOf(c.key), before);
        EXPECT_EQ(engine::Settings::instance().getInt(c.key, -100), storedInt);
        EXPECT_EQ(engine::Settings::instance().getString(c.key, ""), storedText);
    }
}

}  // namespace
