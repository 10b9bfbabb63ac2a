// The challenge calendar's star gift, monthly trophy and crown: the gift by the stars and its
// purchase, the trophy's art and show with the monthly reward, the crown flight after a won day
// with the paged menu's touch lock, and the wandering crown shine.
#include <gtest/gtest.h>

#include "ChallengeFixture.h"
#include "engine/services/clock.h"
#include "engine/services/settings.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "player/MissionSystem.h"
#include "player/SettingsKeys.h"
#include "player/rundata/MainSceneUIType.h"

namespace {

using featuretest::ChallengeFixture;

// Drives the challenge calendar and its menu through their reward flows, moving frame time by hand
// so that each check falls at a known moment of an animation. A test first sets up the shared
// challenge system and then opens a form, because building the form reads that state and uses up
// the day just won. Flows end in a callback, counted in called, while the menu's touch counter
// reads -1 during an animation and 0 once it is free. menu() supplies a menu that is off the stage
// and is handed to showFinishAni, whereas pagedMenu() pops one up that starts the flows by itself.
class ChallengeRewardsTest : public ChallengeFixture {
protected:
    // Day 13 (today) was just won: it is recorded and its star counted.
    void wonToday(int starsAfter) {
        // Call this before opening the form: building it takes lastFinishedIdx and resets it to
        // -1. starsAfter already includes the star of this win, so wonToday(5) opens at "4/5" and
        // reaches "5/5" when the crown lands. selectedLevel counts from one and lastFinishedIdx
        // from zero, hence the + 1.
        finish({13});
        challenge().lastFinishedIdx = marchIndex(13);
        challenge().selectedLevel = marchIndex(13) + 1;
        challenge().starCount = starsAfter;
    }
    // Builds the menu on the first call and returns the same one afterwards, so a test can pass it
    // to an animation and later read the touch counter of that very object. It is not popped up,
    // so the fixture keeps it alive with its own retain.
    orv::UIFormNewMainMenu* menu() {
        if (!menu_) {
            menu_ = dynamic_cast<orv::UIFormNewMainMenu*>(ui()->createFormByName("top_ui", false));
            if (menu_) menu_->retain();
        }
        return menu_;
    }
    void TearDown() override {
        // Gives back the reference taken in menu(), before the base class tears down what the form
        // was built with. Tests that never asked for the menu have nothing to release.
        if (menu_) menu_->release();
        ChallengeFixture::TearDown();
    }
    int called = 0;
    // The callback captures the fixture and counts its runs, so a test can tell "not yet", "once"
    // and "twice" apart.
    orv::UIFormChallenge::Callback counter() {
        return [this] { ++called; };
    }

