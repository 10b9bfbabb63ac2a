// The map forms' win-streak corner (the unlock bar and its rise after a win, the button of the open
// daily window, the count-down of the closed one and its end while the map shows) and the single-map
// menu's leaderboard and achievement buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapQueueFixture.h"
#include "engine/services/clock.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/Tools.h"

namespace {

// Each test sets the top level and, where it matters, the win flag and the clock before runMapA
// builds the form, because the form takes its starting look from them.
class WinStreakCorner : public menutest::MapQueueFixture {
protected:
    void SetUp() override {
        MapQueueFixture::SetUp();
        // Open from level 40; the daily window is closed from 10:00 to 12:00.
        remote("show_streak", R"({"show":true,"level":40,"start_time":10,"end_time":12})");
        // 08:00 lies outside the closed hours, so a test that leaves the clock alone finds the
        // window open.
        time().setLocal(2024, 3, 5, 8, 0, 0);
    }
    // Gives false both for a hidden widget and for a name that is not found, so an expected false
    // does not prove that the widget exists.
    template <class Form>
    static bool visible(Form* form, const char* name) {
        cc::UIBase* e = form->findChildByName(Form::kFormName, name);
        return e && e->isVisible();
    }
    // A missing widget or one that is no label gives "?", which keeps it apart from a label whose
    // text is empty.
    static std::string text(cc::UIBase* form, const char* name) {
        auto* label = dynamic_cast<cc::UILabelBase*>(form->findChildByName(form->getFormName(), name));
        return label ? label->getString() : "?";
    }
    static orv::LocalProgressBar* bar(cc::UIBase* form) {
        return dynamic_cast<orv::LocalProgressBar*>(form->findChildByName(form->getFormName(), "or59"));
    }
};

TEST_F(WinStreakCorner, ApproachingTheOpenLevelTheBarCountsTheLevels) {
    player().setTopLevelId(35);
    auto* form = runMapA();
    ASSERT_NE(bar(form), nullptr);
    EXPECT_TRUE(visible(form, "or59"));
    EXPECT_TRUE(visible(form, "tb14"));
    EXPECT_TRUE(visible(form, "or57"));
    EXPECT_FALSE(visible(form, "bt11"));
    EXPECT_FALSE(visible(form, "or60"));
    // The bar spans the ten levels before the open level: with 40 as the open level, 35 - 30 = 5
    // of 10, or 50 percent.
    EXPECT_EQ(text(form, "tb14"), "5/10");
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 50);
    frames().advance(3.0);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 50);  // nothing to rise to
    EXPECT_EQ(text(form, "tb14"), "5/10");
}

TEST_F(WinStreakCorner, AfterAWinTheBarRisesInTenStepsAfterItsDelay) {
    player().setTopLevelId(36);
    // With this flag set the form opens on the state before the win, level 35 as 5/10, and moves
    // on to level 36 later.
    game().newLevelUnlocked = true;
    auto* form = runMapA();
    EXPECT_EQ(text(form, "tb14"), "5/10");
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 50);
    frames().advance(2.25);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 50);
    // Stopping at the first frame that moves the bar pins the step size: the way from 50 to 60 in
    // ten steps gives 51, then 52.
    frames().runUntil([&] { return bar(form)->getPercent() > 50; }, 30);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 51);  // a tenth of the way per frame
    frames().step();
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 52);
    frames().steps(10);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 60);
    EXPECT_EQ(text(form, "tb14"), "6/10");
    EXPECT_TRUE(visible(form, "or59"));
}

TEST_F(WinStreakCorner, TheLeagueGainBadgeHoldsTheRiseBackBySecondsAndAHalf) {
    player().setTopLevelId(36);
    game().newLevelUnlocked = true;
    RankSystem::getInstance()->table = {RankInfo{"a", 1, "", {}}};
    RankSystem::getInstance()->countdown = 3600;
    RankSystem::getInstance()->receivedTime = engine::clock().unixSeconds();
    RankSystem::getInstance()->lastGain = 2;
    auto* form = runMapA();
    // Without the badge the rise is over within 3 seconds; here the bar has not moved at 3.7 and
    // stands at 60 by 4.2, its ten frames included.
    frames().advance(3.7);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 50);
    frames().advance(0.5);
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 60);
}

TEST_F(WinStreakCorner, TheWinThatReachesTheOpenLevelFillsTheBarAndShowsTheButton) {
    player().setTopLevelId(40);
    game().newLevelUnlocked = true;
    auto* form = runMapA();
    EXPECT_TRUE(visible(form, "or59"));
    EXPECT_EQ(text(form, "tb14"), "9/10");
    EXPECT_FLOAT_EQ(bar(form)->getPercent(), 90);
    frames().advance(3.0);
    EXPECT_FALSE(visible(form, "or59"));
    EXPECT_FALSE(visible(form, "tb14"));
    EXPECT_TRUE(visible(form, "bt11"));  // 08:00: the window is open
    EXPECT_FALSE(visible(form, "or57"));
    EXPECT_FALSE(visible(form, "or60"));
    EXPECT_TRUE(visible(form, "tb13"));
    // Exactly two hours although three seconds of frames have run: frames() does not move the wall
    // clock, time() does.
    EXPECT_EQ(text(form, "tb13"), "02:00:00");  // until the window closes at 10:00
}

