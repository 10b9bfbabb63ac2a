// The time-limited mission: its bar on the daily-mission panel (shown, hidden, announced, moved after
// a level and rewarded) and its own pop-up "t_mission" (the window it starts, the running and done
// states and the claim).
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/services/settings.h"
#include "forms/feature/UIFormDTimeMission.h"

namespace {

// Drives the time-limited mission through its two views, the bar "or11" on the daily-mission panel
// and the pop-up "t_mission", whose small layout is given here. Tests set the mission's start
// time, list, index and pending increment on the shared mission system, then build the panel or
// open the pop-up and step frames. moves(panel) sums an amount for each panel action played: 4 for
// 212, 8 for 213, 16 for 220 and 32 for 222, so a single total tells which ones ran. The mission
// system has to be filled before build(), because the panel decides there whether the bar shows.
const char* kTimeMissionForm =
    "form t_mission\n"
    "  or4 UIProgressBar rect 100 500 500 40 values 0 -1 -1 \"\" 0\n"
    "  tb1 UILabelTTF rect 100 400 500 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  tb2 UILabelTTF rect 100 560 500 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  tb4 UILabelTTF rect 100 620 500 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  bt1 UIButton rect 100 700 200 90 values 0 -1 -1\n"
    "  bt2 UIButton rect 400 700 200 90 values 0 -1 -1\n";

class TimeLimitMissionTest : public featuretest::MissionFixture {
protected:
    // The layout is handed over in the constructor because gtest constructs the fixture before it
    // calls SetUp, so the extra form is known by the time any set-up code runs.
    TimeLimitMissionTest() { extraForms = kTimeMissionForm; }
    // Reads the test clock, which time().advance moves, so start times and countdown texts can be
    // compared exactly.
    int64_t now() { return time().clock().unixSeconds(); }
    // The window opened this second (its length is 1 s).
    void windowOpen() {
        // Both values are needed: with tInactive left true an announcement is still due, and the
        // panel keeps the bar hidden even inside the window.
        missions().tStartTime = now();
        missions().tInactive = false;
    }
    // The state is one string of fields joined by underscores. The second field is the start time:
    // it holds the current time once the pop-up has started the window and 0 once the mission has
    // ended.
    std::string storedState() {
        return engine::Settings::instance().getString("DailyMission_TimeLimitMissionState");
    }
};

TEST_F(TimeLimitMissionTest, HidingTheBarMovesThePanelOnlyWhenItWasShown) {
    openMissions({0, 1, 0, 0, 0, 0});
    auto* panel = build();
    cc::UIBase* group = child(panel, "or11");
    // The flag is set against the real state of the bar, which is hidden. This shows that the call
    // corrects the flag without starting a move.
    missions().tVisible = true;
    panel->setTimeLimitMissionVisible(false);  // hidden already: only the flag changes
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 0);
    EXPECT_FALSE(missions().tVisible);

    panel->setTimeLimitMissionVisible(true);
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(missions().tVisible);
    panel->setTimeLimitMissionVisible(false);  // shown, with the open layout: action 222
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 32);
    EXPECT_FALSE(group->isVisible());

    panel->setTimeLimitMissionVisible(true);
    // With "or4" and "or3" both hidden by hand, the next hide has to take the other branch.
    child(panel, "or4")->setVisible(false);
    child(panel, "or3")->setVisible(false);
    panel->setTimeLimitMissionVisible(false);  // without it: "or3" shows instead
    frames().advance(0.3);
    // Still 32 from the first hide; a second action 222 would have made it 64.
    EXPECT_EQ(moves(panel), 32);
    EXPECT_TRUE(shown(panel, "or3"));
}