    // The paged menu put on the stage, which builds its pages (here only the challenge page).
    orv::UIFormNewMainMenu* pagedMenu() {
        // Unlike menu(), this pops up a new menu on each call and takes no reference to it; the
        // pointer is of use only while the pop-up is open.
        return dynamic_cast<orv::UIFormNewMainMenu*>(ui()->popUpFormByName("top_ui", false));
    }
    orv::UIFormChallenge* challengePage(orv::UIFormNewMainMenu* paged) {
        return dynamic_cast<orv::UIFormChallenge*>(paged->getPage(MAIN_SCENE_UI_CHALLENGE));
    }

private:
    orv::UIFormNewMainMenu* menu_ = nullptr;
};

TEST_F(ChallengeRewardsTest, TheGiftStandsByTheStars) {
    challenge().starCount = 4;
    auto* form = open();
    EXPECT_EQ(playing(gift(form)), "stand_0");
    EXPECT_TRUE(loops(gift(form)));
    EXPECT_FALSE(shown(form, "or64"));
    // Takes the first form away and lets a frame pass, so the next open() builds a form that reads
    // the new star count.
    ui()->removeAllPopUpForm();
    frames().step();

    challenge().starCount = 6;
    form = open();
    EXPECT_EQ(playing(gift(form)), "stand_1");
    EXPECT_TRUE(shown(form, "or64"));
    // A gift that is already affordable when the form opens just stands ready; its show and sound
    // belong to the moment the fifth star arrives.
    EXPECT_EQ(plays("sounds/challenge_gift_show.mp3"), 0u);
}

TEST_F(ChallengeRewardsTest, BuyingTheGiftSpendsFiveStarsAndGrantsItWithThem) {
    challenge().starCount = 7;
    auto* form = open();
    ASSERT_TRUE(click(child(form, "bt4")));
    // Spent and granted at once; "item_get" only shows the gift.
    EXPECT_EQ(engine::Settings::instance().getInt("Challenge_StarCount"), 2);
    for (int id : {4, 6, 2, 3, 1})
        EXPECT_EQ(props(id), 3) << id;
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_EQ(itemGet()->getCells().size(), 5u);
    EXPECT_EQ(text(child(form, "tb3")), "2/5");
    EXPECT_EQ(playing(gift(form)), "stand_0");
    ASSERT_TRUE(confirmItemGet());
    // Still 3 after the confirmation: the purchase granted the props, and confirming must not add
    // them a second time.
    EXPECT_EQ(props(4), 3);
    ASSERT_TRUE(click(child(form, "bt4")));  // two stars buy nothing
    EXPECT_EQ(props(4), 3);
    frames().step();
    // The confirmed pop-up is gone after the step, and the tap with two stars has opened no other.
    EXPECT_EQ(popUpCount("item_get"), 0);
}

// 10 - 5 = 5 stars are left, exactly the price, so the gift stays ready. The skeleton must be the
// same object as before the purchase, not a rebuilt one.
TEST_F(ChallengeRewardsTest, BuyingWithTenStarsLeavesTheGiftReady) {
    challenge().starCount = 10;
    auto* form = open();
    cc::Spine* before = gift(form);
    ASSERT_TRUE(click(child(form, "bt4")));
    EXPECT_EQ(text(child(form, "tb3")), "5/5");
    EXPECT_EQ(gift(form), before);
    EXPECT_EQ(playing(gift(form)), "stand_1");
    EXPECT_EQ(challenge().starCount, 5);
}

TEST_F(ChallengeRewardsTest, TheTrophyWearsTheArtOfItsMonth) {
    auto* form = open();
    cc::Spine* cup = trophy(form);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(artOf(cup, "text_m"), 2);  // fields 2 and 0 while the month is open
    EXPECT_EQ(artOf(cup, "text_y"), 0);
    EXPECT_EQ(playing(cup), "stand_0");
    EXPECT_FALSE(loops(cup));
    ui()->removeAllPopUpForm();
    frames().step();

    // Moves to the last day so that all 31 days can be finished, then reloads the system from
    // scratch under the new date. levelCount is set again because the instance that held it was
    // destroyed.
    time().setLocal(2024, 3, 31, 12);
    ChallengeSystem::destroyInstance();
    challenge().load();
    challenge().levelCount = 5000;
    for (int day = 1; day <= 31; ++day)
        finish({day});
    form = open();
    EXPECT_EQ(form->getDoneCount(), 31);
    EXPECT_EQ(artOf(trophy(form), "text_m"), 3);  // fields 3 and 1 once it is complete
    EXPECT_EQ(artOf(trophy(form), "text_y"), 1);
    EXPECT_EQ(playing(trophy(form)), "stand_1");
}

TEST_F(ChallengeRewardsTest, TheTrophyShowChangesTheArtAndPopsTheMonthlyReward) {
    // A saved page marks a month whose trophy show and reward are still waiting.
    challenge().savedPage = challenge().getCPageByCDate({124, 2, 13, 3});
    auto* form = open();
    form->showTrophyAni(counter());
    cc::Spine* cup = trophy(form);
    EXPECT_EQ(playing(cup), "show_0");
    frames().advance(0.6);  // the event "change": the art fades over
    EXPECT_EQ(plays("sounds/ach_up.mp3"), 1u);
    frames().advance(0.6);
    EXPECT_EQ(artOf(cup, "text_m"), 3);
    EXPECT_EQ(artOf(cup, "text_y"), 1);
    // The old and the new art share the slot during the fade; a single child afterwards shows that
    // the old one was removed.
    EXPECT_EQ(cup->getSlotChildren("text_m").size(), 1u);
    EXPECT_EQ(called, 0);
    frames().advance(0.5);
    EXPECT_EQ(playing(cup), "stand_1");
    EXPECT_TRUE(loops(cup));
    EXPECT_EQ(called, 1);  // before the reward is confirmed
    ASSERT_NE(itemGet(), nullptr);
    // Unlike the star gift, the monthly reward is granted on confirmation: no coins while the
    // pop-up is open, 100 after it.
    EXPECT_EQ(coins(), 0);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 100);
    for (int id : {4, 6, 2, 1})
        EXPECT_EQ(props(id), 10) << id;
    EXPECT_TRUE(challenge().isMReGetByCPage(challenge().curPage));
    // The waiting page is cleared in memory and in the settings, so the show is not due again at
    // the next start.
    EXPECT_FALSE(challenge().savedPage.isSet());
    EXPECT_EQ(engine::Settings::instance().getString("Challenge_CurPage"), "0-0-0");
    // Two more seconds run past the end of the show to prove that the callback does not fire
    // again.
    frames().advance(2.0);
    EXPECT_EQ(called, 1);
}

