// The player's stored data: defaults on a first launch, items and coins, stars, lists, flags, and
// the new-day work that load() does.
#include "player/UserManager.h"

#include <gtest/gtest.h>

#include "PlayerDataFixture.h"
#include "engine/services/audio.h"
#include "orvCore/component/effect/SoundManager.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"

namespace {

using orv_test::PlayerDataTest;
using namespace SettingsKeys;

// Takes the player data through launches: launch() loads it, a test changes it through its
// setters, and relaunch() loads it again from what was saved. Tests of lists and single records
// use user() and skip the load. Time comes from the fixture's clock, so a new day is made by
// advancing it before a relaunch. The results are read in three places: the object, the settings
// store and the events recorded by sdk.
TEST_F(PlayerDataTest, FirstLaunchGivesTheNewPlayerDefaults) {
    UserManager& u = launch();
    const int today = Tools::getRealDays();
    EXPECT_EQ(u.today, today);
    EXPECT_EQ(u.userRef->topLevelId, 1);
    EXPECT_EQ(u.getGolds(), 100);
    EXPECT_TRUE(u.userRef->isNewPlayer);
    // Item 5 is left out because the default prop text has no stack for it, so its count reads as
    // 0.
    for (int prop : {1, 2, 3, 4, 6})
        EXPECT_EQ(u.getItemCount(prop), 3) << prop;
    EXPECT_EQ(u.getItemCount(5), 0);
    EXPECT_TRUE(u.isNewDay);
    EXPECT_TRUE(u.isFirstPurchase);
    EXPECT_EQ(u.firstPlayDay, today);
    EXPECT_EQ(u.newPlayerLastLoginDay, today);
    EXPECT_EQ(u.newPlayerLoginDay, 1);
    EXPECT_EQ(u.enterGameTimes, 1);
    EXPECT_EQ(u.lastEnterMapDay, -1);

    // What the first load writes.
    EXPECT_EQ(readSetting(UserDefault_FirstPlayDay), today);
    EXPECT_EQ(readSetting(UserDefault_NewPlayerLastLoginDay), today);
    EXPECT_EQ(readSetting(UserDefault_NewPlayerLoginDay), 1);
    EXPECT_EQ(readSetting(UserDefault_EnterGameTimes), 1);
    // has() is asked because a read could not tell a stored value from a default.
    auto& store = engine::Settings::instance();
    for (const char* key : {"UserDefault_Music", "UserDefault_Sound", "UserDefault_DailyUseGold",
                            "RemoteConfig_VersionTimes", "RemoteConfig_AwardVideoADTimes",
                            "UserDefault_DailyEnterLevelTimes", "UserDefault_OneTimeGiftLastTime"}) {
        EXPECT_TRUE(store.has(key)) << key;
    }
    EXPECT_FALSE(store.has("UserDefault_Golds"));  // read with its default, written only on change

    // The first day reports no new-player event, only the daily and the graph events.
    EXPECT_EQ(sdk->eventCount("newplayer_passlevel_0"), 0);
    EXPECT_EQ(sdk->eventData("coins_num"), "action,num_100");
    EXPECT_EQ(sdk->eventData("spend_coins_num"), "action,num_0");
    EXPECT_EQ(sdk->eventData("enter_level_times"), "action,times_0");
    EXPECT_EQ(sdk->eventData("event_graph"), "topLevelId,1,gold,100,isPay,0");
}

TEST_F(PlayerDataTest, ValuesSetInOneRunAreReadBackInTheNext) {
    UserManager& u = launch();
    // Id 0 stands for coins, so this gives 100 + 250 = 350; the bombs go from 3 to 2.
    u.addItem(0, 250);
    u.addItem(ItemBomb, -1);
    u.setUserStar(4, 2);
    u.setTopLevelId(5);
    u.setNewPlayer(false);
    u.setFirstPopForm(FormTypeNickName, true);
    u.setSoundCanPlay(false);
    u.setTeachList(11);
    u.setUserVideoTime(2, 1234);

    UserManager& next = relaunch();
    EXPECT_EQ(next.getGolds(), 350);
    EXPECT_EQ(next.getItemCount(ItemBomb), 2);
    EXPECT_EQ(next.getUserStar(4), 2);
    EXPECT_EQ(next.userRef->topLevelId, 5);
    EXPECT_FALSE(next.userRef->isNewPlayer);
    EXPECT_TRUE(next.isFirstPopForm(FormTypeNickName));
    EXPECT_FALSE(next.isFirstPopForm(FormTypeConsent));
    EXPECT_FALSE(next.soundCanPlay);
    EXPECT_TRUE(next.musicCanPlay);
    EXPECT_TRUE(next.isTeached(11));
    EXPECT_EQ(next.getUserVideoTime(2), 1234);
    EXPECT_EQ(next.enterGameTimes, 2);
    // Same day: no new-day work.
    EXPECT_FALSE(next.isNewDay);
    EXPECT_EQ(next.newPlayerLoginDay, 1);
    // The first launch did send this event, so a count of 0 shows both that the record starts
    // afresh and that a second launch on the same day does not report.
    EXPECT_EQ(sdk->eventCount("coins_num"), 0);
    EXPECT_EQ(sdk->eventData("event_graph"), "topLevelId,5,gold,350,isPay,0");
}

TEST_F(PlayerDataTest, ASecondLaunchAfterAStoreResetStartsOverWithDefaults) {
    // Brings the coins to 1000, so a value that survived the damage could not be mistaken for the
    // default of 100.
    launch().addItem(0, 900);
    engine::Settings::reset();
    // The SQLite side files are overwritten too, since the write-ahead log can hold saved changes
    // that are not yet in the main file.
    for (const char* file : {"settings.sqlite", "settings.sqlite-wal", "settings.sqlite-shm"}) {
        engine::test::TempRoots::writeFile(roots.writablePath(file), "garbage, not a database");
    }
    UserManager& next = relaunch();
    EXPECT_EQ(next.getGolds(), 100);
    EXPECT_EQ(next.getItemCount(ItemFireBall), 3);
    EXPECT_TRUE(next.isNewDay);
    EXPECT_FALSE(logs.lines("engine").empty());  // the store says why it started over
    // The fresh store keeps what this run writes.
    next.addGolds(5);
    EXPECT_EQ(relaunch().getGolds(), 105);
}

TEST_F(PlayerDataTest, PropStacksFollowTheirAddRules) {
    UserManager& u = launch();
    // 3 - 5 is below zero, so the entry is removed instead of being kept with a count of 0.
    u.addItem(ItemFireBall, -5);  // more than held: the stack goes
    EXPECT_EQ(u.getItemCount(ItemFireBall), 0);
    EXPECT_EQ(readSetting(UserDefault_Props), "1_3,3_3,4_3,6_3,");

    // Empties the list in memory alone. The next change saves the whole list, which is why the
    // stored text then holds a single stack.
    u.props.clear();
    u.addItem(ItemLightning, 0);  // a zero stack is kept
    EXPECT_EQ(readSetting(UserDefault_Props), "4_0,");

    u.addItem(7, 5);  // not an item: nothing stored
    EXPECT_EQ(u.getItemCount(7), 0);
    EXPECT_EQ(readSetting(UserDefault_Props), "4_0,");

    u.addItem(ItemUnused, 2);  // id 5 is stored like the others
    u.addItem(ItemFiveMoves, 4);
    EXPECT_EQ(u.getItemCount(ItemUnused), 2);
    EXPECT_EQ(u.getItemCount(ItemFiveMoves), 4);

    u.setItem(ItemFiveMoves, 1);
    EXPECT_EQ(u.getItemCount(ItemFiveMoves), 1);
    // Pairs are applied in turn and id 0 goes to the coins: 100 + 5 = 105. The two bomb entries
    // add up to 3, as the bombs were cleared above.
    u.addItems({{0, 5}, {ItemBomb, 2}, {ItemBomb, 1}});
    EXPECT_EQ(u.getGolds(), 105);
    EXPECT_EQ(u.getItemCount(ItemBomb), 3);
}

TEST_F(PlayerDataTest, OnlyTheFirstStackOfAnIdCountsButAllGoTogether) {
    UserManager& u = user();
    // Reading the text keeps both stacks of id 2, in their order.
    u.prasePropsVecDataFromString("2_4,2_9,1_1,");
    EXPECT_EQ(u.getUserPropNumber(2), 4);
    // The first stack takes the change, 4 + 1 = 5, and the second stays at 9.
    u.addUserPropNumber(2, 1, false);
    EXPECT_EQ(u.propsVecDataToString(), "2_5,2_9,1_1,");
    // 5 - 6 is negative, and this removes the second stack of id 2 as well, although it still held
    // 9.
    u.addUserPropNumber(2, -6, false);
    EXPECT_EQ(u.propsVecDataToString(), "1_1,");
    // An id without a stack gets a new one at the end, giving 1_1,3_7, until the next call removes
    // id 1.
    u.setUserPropNumber(3, 7);
    u.removeUserProp(1);
    EXPECT_EQ(readSetting(UserDefault_Props), "3_7,");
    EXPECT_EQ(u.getUserProp(1), nullptr);
}

TEST_F(PlayerDataTest, SpendingCoinsCountsTheDailySpend) {
    UserManager& u = launch();
    u.addGolds(-30);
    EXPECT_EQ(u.getGolds(), 70);
    EXPECT_EQ(readSetting(UserDefault_Golds), 70);
    EXPECT_EQ(readSetting(UserDefault_DailyUseGold), 30);
    // Earned coins do not reduce the daily spend, so it stays at 30.
    u.addGolds(30);
    EXPECT_EQ(readSetting(UserDefault_DailyUseGold), 30);
    // 70 + 30 - 200 = -100 coins, and the spend grows by the full amount: 30 + 200 = 230.
    u.addGolds(-200);  // coins may go below zero
    EXPECT_EQ(u.getGolds(), -100);
    EXPECT_EQ(u.dailyUseGold, 230);
}

TEST_F(PlayerDataTest, SpendingCoinsPlaysTheBuyingSound) {
    // The content does not matter, as the test looks at the log of plays and not at the audio.
    roots.writeResource("sounds/buy_tokens.mp3", "x");
    UserManager& u = launch();
    u.addGolds(30);
    EXPECT_EQ(engine::Audio::log().playsOf("sounds/buy_tokens.mp3"), 0u);
    u.addGolds(-30);
    EXPECT_EQ(engine::Audio::log().playsOf("sounds/buy_tokens.mp3"), 1u);
}

TEST_F(PlayerDataTest, TheSwitchesReachTheSoundManagerAtLoadAndOnChange) {
    // Stored before the launch, so load() has a switch that is off to hand to the sound manager.
    writeSetting(UserDefault_Music, false);
    launch();
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    EXPECT_FALSE(sound->isMusicCanPlay());
    EXPECT_TRUE(sound->isSoundCanPlay());
    user().setSoundCanPlay(false);
    user().setMusicCanPlay(true);
    EXPECT_FALSE(sound->isSoundCanPlay());
    EXPECT_TRUE(sound->isMusicCanPlay());
}

TEST_F(PlayerDataTest, CountsSaturateInsteadOfWrapping) {
    UserManager& u = launch();
    u.addGolds(INT_MAX);
    EXPECT_EQ(u.getGolds(), INT_MAX);
    // Two steps are needed to reach the lower limit: INT_MAX + INT_MIN is -1, and the second call
    // would pass INT_MIN. The amount spent is 2147483648, one more than an int can hold, so the
    // daily spend stops at INT_MAX.
    u.addGolds(INT_MIN);
    u.addGolds(INT_MIN);
    EXPECT_EQ(u.getGolds(), INT_MIN);
    EXPECT_EQ(u.dailyUseGold, INT_MAX);
    u.addUserPropNumber(ItemBomb, INT_MAX, false);
    EXPECT_EQ(u.getItemCount(ItemBomb), INT_MAX);
    // Setting a count works through the difference to the present one, here INT_MIN - INT_MAX =
    // -4294967295. The result is negative, so the stack goes and reads as 0.
    u.setItem(ItemBomb, INT_MIN);  // a difference beyond 32 bits
    EXPECT_EQ(u.getItemCount(ItemBomb), 0);
}

TEST_F(PlayerDataTest, StarsAreClampedAndStoredAsAMapText) {
    UserManager& u = launch();
    // Stars are limited to 0 to 3 when they are read. The store keeps the raw 5 and -2, as the
    // text below shows.
    u.setUserStar(3, 5);
    u.setUserStar(1, -2);
    u.setUserStar(2, 1);
    EXPECT_EQ(u.getUserStar(3), 3);
    EXPECT_EQ(u.getUserStar(1), 0);
    EXPECT_EQ(u.getUserStar(9), 0);
    EXPECT_EQ(readSetting(UserDefault_Stars), "1_-2,2_1,3_5,");
    u.setUserScoreMap({{1, 900}, {2, 1500}});
    EXPECT_EQ(readSetting(UserDefault_Score), "1_900,2_1500,");
}

TEST_F(PlayerDataTest, MalformedStoredListsReadWhatTheyCan) {
    // A prop needs two fields: junk, 2 and _ are dropped, 3_x reads as 3_0, and the third field of
    // 4_2_9 is ignored.
    writeSetting(UserDefault_Props, "1_4,junk,,2,_,3_x,4_2_9,");
    writeSetting(UserDefault_Videos, "5,6_77,");
    // The teach list has one field per piece, so x is kept as 0 while the empty piece disappears.
    writeSetting(UserDefault_Teach, "3,x,,9,");
    // oops_1 reads as level 0 with one star, which the last check looks up; the lone 2 is dropped.
    writeSetting(UserDefault_Stars, "1_3,2,oops_1");
    UserManager& u = launch();
    EXPECT_EQ(u.propsVecDataToString(), "1_4,3_0,4_2,");
    EXPECT_EQ(u.videosVecDataToString(), "6_77,");
    EXPECT_EQ(u.teachVecDataToString(), "3,0,9,");
    EXPECT_EQ(u.getUserStar(1), 3);
    EXPECT_EQ(u.getUserStar(0), 1);
}

TEST_F(PlayerDataTest, ListTextsAndTheirRecords) {
    UserManager& u = user();
    EXPECT_EQ(u.timePropsVecDataToString(), "");
    // A timed prop needs three fields, so 4_5 is left out.
    u.praseTimePropsVecDataFromString("1_2_3,4_5,");
    EXPECT_EQ(u.timePropsVecDataToString(), "1_2_3,");
    // A record made without arguments takes the current time of the clock.
    VideoRef fresh;
    EXPECT_EQ(fresh.time, static_cast<int>(time.clock().unixSeconds()));
    u.addUserVideo(VideoRef(3, 10));
    u.addUserVideo(VideoRef(3, 20));  // a record of that id exists: not added, still saved
    EXPECT_EQ(readSetting(UserDefault_Videos), "3_10,");
    // Adding an id that is already in the list does not repeat it.
    u.setTeachList(4);
    u.setTeachList(4);
    EXPECT_EQ(u.teachVecDataToString(), "4,");
    EXPECT_EQ(u.buildUserDefaultInfoJson(), "");
}

TEST_F(PlayerDataTest, NewPlayerEventsForTheFirstWeekOfDistinctDays) {
    launch();
    std::vector<std::string> sent;
    // The event carries the login day count from before the new day is added: the first relaunch
    // sends 1 and raises the count to 2. After seven days the count is 8, and days eight and nine
    // neither send an event nor raise it.
    for (int day = 1; day <= 9; ++day) {
        time.advance(24 * 3600);
        UserManager& u = relaunch();
        EXPECT_TRUE(u.isNewDay);
        for (const auto& [name, data] : sdk->events) {
            if (name.rfind("newplayer_passlevel_", 0) == 0) sent.push_back(name + " " + data);
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "newplayer_passlevel_1 level,level_1", "newplayer_passlevel_2 level,level_1",
                        "newplayer_passlevel_3 level,level_1", "newplayer_passlevel_4 level,level_1",
                        "newplayer_passlevel_5 level,level_1", "newplayer_passlevel_6 level,level_1",
                        "newplayer_passlevel_7 level,level_1"}));
    EXPECT_EQ(readSetting(UserDefault_NewPlayerLoginDay), 8);
}