TEST_F(TimeLimitMissionTest, ThePanelShowsTheBarWhileTheWindowIsOpenOrForALastIncrement) {
    // Each case sets the window, the announcement, the increment and the list, and names whether
    // the bar should show. A closed window still shows it for a pending increment, but for list 1
    // and not for list 0.
    struct Case {
        const char* name;
        bool open;
        bool announcementDue;
        int increment;
        int listType;
        bool shown;
    };
    const Case cases[] = {
        {"running", true, false, 0, 1, true},
        {"announcement due", true, true, 0, 1, false},
        {"closed", false, false, 0, 1, false},
        {"last increment", false, false, 1, 1, true},
        {"last increment of list 0", false, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        openMissions({0, 1, 0, 0, 0, 0});
        missions().tListType = c.listType;
        missions().tIndex = 0;
        // The window is 1 second long, so a start 100 seconds ago is well past it.
        missions().tStartTime = c.open ? now() : now() - 100;
        missions().tInactive = c.announcementDue;
        missions().hasIncre = c.increment > 0;
        // The fourth entry is the time-limited mission's increment.
        missions().missionIncre = {0, 0, 0, c.increment};
        auto* panel = build();
        // The group, the system's flag and the countdown schedule have to agree in each case; a
        // clock left running on a hidden bar would fail here.
        EXPECT_EQ(shown(panel, "or11"), c.shown) << c.name;
        EXPECT_EQ(missions().tVisible, c.shown) << c.name;
        EXPECT_EQ(child(panel, "tb20")->isScheduled(orv::UIFormDMission::kClockKey), c.shown) << c.name;
        // The text follows the list alone, so it is right even in the cases where the bar is
        // hidden.
        EXPECT_EQ(text(panel, "tb17"), c.listType == 1 ? "Win a level" : "Finish a challenge") << c.name;
        // The next case builds its own panel from new state, so this one is taken out of the tree
        // first.
        panel->removeFromParent();
    }
}

// An index outside the selected list names no time-limited mission: no bar, whoever asks for it.
TEST_F(TimeLimitMissionTest, AnIndexOutsideItsListShowsNoBar) {
    openMissions({0, 1, 0, 0, 0, 1});
    missions().tListType = 1;
    missions().tIndex = 5;
    missions().tStartTime = now();
    missions().tInactive = false;
    // The window is open and an increment is pending, so the index is the one thing that keeps the
    // bar away.
    pendingIncrements({0, 0, 0, 1});
    auto* panel = build();
    EXPECT_FALSE(shown(panel, "or11"));
    panel->setTimeLimitMissionVisible(true);  // the map queue's announcement
    EXPECT_FALSE(shown(panel, "or11"));
    EXPECT_FALSE(missions().tVisible);
    panel->showIncreAni(counter(), 0);
    frames().advance(3.0);
    EXPECT_EQ(panel->getRewardMask(), 0);
    EXPECT_EQ(itemGet(), nullptr);
    // The callback still comes, without a reward or an item pop-up, so a caller waiting for the
    // animation can go on.
    EXPECT_EQ(called, 1);
}

TEST_F(TimeLimitMissionTest, TheCountDownRunsEveryFrameUnderOneSchedule) {
    openMissions({0, 1, 0, 0, 0, 0});
    windowOpen();
    auto* panel = build();
    EXPECT_EQ(text(panel, "tb20"), "00:00:01");
    panel->showTMissionClock();  // a second call adds nothing
    time().advance(1);
    frames().step();
    EXPECT_EQ(text(panel, "tb20"), "00:00:00");
    // Now 61 seconds after the start of a 1-second window: the remainder would be negative, and
    // the text has to stop at zero.
    time().advance(60);
    frames().step();
    EXPECT_EQ(text(panel, "tb20"), "00:00:00");  // zeros once the window has passed
}

TEST_F(TimeLimitMissionTest, TheAnnouncementPlaysTheEffectThenPullsDownAndUp) {
    fakefx::EffectLibrary effects;
    effects.add("mission_open", 0.5);
    openMissions({0, 1, 0, 0, 0, 0});
    missions().tStartTime = now() - 100;
    auto* panel = build();
    // The start time lies 100 seconds back, so build() left the bar hidden and it has to be shown
    // before the announcement.
    panel->setTimeLimitMissionVisible(true);
    panel->showTimeLimitMission(counter());
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(effects.made[0].node->parent(), child(panel, "or11"));
    EXPECT_EQ(plays("sounds/mission_open.mp3"), 1u);
    EXPECT_TRUE(child(panel, "tb20")->isScheduled(orv::UIFormDMission::kClockKey));
    // The effect lasts 0.5 seconds. At 0.4 the panel has not moved; at 0.8 the move down is
    // complete.
    frames().advance(0.4);
    EXPECT_EQ(moves(panel), 0);
    frames().advance(0.4);
    EXPECT_EQ(moves(panel), 4);  // down with the time bar (212)
    // At 1.8 seconds the callback is still open; by 2.1 the panel has gone up and the callback has
    // come.
    frames().advance(1.0);
    EXPECT_EQ(called, 0);
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 4 + 8);  // and up (213)
    EXPECT_EQ(called, 1);
}