TEST_F(ChallengeRewardsTest, TheCrownFliesFromTheDayJustWonAndTheFifthStarShowsTheGift) {
    wonToday(5);
    auto* form = open();
    const int cell = marchCell(13);
    // Built as playable and selected until its crown arrives; its star waits too.
    EXPECT_EQ(form->getFinishedCell(), cell);
    EXPECT_EQ(challenge().lastFinishedIdx, -1);
    EXPECT_TRUE(cellShows(form, cell, "or7"));
    EXPECT_TRUE(box(form, cell)->isChecked());
    EXPECT_EQ(text(child(form, "tb3")), "4/5");
    EXPECT_EQ(playing(gift(form)), "stand_0");

    form->showFinishAni(menu(), counter());
    EXPECT_EQ(menu()->getTouchCounter(), -1);
    EXPECT_FALSE(box(form, cell)->isChecked());
    EXPECT_FALSE(shown(form, "bt3"));
    EXPECT_TRUE(shown(form, "or60"));
    ASSERT_EQ(skeletons("challenge_trophy").size(), 2u);  // the page's trophy and the crown
    EXPECT_EQ(skeletons("challenge_trophy")[1]->playing(), "crown_show");

    frames().advance(0.6);  // "crown_show" ends: the day is done and the crown flies
    EXPECT_TRUE(cellShows(form, cell, "or9"));
    EXPECT_FALSE(cellShows(form, cell, "or7"));
    EXPECT_EQ(form->getDoneCells(), std::vector<int>{cell});
    EXPECT_EQ(form->getDoneCount(), 1);
    EXPECT_EQ(plays("sounds/fly_crown.mp3"), 1u);
    // The crown's skeleton is gone once its show ends, leaving the page's trophy; a plain sprite
    // in the day's cell makes the flight.
    EXPECT_EQ(skeletons("challenge_trophy").size(), 1u);
    engine::Sprite* flyer = nullptr;
    for (engine::Node* node : form->getDayCell(cell)->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(node)) flyer = s;
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->z(), 1000);
    EXPECT_EQ(called, 0);

    frames().advance(1.1);  // the crown arrives: the gift shows itself for the fifth star
    EXPECT_EQ(plays("sounds/get_crown.mp3"), 1u);
    EXPECT_EQ(playing(gift(form)), "show_0");
    EXPECT_EQ(plays("sounds/challenge_gift_show.mp3"), 1u);
    // The lock outlasts the flight: touch stays off through the gift's show and is freed together
    // with the callback.
    EXPECT_EQ(menu()->getTouchCounter(), -1);
    frames().advance(0.6);
    EXPECT_EQ(playing(gift(form)), "stand_1");
    EXPECT_EQ(text(child(form, "tb3")), "5/5");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(menu()->getTouchCounter(), 0);
    EXPECT_TRUE(shown(form, "or64"));
}

