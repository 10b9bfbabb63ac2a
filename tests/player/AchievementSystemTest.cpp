// Achievements: accumulation by kind, stages with their analytics, toasts and days, the login-day
// step over a run of days, the stored archives and the toast schedule on a host.
#include "player/AchievementSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaGameFixture.h"
#include "editorwriter/LayoutWriter.h"
#include "engine/core/node.h"
#include "orvCore/component/base/InputStream.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"

namespace {

using orv_test::MetaGameTest;

// Achievement rows by id: (kind, unlock level, stage rows). Stage rows 0-2: 10, 50, 100; 3-4: 10, 50;
// 5-7: 3, 5, 10; 8-9: 2, 5.
const char* kAchievements = R"(  fields title:text text:text icon2:pair icon3:pair kind:int unlock:int
  row "Clear" "" 1,1 1,1 0 1 link 13 0 0 link 13 1 0 link 13 2 0
  row "Max"   "" 1,1 1,1 4 1 link 13 3 0 link 13 4 0
  row "Step"  "" 1,1 1,1 3 1 link 13 3 0 link 13 4 0
  row "Bare"  "" 1,1 1,1 4 1
  row "Best"  "" 1,1 1,1 1 1 link 13 0 0 link 13 1 0
  row "Late"  "" 1,1 1,1 0 20 link 13 0 0
  row "Bare5" "" 1,1 1,1 5 1
  row "None"  "" 1,1 1,1 2 1 link 13 0 0
  row "r8"    "" 1,1 1,1 0 7
  row "r9"    "" 1,1 1,1 0 9
  row "Run"   "" 1,1 1,1 5 1 link 13 5 0 link 13 6 0 link 13 7 0
  row "r11"   "" 1,1 1,1 0 11
  row "r12"   "" 1,1 1,1 0 12
  row "r13"   "" 1,1 1,1 0 13
  row "r14"   "" 1,1 1,1 0 14
  row "Login" "" 1,1 1,1 5 3 link 13 8 0 link 13 9 0)";

// Stages are addressed by row position from the links in kAchievements, so a row inserted here
// shifts the links to those below it. A toast's text is t4, an underscore and t3, and its
// animation comes from i1: row 0 gives "Clear 10_Ten" with (4, 1).
const char* kStages = R"(  fields threshold:int i1:pair i2:pair t3:text t4:text i5:pair number:text
  row 10  4,1 -1,-1 "Ten"     "Clear 10"  -1,-1 ""
  row 50  4,2 -1,-1 "Fifty"   "Clear 50"  -1,-1 ""
  row 100 4,3 -1,-1 "Hundred" "Clear 100" -1,-1 ""
  row 10  4,4 -1,-1 "Ten"     "Max 10"    -1,-1 ""
  row 50  4,5 -1,-1 "Fifty"   "Max 50"    -1,-1 ""
  row 3   4,6 -1,-1 "Three"   "Run 3"     -1,-1 ""
  row 5   4,7 -1,-1 "Five"    "Run 5"     -1,-1 ""
  row 10  4,8 -1,-1 "Ten"     "Run 10"    -1,-1 ""
  row 2   4,9 -1,-1 "Two"     "Login 2"   -1,-1 ""
  row 5   5,0 -1,-1 "Five"    "Login 5"   -1,-1 "")";

// Runs each test against a fresh system at top level 10 on 1 May 2024, with both tables in place
// and the feature switched on. Tests either feed values and read the archives, or write the stored
// text and launch again. The settings store outlives a launch within a test, which is what lets
// them check persistence.
class Achievements : public MetaGameTest {
protected:
    void SetUp() override {
        MetaGameTest::SetUp();
        at(2024, 5, 1);
        tables({{12, kAchievements}, {13, kStages}});
        remote("achievement_open", R"({"show":true})");
        // Comes last because loading needs the date, the tables and the switch to be in place
        // already.
        launch(10);
    }
    void TearDown() override {
        // The singleton goes before the base fixture is torn down, so no archive reaches the next
        // test.
        AchievementSystem::destroyInstance();
        MetaGameTest::TearDown();
    }

