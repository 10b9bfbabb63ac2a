// Missions: the unlock that draws the kinds, the stored missions across launches, the time-limited
// mission that ends with its day, and the stored list index checked against its list.
#include "player/MissionSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "MetaGameFixture.h"
#include "player/SettingsKeys.h"

namespace {

using orv_test::MetaGameTest;

// Drives the missions through simulated launches: the clock is set, the player data reloaded and
// the mission object rebuilt from the settings store, so a value read after a launch has passed
// through storage. The game tables are generated with known row counts, and the expected kinds and
// list indexes follow from those counts. Tests set up a mission through its fields and save
// methods, or write the stored text themselves, then launch again at a chosen day and hour. A
// reference to the mission object is valid only until the next launch or destroyInstance.
std::string missionRows(int n) {
    std::string rows = "  fields text:text icon:pair target:int collect:int\n";
    for (int i = 0; i < n; ++i)
        rows += "  row \"m" + std::to_string(i) + "\" -1,-1 10 1\n";
    return rows;
}

// The last column is the list type: the first listOne rows carry 1, the rest 0. With timeRows(10,
// 3), list 1 has indexes 0 to 9 and list 0 only 0 to 2, so index 3 is valid in one and out of
// range in the other.
std::string timeRows(int listOne, int other) {
    std::string rows = "  fields text:text icon:pair target:int list:int\n";
    for (int i = 0; i < listOne; ++i)
        rows += "  row \"t" + std::to_string(i) + "\" -1,-1 5 1\n";
    for (int i = 0; i < other; ++i)
        rows += "  row \"o" + std::to_string(i) + "\" -1,-1 5 0\n";
    return rows;
}

class Missions : public MetaGameTest {
protected:
    void SetUp() override {
        MetaGameTest::SetUp();
        remote("task_open_level", R"({"show":true,"level":5})");
        tables({{2, missionRows(6)}, {3, missionRows(4)}, {16, timeRows(10, 3)}});
        // The launch comes last, so it finds the remote record and the tables in place.
        launchOn(3, 12);
    }
    void TearDown() override {
        MissionSystem::destroyInstance();
        MetaGameTest::TearDown();
    }

    // The clock moves first because loading the player data includes the new-day work. The old
    // mission object is destroyed before load(), so progress reaches the new one only through the
    // store.
    MissionSystem& launchOn(int day, int hour = 12) {
        at(2024, 4, day, hour);
        launchPlayer();
        MissionSystem::destroyInstance();
        MissionSystem::getInstance()->load();
        return missions();
    }
    MissionSystem& missions() { return *MissionSystem::getInstance(); }
};

TEST_F(Missions, TheFirstUnlockDrawsBothKinds) {
    MissionSystem& m = missions();
    // One level below the remote level of 5: the call must leave no trace, not even a stored key.
    m.checkMissionOpen(4);
    EXPECT_FALSE(m.isMissionOpen);
    EXPECT_TRUE(m.dMission.empty());
    EXPECT_FALSE(engine::Settings::instance().has("UserDefault_IsMissionOpen"));

    m.checkMissionOpen(5);
    EXPECT_TRUE(m.isFirstOpen);
    EXPECT_TRUE(m.isMissionOpen);
    ASSERT_EQ(m.dMission.size(), 6u);
    const int normal = m.dMission[MissionSystem::NormalKind];
    const int hard = m.dMission[MissionSystem::HardKind];
    // The kinds are row indexes, so the bounds are the row counts 6 and 4 given in SetUp.
    EXPECT_TRUE(normal >= 0 && normal < 6);
    EXPECT_TRUE(hard >= 0 && hard < 4);
    EXPECT_NE(normal, hard);
    for (int i = MissionSystem::EasyProgress; i < MissionSystem::DMissionSize; ++i)
        EXPECT_EQ(m.dMission[i], 0);
    EXPECT_TRUE(readSetting(SettingsKeys::UserDefault_IsMissionOpen));
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_NMission), std::to_string(normal) + "_0");
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_EMission), "0_0");

    // Later menus keep the stored kinds.
    m.setDMission({normal, hard, 2, 3, 4, 5});
    // A new object on the next day, at a level well past 5, must take the unlock from the store
    // and not draw again. The reference m is dangling from here on.
    MissionSystem& next = launchOn(4);
    next.checkMissionOpen(10);
    EXPECT_FALSE(next.isFirstOpen);
    EXPECT_EQ(next.dMission, (std::vector<int>{normal, hard, 2, 3, 4, 5}));
    EXPECT_EQ(next.getHMission(), std::make_pair(hard, 4));
}