TEST_F(ChallengeRewardsTest, WinningTheLastDayOfTheMonthEndsInTheTrophy) {
    time().setLocal(2024, 3, 31, 12);
    ChallengeSystem::destroyInstance();
    challenge().load();
    challenge().levelCount = 5000;
    for (int day = 1; day <= 30; ++day)
        finish({day});
    finish({31});
    challenge().lastFinishedIdx = marchIndex(31);
    challenge().selectedLevel = marchIndex(31) + 1;
    // Eight stars keep the gift's own show out of the way: the count goes from 7 to 8, past the
    // fifth star, so the landing leads straight to the trophy.
    challenge().starCount = 8;
    auto* form = open();
    EXPECT_EQ(artOf(trophy(form), "text_m"), 2);  // not complete while the last day waits
    form->showFinishAni(menu(), counter());
    frames().advance(0.6 + 1.1);  // crown_show, the flight
    EXPECT_EQ(form->getDoneCount(), 31);
    EXPECT_EQ(playing(trophy(form)), "show_0");
    EXPECT_EQ(called, 0);
    EXPECT_EQ(menu()->getTouchCounter(), -1);
    frames().advance(1.6);
    // The callback and the unlock come with the end of the trophy show, while the reward pop-up
    // still waits for its confirmation.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(menu()->getTouchCounter(), 0);
    ASSERT_NE(itemGet(), nullptr);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 100);
}

// With no day just won, showFinishAni neither locks the menu nor runs the callback, so a caller
// can't count on being called back.
TEST_F(ChallengeRewardsTest, ALostLevelFliesNothingAndCallsNothing) {
    auto* form = open();
    EXPECT_EQ(form->getFinishedCell(), -1);
    form->showFinishAni(menu(), counter());
    frames().advance(3.0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(menu()->getTouchCounter(), 0);
    EXPECT_EQ(plays("sounds/fly_crown.mp3"), 0u);
}

TEST_F(ChallengeRewardsTest, WithoutItsSkeletonsTheCrownStillArrivesAndTheMenuIsUnlocked) {
    // Must come before the form is opened, as the skeletons are made from these texts. No frame is
    // advanced below: the crown's arrival, the callback and the unlock all happen inside
    // showFinishAni.
    skeletonTexts.clear();
    wonToday(3);
    auto* form = open();
    form->showFinishAni(menu(), counter());
    EXPECT_TRUE(cellShows(form, marchCell(13), "or9"));
    EXPECT_EQ(text(child(form, "tb3")), "3/5");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(menu()->getTouchCounter(), 0);

    // Without a trophy its show goes on at once too.
    int shownTrophy = 0;
    form->showTrophyAni([&] { ++shownTrophy; });
    EXPECT_EQ(shownTrophy, 1);
}

TEST_F(ChallengeRewardsTest, AfterAChallengeLevelThePagedMenuFliesTheCrownThenEndsARunningTimeMission) {
    wonToday(3);
    // Tells the menu that the player comes from a challenge level: it opens on the challenge page
    // and clears the flag.
    challenge().isChallengeLevel = true;
    MissionSystem* missions = MissionSystem::getInstance();
    missions->tListType = 0;
    missions->tMissionParams = {1, 3600, 1};
    // Started 60 seconds ago in a window of 3600, so the mission is still running.
    missions->tStartTime = engine::clock().unixSeconds() - 60;
    auto* paged = pagedMenu();
    ASSERT_NE(paged, nullptr);
    auto* page = challengePage(paged);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paged->getCurrentPage(), MAIN_SCENE_UI_CHALLENGE);
    EXPECT_FALSE(challenge().isChallengeLevel);
    EXPECT_EQ(paged->getTouchCounter(), -1);  // the crown flight holds the menu
    // The mission is not ended while the crown flies; the start time drops to 0 only after the
    // flight.
    EXPECT_EQ(missions->tStartTime, engine::clock().unixSeconds() - 60);
    frames().advance(0.6 + 1.1 + 0.1);
    EXPECT_EQ(page->getDoneCount(), 1);
    EXPECT_EQ(paged->getTouchCounter(), 0);
    EXPECT_EQ(missions->tStartTime, 0);
    EXPECT_EQ(engine::Settings::instance().getString(SettingsKeys::DailyMission_TimeLimitMissionState.name),
              "0_0_0_0");
}