    // A launch of the app at the given top level: the store is reopened and the system reloaded.
    AchievementSystem& launch(int topLevel) {
        launchPlayerAt(topLevel);
        sdk->events.clear();  // the player data's own events
        // A new instance starts with empty archives, so whatever a test finds after a launch must
        // have come from the settings store.
        AchievementSystem::destroyInstance();
        AchievementSystem::getInstance()->load();
        return system();
    }
    AchievementSystem& system() { return *AchievementSystem::getInstance(); }
    // Indexing adds a default archive when the id has none. Checks that an archive is absent
    // therefore use contains() or find() on the map instead.
    const AchievementArchive& archive(int id) { return system().archives[id]; }

    std::vector<AchievementToast> feed(int id, int value) {
        std::vector<AchievementToast> toasts;
        // This overload takes no host, so a feed only collects toasts and leaves nothing
        // scheduled.
        system().checkStage(id, value, toasts);
        return toasts;
    }
};

TEST_F(Achievements, OneFeedCanReachSeveralStages) {
    listen({"RefreshUIAchieve"});
    // 60 passes the thresholds 10 and 50 but not 100, so this one feed reaches two stages.
    const std::vector<AchievementToast> toasts = feed(0, 60);
    frames().step();
    // The refresh is sent once for the feed, not once for each stage reached.
    EXPECT_EQ(heard["RefreshUIAchieve"], 1);
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].first, "Clear 10_Ten");
    EXPECT_EQ(toasts[0].second, cc::AnimationID(4, 1));
    EXPECT_EQ(toasts[1].first, "Clear 50_Fifty");
    EXPECT_EQ(sdk->eventCount("ach_clearball"), 2);
    // Stage numbers in the events count from 1, while rewarded stages and getInitStage count from
    // 0.
    EXPECT_EQ(sdk->events[0].second, "stage1");
    EXPECT_EQ(sdk->events[1].second, "stage2");
    EXPECT_EQ(archive(0).stage, 2);
    // One day is kept for each stage reached, and both were reached today.
    EXPECT_EQ(archive(0).stageDays, (std::vector<int>{Tools::getRealDays(), Tools::getRealDays()}));

    // Stored at once: the next launch reads the same progress and reports nothing again.
    sdk->events.clear();
    launch(10);
    EXPECT_EQ(archive(0).total, 60);
    EXPECT_EQ(archive(0).stage, 2);
    EXPECT_EQ(archive(0).stageDays.size(), 2u);
    // 60 + 10 = 70 stays below 100. The 30 that follows makes exactly 100, which already counts as
    // reaching the third stage.
    EXPECT_TRUE(feed(0, 10).empty());
    EXPECT_TRUE(feed(0, 30).size() == 1 && sdk->eventData("ach_clearball") == "stage3");
}