TEST_F(TimeLimitMissionTest, WithoutTheEffectTheAnnouncementStillGoesOn) {
    openMissions({0, 1, 0, 0, 0, 0});
    auto* panel = build();
    panel->setTimeLimitMissionVisible(true);
    panel->showTimeLimitMission(counter());
    // The same sequence less the 0.5 seconds of the effect: 2.1 - 0.5 = 1.6.
    frames().advance(1.6);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(moves(panel), 4 + 8);
}

TEST_F(TimeLimitMissionTest, ACompletedTimeMissionIsRewardedEndedAndItsBarHiddenAtThePushUp) {
    openMissions({0, 1, 0, 0, 0, 0});
    windowOpen();
    pendingIncrements({0, 0, 0, 1});
    auto* panel = build();
    ASSERT_TRUE(shown(panel, "or11"));
    panel->showIncreAni(counter(), 0);
    frames().step();
    // The decision to hide the bar falls in the first frame, long before the push-up that acts on
    // it.
    EXPECT_TRUE(panel->getHideTimeLimitBarFlag());
    EXPECT_EQ(sdk->eventCount("mission_success"), 1);
    // The animation stops at the item pop-up until it is confirmed, so the test runs frames until
    // the pop-up appears, at most 400.
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 400));
    EXPECT_EQ(text(panel, "tb18"), "1/1");
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(props(1), 1);
    EXPECT_EQ(props(2), 1);
    EXPECT_EQ(engine::Settings::instance().getInt("UserDefault_TMission"), 0);
    // The start time in storage is back to 0, so the mission has ended there.
    EXPECT_EQ(storedState(), "1_0_0_0");
    frames().advance(0.3);
    // The total of 20 contains no 8, so the plain push-up 213 did not run in place of 220.
    EXPECT_EQ(moves(panel), 4 + 16);  // down with the bar (212), up hiding it (220)
    EXPECT_FALSE(shown(panel, "or11"));
    EXPECT_EQ(called, 1);
}

TEST_F(TimeLimitMissionTest, AnUnfinishedTimeMissionKeepsItsBarAtThePushUp) {
    missions().tMissionParams = {1, 1, 3};  // a target of 3 for this test
    // The increment in the first entry belongs to another mission, which starts at 19. It brings
    // the item pop-up awaited below, since the time-limited one stands at only 1 of 3.
    openMissions({0, 1, 19, 0, 0, 0});
    windowOpen();
    pendingIncrements({1, 0, 0, 1});
    auto* panel = build();
    panel->showIncreAni(counter(), 0);
    frames().step();
    EXPECT_FALSE(panel->getHideTimeLimitBarFlag());
    ASSERT_TRUE(frames().runUntil([&] { return itemGet() != nullptr; }, 400));
    ASSERT_TRUE(confirmItemGet());
    frames().advance(0.3);
    EXPECT_EQ(moves(panel), 4 + 8);  // 212, then 213
    EXPECT_TRUE(shown(panel, "or11"));
    EXPECT_EQ(text(panel, "tb18"), "1/3");
    EXPECT_EQ(called, 1);
}