// Two rows in each table, so half of the plain draws would repeat the normal kind: over hundreds of
// unlocks and redraws, each seeded by its own second, the hard kind is never the normal one, and
// both pairs of different kinds come up.
TEST_F(Missions, TheHardKindNeverRepeatsTheNormalKind) {
    tables({{2, missionRows(2)}, {3, missionRows(2)}});
    std::set<std::pair<int, int>> unlocked;
    std::set<std::pair<int, int>> redrawn;
    for (int second = 0; second < 300; ++second) {
        time().advance(1.0);
        // load() is not called on the new object, so each pass goes through the unlock again.
        MissionSystem::destroyInstance();
        MissionSystem& m = missions();
        m.checkMissionOpen(5);
        ASSERT_TRUE(m.isMissionOpen);
        const std::pair<int, int> kinds{m.dMission[MissionSystem::NormalKind],
                                        m.dMission[MissionSystem::HardKind]};
        ASSERT_NE(kinds.first, kinds.second) << "unlock at second " << second;
        EXPECT_EQ(m.getHMission().first, kinds.second);
        unlocked.insert(kinds);

        m.updateUIDMission(MissionSystem::RedrawNormal | MissionSystem::RedrawHard);
        const std::pair<int, int> again{m.dMission[MissionSystem::NormalKind],
                                        m.dMission[MissionSystem::HardKind]};
        ASSERT_NE(again.first, again.second) << "redraw at second " << second;
        redrawn.insert(again);
    }
    // Two rows allow just two ordered pairs of different kinds, so equality means that both orders
    // came up.
    const std::set<std::pair<int, int>> both{{0, 1}, {1, 0}};
    EXPECT_EQ(unlocked, both);
    EXPECT_EQ(redrawn, both);
}

TEST_F(Missions, WithoutBothTablesTheMissionsStayLocked) {
    // One of the two tables is empty in each case. Level 5 is otherwise enough to unlock, so the
    // empty table alone keeps the missions locked.
    for (const auto& [normalRows, hardRows] : {std::pair{6, 0}, std::pair{0, 4}}) {
        tables({{2, missionRows(normalRows)}, {3, missionRows(hardRows)}});
        MissionSystem& m = launchOn(3);
        m.checkMissionOpen(5);
        EXPECT_FALSE(m.isMissionOpen) << normalRows << " " << hardRows;
        EXPECT_FALSE(m.isFirstOpen);
        EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_IsMissionOpen));
    }
}

TEST_F(Missions, ASingleHardRowIsTakenEvenWhenItEqualsTheNormalKind) {
    // With one row per table the only index is 0. No different hard kind exists, so the draw and
    // the redraw must both accept the repeat.
    tables({{2, missionRows(1)}, {3, missionRows(1)}});
    MissionSystem& m = launchOn(3);
    m.checkMissionOpen(7);
    ASSERT_TRUE(m.isMissionOpen);
    EXPECT_EQ(m.dMission[MissionSystem::NormalKind], 0);
    EXPECT_EQ(m.dMission[MissionSystem::HardKind], 0);
    m.updateUIDMission(MissionSystem::RedrawNormal | MissionSystem::RedrawHard);
    EXPECT_EQ(m.dMission[MissionSystem::HardKind], 0);
}