TEST_F(PlayerDataTest, ANewDayReportsAndResetsTheDailyCounters) {
    UserManager& u = launch();
    u.addGolds(-40);
    // Written straight to the store, so the object picks these counters up at the next load.
    writeSetting(UserDefault_DailyEnterLevelTimes, 6);
    writeSetting(RemoteConfig_ExitADTimes, 2);
    writeSetting(RemoteConfig_StartADTimes, 3);

    UserManager& same = relaunch();  // same day: counters kept
    EXPECT_EQ(same.dailyEnterLevelTimes, 6);
    EXPECT_EQ(same.exitADTimes, 2);

    time.advance(24 * 3600);
    UserManager& next = relaunch();
    EXPECT_TRUE(next.isNewDay);
    // The reports use the values from before the reset: 100 - 40 = 60 coins left and 40 spent.
    EXPECT_EQ(sdk->eventData("coins_num"), "action,num_60");
    EXPECT_EQ(sdk->eventData("spend_coins_num"), "action,num_40");
    EXPECT_EQ(sdk->eventData("enter_level_times"), "action,times_6");
    EXPECT_EQ(next.dailyUseGold, 0);
    EXPECT_EQ(readSetting(UserDefault_DailyUseGold), 0);
    EXPECT_EQ(readSetting(UserDefault_DailyEnterLevelTimes), 0);
    EXPECT_EQ(readSetting(RemoteConfig_ExitADTimes), 0);
    EXPECT_EQ(readSetting(RemoteConfig_StartADTimes), 0);
    EXPECT_EQ(next.newPlayerLastLoginDay, Tools::getRealDays());
    // Loading counts one day and each day's first launch one more.
    EXPECT_EQ(UserDimension::_udd[UserDimension::DaysPlayed], 3.0f);
}