TEST_F(Achievements, EachKindAccumulatesByItsRule) {
    struct Case {
        const char* name;
        int id;
        std::vector<int> values;
        // The meaning of extra depends on the kind: the running sum for a stepped sum, the current
        // run for a streak. For a streak, total holds the best run.
        int total, stage, extra;
    };
    // Stepped kinds advance at most one stage per feed. Id 1 has thresholds 10 and 50, so a first
    // 60 is cut to 10 and only a second 60 brings it to 50. Id 2 adds up instead: 60 would pass
    // both thresholds, so total and extra fall back to 10. Ids 10 and 15 share kind 5, yet -1 sets
    // the run to 0 for id 10 and to 1 for id 15, since a login after a gap is itself the first day
    // of a new run.
    const Case cases[] = {
        {"sum", 0, {4, 5, 6}, 15, 1, 0},
        {"max", 4, {30, 12}, 30, 1, 0},
        {"stepped max stops at the next threshold", 1, {60}, 10, 1, 0},
        {"stepped max, then the next stage", 1, {60, 60}, 50, 2, 0},
        {"stepped sum falls back when it passes two stages", 2, {60}, 10, 1, 10},
        {"stepped sum within a stage", 2, {4, 4}, 8, 0, 8},
        {"stepped kinds without thresholds keep still", 3, {60}, 0, 0, 0},
        {"a streak without thresholds keeps still", 6, {1, 1}, 0, 0, 0},
        {"kind 2 accumulates nothing", 7, {99}, 0, 0, 0},
        {"win run", 10, {1, 1, 1}, 3, 1, 3},
        {"win run restarts at 0 and keeps its best", 10, {1, 1, 1, -1}, 3, 1, 0},
        {"login run restarts at 1", 15, {1, 1, -1}, 2, 1, 1},
        {"before the unlock level", 5, {500}, 0, 0, 0},
        {"an id without a row", 40, {500}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Several cases use the same id, so progress left by one would change the totals of the
        // next.
        system().archives.clear();
        for (int v : c.values)
            feed(c.id, v);
        const auto it = system().archives.find(c.id);
        // Cases that accumulate nothing may leave no archive at all; they are then compared with a
        // default one, whose fields are 0.
        const AchievementArchive none;
        const AchievementArchive& a = it == system().archives.end() ? none : it->second;
        EXPECT_EQ(a.total, c.total) << c.name;
        EXPECT_EQ(a.stage, c.stage) << c.name;
        EXPECT_EQ(a.extra, c.extra) << c.name;
    }
}

TEST_F(Achievements, SwitchedOffNothingCounts) {
    remote("achievement_open", R"({"show":false})");
    EXPECT_TRUE(feed(0, 60).empty());
    EXPECT_TRUE(system().archives.empty());
    // The table does hold a row that unlocks at 7, so the switch hides a level that has a match.
    EXPECT_FALSE(system().isUnlockLvl(7));
    // SetUp launched with the switch still on, so this also shows that loading alone does not
    // write the key.
    EXPECT_FALSE(engine::Settings::instance().has("Achievement_ArchiveVec"));
}

TEST_F(Achievements, UnlockLevelsAreFoundInTheRowsThereAre) {
    // The player is at level 10 here: the answer depends on the level passed in and the rows, not
    // on the player's own level.
    EXPECT_TRUE(system().isUnlockLvl(20));
    EXPECT_TRUE(system().isUnlockLvl(14));
    EXPECT_FALSE(system().isUnlockLvl(15));
    // A table of two rows: the scan stops at its end.
    tables({{12, R"(  fields title:text text:text icon2:pair icon3:pair kind:int unlock:int
  row "a" "" 1,1 1,1 0 4
  row "b" "" 1,1 1,1 0 8)"}});
    launch(10);
    EXPECT_TRUE(system().isUnlockLvl(8));
    EXPECT_FALSE(system().isUnlockLvl(0));
    EXPECT_EQ(system().getContinueLoginInDaysDelta(), 0);  // no row 15: the last step, none yet
}

TEST_F(Achievements, LoginDaysStepOncePerDayOverARunOfDays) {
    struct Step {
        int year, month, day;
        int delta;  // the step the menu gets
        int run;    // achievement 15's current run after the menu fed it
    };
    const Step steps[] = {
        {2024, 5, 1, -1, 1},  // the first counted login starts the run at 1
        {2024, 5, 1, 0, 1},   // a second launch on the same day
        {2024, 5, 2, 1, 2},  {2024, 5, 3, 1, 3}, {2024, 5, 6, -1, 1},  // days were missed
        {2024, 6, 1, -1, 1}, {2024, 6, 2, 1, 2},
    };
    for (const Step& s : steps) {
        at(s.year, s.month, s.day, 9);
        // The last login day and the archive both pass through the store between steps, as they
        // would between real launches.
        launch(10);
        const int delta = system().getContinueLoginInDaysDelta();
        EXPECT_EQ(delta, s.delta) << s.month << "-" << s.day;
        // The first call records today as the last login day, so a step is handed out once. A
        // caller has to keep the value it got.
        EXPECT_EQ(system().getContinueLoginInDaysDelta(), 0) << "asked twice";
        feed(15, delta);
        EXPECT_EQ(archive(15).extra, s.run) << s.month << "-" << s.day;
    }
    // The runs over the steps are 1, 1, 2, 3, 1, 1, 2, and the peak of 3 survives both restarts.
    EXPECT_EQ(archive(15).total, 3);  // the best run
    EXPECT_EQ(readSetting(SettingsKeys::Achievement_LastLoginInDays), Tools::getRealDays());
}

TEST_F(Achievements, LoginDaysWaitForTheUnlockLevel) {
    launch(2);  // row 15 unlocks at 3
    EXPECT_EQ(system().getContinueLoginInDaysDelta(), 0);
    // The day is recorded only when a step is counted, so the first login after unlocking still
    // starts the run.
    EXPECT_FALSE(engine::Settings::instance().has("Achievement_LastLoginInDays"));
}

TEST_F(Achievements, StoredArchivesLoadWithTheirDaysAndRewards) {
    // id 0: total 60 is stage 2, days 700 and 701, rewarded stage 1; id 1: too few fields for its
    // stage; id 4: a piece of two fields is skipped.
    writeSetting(SettingsKeys::Achievement_ArchiveVec, std::string("0_60_0_700_701_1,1_50_0_7,4_9,"));
    launch(10);
    // The text has no field for the stage. It follows from the total, and in turn tells how many
    // of the fields after the third are days; the rest are rewarded stages.
    EXPECT_EQ(archive(0).stage, 2);
    EXPECT_EQ(archive(0).stageDays, (std::vector<int>{700, 701}));
    EXPECT_TRUE(archive(0).rewardedStages.contains(1));
    EXPECT_EQ(archive(1).total, 50);
    // 50 reaches both thresholds of id 1, so two days are expected where the text has one. The
    // total is kept, while the days and rewards stay empty instead of being half filled.
    EXPECT_EQ(archive(1).stage, 2);
    EXPECT_TRUE(archive(1).stageDays.empty() && archive(1).rewardedStages.empty());
    EXPECT_FALSE(system().archives.contains(4));

    // Saving and loading again must give the same lists, which ties the written field order to the
    // one the loader expects.
    system().saveArchive();
    launch(10);
    EXPECT_EQ(archive(0).stageDays, (std::vector<int>{700, 701}));
    EXPECT_EQ(archive(0).rewardedStages.size(), 1u);
}

TEST_F(Achievements, TheFirstUnrewardedStageOpensTheAchievement) {
    system().archives[0].stage = 3;
    system().archives[0].rewardedStages = {0, 2};
    // Stages 0 and 2 are rewarded, so 1 is the first gap. Once that is filled, the result equals
    // the number of stages reached, 3.
    EXPECT_EQ(system().getInitStage(0), 1);
    system().addRewardGet(0, 1);
    EXPECT_EQ(system().getInitStage(0), 3);
    EXPECT_EQ(system().getInitStage(9), 0);  // no archive
    system().addRewardGet(9, 0);             // nothing to record
    // Neither call above may create an archive for an unknown id, or it would be stored with the
    // next save.
    EXPECT_FALSE(system().archives.contains(9));
    // Nothing here calls saveArchive, so this text was written by addRewardGet. The total in it is
    // 0 because the test set only the stage.
    const std::string stored = readSetting(SettingsKeys::Achievement_ArchiveVec);
    EXPECT_NE(stored.find("0_0_0"), std::string::npos);
}

TEST_F(Achievements, ToastsPopFromTheirHostInReachingOrder) {
    engine::Node* host = engine::Node::create();
    stage()->add(host);
    std::vector<AchievementToast> toasts;
    // Ids and values pair up by position: 60 for id 0 gives two toasts and 10 for id 1 gives one.
    system().checkStage({0, 1}, {60, 10}, toasts, host);
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_TRUE(host->isScheduled(AchievementSystem::kPopSchedule));
    EXPECT_NE(readSetting(SettingsKeys::Achievement_ArchiveVec), "");

    // A second feed before the first list is shown replaces the schedule.
    std::vector<AchievementToast> more;
    // 60 + 40 = 100 reaches the third stage of id 0. One toast replaces the list of three, so a
    // single tick is enough to end the schedule.
    system().checkStage({0}, {40}, more, host);
    ASSERT_EQ(more.size(), 1u);
    frames().advance(0.35);
    EXPECT_FALSE(host->isScheduled(AchievementSystem::kPopSchedule));  // its one toast is shown

    // Without a host or toasts nothing is scheduled; values of 0 store nothing new.
    std::vector<AchievementToast> none;
    system().checkStage({0}, {0}, none, host);
    EXPECT_FALSE(host->isScheduled(AchievementSystem::kPopSchedule));

    std::vector<AchievementToast> three;
    // Achievement 0 has already reached its three stages, so without clearing, the 200 would give
    // no toasts.
    system().archives.clear();
    system().checkStage({0}, {200}, three, host);
    ASSERT_EQ(three.size(), 3u);
    // Toasts are 0.3 s apart: by 0.65 s two of the three are shown, and the third at 0.9 s ends
    // the schedule.
    frames().advance(0.65);
    EXPECT_TRUE(host->isScheduled(AchievementSystem::kPopSchedule));
    frames().advance(0.3);
    EXPECT_FALSE(host->isScheduled(AchievementSystem::kPopSchedule));
}

TEST_F(Achievements, EachToastOpensItsPopUpInTurn) {
    std::string error;
    // A minimal achieve_s form with its tb1 control is built from text, so that the toasts have a
    // form to open.
    const editorwriter::LayoutFiles files = editorwriter::layoutFromText(
        "type UIAniBox I I I\nform achieve_s rect 0 0 400 100\n"
        "  tb1 UIAniBox rect 0 0 10 10\n",
        &error);
    ASSERT_EQ(error, "");
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::InputStream forms(files.uiform.data(), files.uiform.size());
    cc::InputStream controls(files.uicontrol.data(), files.uicontrol.size());
    ASSERT_TRUE(ui->loadUIData(forms, "uiform"));
    ASSERT_TRUE(ui->loadUIControlData(controls, "uicontrol"));
    ui->initUISystem(stage());
    engine::Node* host = engine::Node::create();
    stage()->add(host);

    std::vector<AchievementToast> toasts;
    system().checkStage({0, 1}, {60, 10}, toasts, host);
    ASSERT_EQ(toasts.size(), 3u);
    std::vector<size_t> open;
    for (int tick = 0; tick < 4; ++tick) {
        // The count is taken before time advances, so the leading 0 shows that the first toast
        // also waits one interval. The fourth advance opens nothing more, and no pop-up has closed
        // by then.
        open.push_back(ui->getPopUpForms().size());
        frames().advance(0.3);
    }
    EXPECT_EQ(open, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(ui->getPopUpForms().size(), 3u);
}

TEST_F(Achievements, EventNamesById) {
    EXPECT_EQ(AchievementSystem::id2FirebaseStr(0), "ach_clearball");
    EXPECT_EQ(AchievementSystem::id2FirebaseStr(6), "ach_use_lightball_prelevel");
    EXPECT_EQ(AchievementSystem::id2FirebaseStr(15), "ach_continuous_sign_day");
    // 15 is the last id with a name; ids outside 0 to 15 give an empty string.
    EXPECT_EQ(AchievementSystem::id2FirebaseStr(16), "");
    EXPECT_EQ(AchievementSystem::id2FirebaseStr(-1), "");
}

}  // namespace