TEST_F(TimeLimitMissionTest, ALastIncrementAfterTheWindowMovesTheBarAndHidesItAfter) {
    missions().tMissionParams = {1, 1, 3};
    openMissions({0, 1, 0, 0, 0, 0});
    missions().tStartTime = now() - 100;
    // Stands for a level begun while the window was open and won after it closed; the increment
    // still counts and takes the text to 1/3.
    missions().tRunningAtLevelStart = true;
    pendingIncrements({0, 0, 0, 1});
    auto* panel = build();
    ASSERT_TRUE(shown(panel, "or11"));
    panel->showIncreAni(counter(), 0);
    frames().step();
    EXPECT_TRUE(panel->getHideTimeLimitBarFlag());  // window over, list 1
    ASSERT_TRUE(frames().runUntil([&] { return called == 1; }, 400));
    EXPECT_EQ(text(panel, "tb18"), "1/3");
    EXPECT_EQ(moves(panel), 4 + 16);
    EXPECT_FALSE(shown(panel, "or11"));
    // The bar goes because the window is over, not because the target of 3 was met, so no success
    // is reported.
    EXPECT_EQ(sdk->eventCount("mission_success"), 0);
}

// ---- The pop-up ----

TEST_F(TimeLimitMissionTest, OpeningThePopUpStartsTheWindowAndShowsTheRunningMission) {
    auto* form = dynamic_cast<orv::UIFormDTimeMission*>(ui()->popUpFormByName("t_mission", false));
    ASSERT_NE(form, nullptr);
    // false selects the running state, with "bt1" shown and the claim button "bt2" hidden; true
    // selects the done state.
    form->switchState(false);
    EXPECT_EQ(missions().tStartTime, now());
    EXPECT_EQ(storedState(), "1_" + std::to_string(now()) + "_0_0");
    EXPECT_EQ(text(form, "tb1"), "Win a level");
    EXPECT_EQ(text(form, "tb2"), "0 / 1");
    EXPECT_EQ(percent(form, "or4"), 0.0f);
    EXPECT_EQ(text(form, "tb4"), "00:00:01");
    EXPECT_TRUE(shown(form, "bt1"));
    EXPECT_FALSE(shown(form, "bt2"));
    time().advance(1);
    frames().step();
    EXPECT_EQ(text(form, "tb4"), "00:00:00");
}

TEST_F(TimeLimitMissionTest, TheDoneStateFillsTheBarThenTheClaimGrantsAtOnce) {
    missions().tListType = 0;  // a challenge mission
    auto* form = dynamic_cast<orv::UIFormDTimeMission*>(ui()->popUpFormByName("t_mission", false));
    ASSERT_NE(form, nullptr);
    form->switchState(true);
    EXPECT_EQ(text(form, "tb1"), "Finish a challenge");
    EXPECT_FALSE(shown(form, "bt1"));
    // The bar fills by 1 percent a frame. After 99 frames the claim button is still hidden, and
    // the hundredth frame shows it.
    frames().steps(99);
    EXPECT_FLOAT_EQ(percent(form, "or4"), 99.0f);
    EXPECT_FALSE(shown(form, "bt2"));
    frames().step();
    EXPECT_EQ(text(form, "tb2"), "1 / 1");
    EXPECT_TRUE(shown(form, "bt2"));

    // The mission already ended in storage: the claim adds the items, "item_get" only shows them.
    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_EQ(props(1), 1);
    EXPECT_EQ(props(2), 1);
    EXPECT_EQ(coins(), 5);
    ASSERT_TRUE(click(child(form, "bt2")));  // a second tap claims nothing
    EXPECT_EQ(coins(), 5);
    ASSERT_NE(itemGet(), nullptr);
    // One cell each for the coins, prop 1 and prop 2.
    EXPECT_EQ(itemGet()->getCells().size(), 3u);
    frames().step();
    EXPECT_EQ(popUpCount("t_mission"), 0);
    ASSERT_TRUE(confirmItemGet());
    // Confirming the item pop-up must not pay a second time: the 5 coins were added at the click
    // on "bt2".
    EXPECT_EQ(coins(), 5);
    frames().step();
    EXPECT_EQ(popUpCount("item_get"), 0);
}

}  // namespace