TEST_F(ChallengeRewardsTest, TheTimeMissionCheckLeavesOtherListsAndClosedWindowsAlone) {
    struct Case {
        const char* name;
        int list;
        int64_t startedAgo;
        bool countedAtStart;
        bool ended;
    };
    // A mission ends when it belongs to list 0 and either its window is still open or it was
    // counted at the level's start. With a window of 3600 seconds, a start 60 seconds ago is
    // inside and one 7200 seconds ago is outside.
    const Case cases[] = {
        {"window open", 0, 60, false, true},
        {"window closed", 0, 7200, false, false},
        {"closed but counted at the level's start", 0, 7200, true, true},
        {"another list", 1, 60, false, false},
    };
    for (const Case& c : cases) {
        // Each round needs a fresh calendar, since the round before has used up its win.
        ChallengeSystem::destroyInstance();
        challenge().load();
        challenge().levelCount = 5000;
        wonToday(3);
        challenge().isChallengeLevel = true;
        MissionSystem* missions = MissionSystem::getInstance();
        missions->tListType = c.list;
        missions->tMissionParams = {1, 3600, 1};
        missions->tRunningAtLevelStart = c.countedAtStart;
        const int64_t start = engine::clock().unixSeconds() - c.startedAgo;
        missions->tStartTime = start;
        ASSERT_NE(pagedMenu(), nullptr);
        frames().advance(2.0);
        EXPECT_EQ(missions->tStartTime, c.ended ? 0 : start) << c.name;
        ui()->removeAllPopUpForm();
        frames().step();
        // The mission system is shared and outlives the round, so the flag is put back for
        // whatever runs next.
        missions->tRunningAtLevelStart = false;
    }
}

TEST_F(ChallengeRewardsTest, AWaitingTrophyOpensThePagedMenuOnItsShowWithTouchLocked) {
    challenge().savedPage = challenge().getCPageByCDate({124, 2, 13, 3});
    auto* paged = pagedMenu();
    ASSERT_NE(paged, nullptr);
    EXPECT_EQ(paged->getCurrentPage(), MAIN_SCENE_UI_CHALLENGE);
    EXPECT_EQ(paged->getTouchCounter(), -1);
    EXPECT_EQ(playing(trophy(challengePage(paged))), "show_0");
    // Long enough for the whole trophy show, which frees the menu; the reward is confirmed after
    // that.
    frames().advance(1.8);
    EXPECT_EQ(paged->getTouchCounter(), 0);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), 100);
}

TEST_F(ChallengeRewardsTest, TheChallengeTabDotFollowsTheCalendarAndItsBroadcast) {
    challenge().starCount = 5;
    finish({13});
    auto* paged = pagedMenu();
    ASSERT_NE(paged, nullptr);
    cc::UIBase* dot = paged->findChildByName("top_ui", "or20");
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->isVisible());  // a new calendar covers itself with "or55"
    auto* page = challengePage(paged);
    // Uncovers the calendar by hand; the broadcast then makes the menu work out the dot again, and
    // it is read one frame later.
    child(page, "or55")->setVisible(false);
    child(page, "or63")->setVisible(false);
    ui()->callUIRefreshFunctionsWithName("RefreshUIChallenge", true);
    frames().step();
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(paged->getTouchCounter(), 0);  // nothing to animate
}

TEST_F(ChallengeRewardsTest, TheCrownShineWandersOverTheDoneDays) {
    finish({5, 7, 9});
    auto* form = open();
    auto shining = [&] {
        int n = 0;
        for (int cell : form->getDoneCells())
            n += cellShows(form, cell, "or68") ? 1 : 0;
        return n;
    };
    // The first shine comes after two seconds: none at 1.9, one at 2.1.
    frames().advance(1.9);
    EXPECT_EQ(shining(), 0);
    frames().advance(0.2);
    EXPECT_EQ(shining(), 1);
    for (int i = 0; i < 5; ++i) {
        frames().advance(2.0);
        // Still exactly one after each further two seconds, so the earlier shine is put out when
        // the next is lit.
        EXPECT_EQ(shining(), 1);
    }
    // Stopping must also remove the timer, or the shine would go on wandering.
    form->stopCrownAni();
    EXPECT_FALSE(form->isScheduled(orv::UIFormChallenge::kCrownTimerKey));
}

}  // namespace