TEST_F(PlayerDataTest, TodayIsFixedWhenTheInstanceIsMade) {
    time.setLocal(2024, 3, 10, 23, 59, 0);
    UserManager& u = user();
    const int created = u.today;
    // Moves the clock from 23:59 to 00:01 of the next day between creation and load(). The first
    // play day must still be the day of creation, so one run does not mix two dates.
    time.advance(120);
    u.load();
    EXPECT_EQ(u.today, created);
    EXPECT_EQ(u.firstPlayDay, created);
}

TEST_F(PlayerDataTest, TheOneTimeGiftPeriodRestartsAfterThreeDays) {
    // Three days are 259200 seconds, so a period begun at 1000 ends at 260200. At exactly that
    // second it restarts with the current time; one second earlier it keeps 1000.
    struct Case {
        int64_t now;
        int64_t expected;
    } cases[] = {{260200, 260200}, {260199, 1000}};
    for (const auto& c : cases) {
        writeSetting(UserDefault_OneTimeGiftLastTime, 1000.0f);
        time.set(c.now);
        UserManager& u = launch();
        EXPECT_EQ(u.oneTimeGiftLastTime, c.expected) << c.now;
        // These times are small enough for a float to hold them exactly, so comparing for equality
        // works.
        EXPECT_EQ(readSetting(UserDefault_OneTimeGiftLastTime), static_cast<float>(c.expected)) << c.now;
    }
}

TEST_F(PlayerDataTest, AnAbsurdStoredGiftTimeRestartsThePeriod) {
    // Valid as a float but far beyond a 64-bit integer. Converting such a value is undefined in
    // C++, so it has to be ruled out before the conversion.
    writeSetting(UserDefault_OneTimeGiftLastTime, 3.0e38f);
    UserManager& u = launch();
    EXPECT_EQ(u.oneTimeGiftLastTime, time.clock().unixSeconds());
}

TEST_F(PlayerDataTest, AnyIntegerStoredAsAFlagMeansOn) {
    UserManager& u = launch();
    // Put directly into the map, because the setter takes a bool and could not store a 7.
    u.firstPopForm[FormTypeIconFlyFirst] = 7;
    EXPECT_TRUE(u.isFirstPopForm(FormTypeIconFlyFirst));
    u.setFirstPopForm(FormTypeIconFlyFirst, false);
    EXPECT_FALSE(u.isFirstPopForm(FormTypeIconFlyFirst));
    // Switching the flag off stores a 0 for the form and does not remove its entry.
    EXPECT_EQ(readSetting(UserDefault_FirstPopForm), "0_0,");
}

}  // namespace