TEST_F(Missions, TheTimeLimitedMissionEndsWithItsDay) {
    struct Step {
        int day, hour;
        bool startsMission;
        bool activeAfterLoad;
        int progressAfterLoad;
    };
    // The steps are one sequence, each launching on what the previous one stored: progress 7 saved
    // at 9:00 on the 3rd is read back at 21:00 and is gone at 1:00 on the 4th, after which the
    // 10:00 step starts anew.
    const Step steps[] = {
        {3, 9, true, false, 0},  {3, 21, false, true, 7},  // the same day: still running
        {4, 1, false, false, 0},                           // the next day's load ends it with its progress
        {4, 10, true, false, 0}, {4, 23, false, true, 7},
    };
    for (const Step& s : steps) {
        MissionSystem& m = launchOn(s.day, s.hour);
        EXPECT_EQ(m.tActive, s.activeAfterLoad) << s.day << " " << s.hour;
        EXPECT_EQ(m.tInactive, !s.activeAfterLoad);
        EXPECT_EQ(m.tMission, s.progressAfterLoad);
        if (s.startsMission) {
            // The start is made by hand. The state and the progress are stored by separate calls,
            // and the next step needs both to find the mission active with 7.
            m.tActive = true;
            m.tIndex = 3;
            m.tStartTime = 1712000000;
            m.saveTimeLimitMission();
            m.setTMission(7);
        }
    }
    // The fields are list type, start time, active flag and list index.
    EXPECT_EQ(readSetting(SettingsKeys::DailyMission_TimeLimitMissionState), "1_1712000000_1_3");
}

TEST_F(Missions, AStoredListIndexOutsideItsListReadsZero) {
    writeSetting(SettingsKeys::DailyMission_TimeLimitMissionState, std::string("1_100_1_99"));
    // The launches here stay on the 3rd, the day of the launch in SetUp; a new day would end the
    // mission and tActive would read false.
    MissionSystem& m = launchOn(3, 18);
    EXPECT_EQ(m.tIndex, 0);
    EXPECT_TRUE(m.tActive);
    EXPECT_EQ(m.timeLimitList().size(), 10u);
    EXPECT_EQ(readSetting(SettingsKeys::DailyMission_TimeLimitMissionState), "1_100_1_0");

    // List type 0 chooses the other list (3 rows).
    writeSetting(SettingsKeys::DailyMission_TimeLimitMissionState, std::string("0_100_1_3"));
    // Index 3 is one past the end of the three-row list, while 2, tried next, is its last row and
    // is kept.
    EXPECT_EQ(launchOn(3, 19).tIndex, 0);
    writeSetting(SettingsKeys::DailyMission_TimeLimitMissionState, std::string("0_100_1_2"));
    EXPECT_EQ(launchOn(3, 20).tIndex, 2);
    // A short state leaves the initial values.
    writeSetting(SettingsKeys::DailyMission_TimeLimitMissionState, std::string("0_5"));
    // Only two of the four fields are present, and even the leading 0 is not taken: the list type
    // stays 1.
    MissionSystem& s = launchOn(3, 21);
    EXPECT_EQ(s.tListType, 1);
    EXPECT_FALSE(s.tActive);
}

TEST_F(Missions, CountersAndPairsAreStoredAtOnce) {
    MissionSystem& m = missions();
    EXPECT_EQ(m.unlockPro, 1);
    m.addNFinishTimes(2);
    m.addHFinishTimes(1);
    m.saveUnlockPro(4);
    m.setDMission({1, 2, 3});  // too short: the missing entries read 0
    // No save call stands between the setters and this launch, so the values read here were stored
    // by the setters themselves.
    MissionSystem& next = launchOn(3, 13);
    EXPECT_EQ(next.nFinishTimes, 2);
    EXPECT_EQ(next.hFinishTimes, 1);
    EXPECT_EQ(next.unlockPro, 4);
    EXPECT_EQ(next.getNMission(), std::make_pair(1, 0));
    // The short list was filled up to 1, 2, 3, 0, 0, 0, and the easy progress is its third entry.
    EXPECT_EQ(next.getEMission(), std::make_pair(0, 3));
    EXPECT_EQ(next.tMissionParams, (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(next.checkTMissionOpen());
}

}  // namespace