TEST_F(WinStreakCorner, ALaterVisitAtTheOpenLevelShowsNoBar) {
    player().setTopLevelId(40);
    auto* form = runMapA();
    EXPECT_FALSE(visible(form, "or59"));
    EXPECT_TRUE(visible(form, "bt11"));
    // Far from the feature (top level 30 or below) the whole corner stays hidden.
    player().setTopLevelId(30);
    form = runMapA();
    for (const char* name : {"or59", "bt11", "or57", "or60"})
        EXPECT_FALSE(visible(form, name)) << name;
    // The count-down label itself stays visible and is merely blank, so its text has to be checked
    // as well.
    EXPECT_TRUE(visible(form, "tb13"));
    EXPECT_EQ(text(form, "tb13"), "");
}

TEST_F(WinStreakCorner, TheClosedWindowCountsDownAndItsEndQueuesTheStreakForm) {
    player().setTopLevelId(45);
    time().setLocal(2024, 3, 5, 11, 59, 57);
    auto* form = runMapA();
    EXPECT_FALSE(visible(form, "bt11"));
    EXPECT_TRUE(visible(form, "or60"));
    EXPECT_EQ(text(form, "tb13"), "00:00:03");
    // Empties the queue of what the form's start put there, so that the streak form seen later
    // comes from the window's end.
    drainQueue(form);
    // The wall clock and the frames are moved separately: the clock changes the time left, the
    // frames let the form redraw it.
    time().advance(1);
    frames().advance(1.0);
    EXPECT_EQ(text(form, "tb13"), "00:00:02");

    time().setLocal(2024, 3, 5, 12, 0, 0);
    frames().advance(1.0);
    EXPECT_TRUE(visible(form, "bt11"));
    EXPECT_FALSE(visible(form, "or60"));
    EXPECT_EQ(WinStreakSystem::getInstance()->lastCheckDays, Tools::getRealDays());
    // The queue opens the streak form at its next tick.
    ASSERT_TRUE(frames().runUntil([&] { return isOpen("streak"); }, 30));
    // From 12:00:01 to 10:00 the next day is 21 hours, 59 minutes and 59 seconds.
    time().advance(1);
    frames().advance(1.0);
    EXPECT_EQ(text(form, "tb13"), "21:59:59");  // the window is open until 10:00 tomorrow
}

TEST_F(WinStreakCorner, TheSingleMapMenusLeaderboardAndAchievementButtons) {
    player().setTopLevelId(12);
    remote("show_leaderboard", R"({"show":true,"level":12})");
    remote("achievement_open", R"({"show":true})");
    std::vector<orv::AchievementData> rows(20);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].unlockLevel = 30 - static_cast<int>(i);  // the lowest: 11
    // The system is given only the address of this local vector, so the pointer is cleared again
    // at the end of the test.
    AchievementSystem::getInstance()->rows = &rows;
    AchievementSystem::getInstance()->archives[3].stage = 1;  // a reward waits

    auto* form = runMapA();
    EXPECT_TRUE(visible(form, "bt13"));
    EXPECT_TRUE(visible(form, "or64"));
    EXPECT_TRUE(visible(form, "bt12"));
    EXPECT_TRUE(visible(form, "or62"));
    EXPECT_TRUE(form->findChildByName("map_a", "bt12")->getEnableUserTouch());
    EXPECT_TRUE(visible(form, "tb15"));
    // Collected stages are entered by zero-based index: 0 settles the one stage reached, and the
    // mark goes once the refresh function has run.
    AchievementSystem::getInstance()->archives[3].rewardedStages.insert(0);
    ui()->callUIRefreshFunctionsWithName("RefreshUIAchieve", false);
    EXPECT_FALSE(visible(form, "tb15"));

    drainQueue(form);
    ASSERT_TRUE(click(form->findChildByName("map_a", "bt13")));
    EXPECT_TRUE(isOpen("top_player"));

    // Below the levels, or with achievements switched off, the buttons stay hidden.
    player().setTopLevelId(10);
    remote("achievement_open", R"({"show":false})");
    form = runMapA();
    for (const char* name : {"bt13", "or64", "bt12", "or62"})
        EXPECT_FALSE(visible(form, name)) << name;
    AchievementSystem::getInstance()->rows = nullptr;
}

}  // namespace
