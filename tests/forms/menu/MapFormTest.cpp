// The map forms on the sample data set: the single-map menu's form and the paged menu with its map
// page: the map for a stored player, the entry queue's touch markers and pre-level form, the page
// gate, the start page and the touch lock; the queue held back by the mission panel's increments
// and by the league gain.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "forms/level/UIFormStandby.h"
#include "forms/menu/CXPageView.h"
#include "forms/menu/LevelButton.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TopUINavigationBar.h"
#include "forms/menu/UIFormMainMenu.h"
#include "forms/menu/UIFormMainMenuTemp.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"

namespace {

class MapFormTest : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        resetSystems();
        engine::Files::instance().setSearchPaths({roots().resourceDir(), ORV_SAMPLE_DATA_DIR});
        ui()->initUIDataWithFile("UI/uiform.bin");
        ui()->initUIControlDataWithFile("UI/uicontrol.bin");
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }
    void TearDown() override {
        resetSystems();
        MenuFixture::TearDown();
    }
    static void resetSystems() {
        ChallengeSystem::destroyInstance();
        MissionSystem::destroyInstance();
        RankSystem::destroyInstance();
        DBSystem::destroyInstance();
    }

    template <class Form>
    Form* run(const char* name) {
        ui()->runWithFormByName(name, 0);
        return dynamic_cast<Form*>(ui()->getRunningForm(0));
    }
    static bool unlocked(LevelButton* button) {
        cc::UIBase* look = button->getForm()->findChildByName("maplist", "or2");
        return look && look->isVisible();
    }
};

TEST_F(MapFormTest, TheSingleMapMenuShowsTheStoredPlayersMap) {
    player().setTopLevelId(9);
    player().setUserStar(4, 2);
    game().currentLevel = 9;
    const int before = orv::UIFormMainMenuTemp::_enterMapTimes;
    auto* form = run<orv::UIFormMainMenuTemp>("map_a");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(orv::UIFormMainMenuTemp::_enterMapTimes, before + 1);
    ScrollMap* map = form->_scrollMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->parent(), form->findChildByName("map_a", "tb1"));
    ASSERT_TRUE(map->hasUsablePages());
    EXPECT_EQ(map->getLevelsPerCycle(), 45u);
    EXPECT_TRUE(unlocked(map->getButtonWithLevel(4)));
    EXPECT_TRUE(unlocked(map->getButtonWithLevel(9)));
    EXPECT_FALSE(unlocked(map->getButtonWithLevel(10)));
    EXPECT_TRUE(form->findChildByName("map_a", "bt3")->isVisible());  // above level 8
    auto* coins = dynamic_cast<cc::UILabelBase*>(form->findChildByName("map_a", "tb2"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), std::to_string(player().getGolds()));
    player().addGolds(25);
    frames().step();
    EXPECT_EQ(coins->getString(), std::to_string(player().getGolds()));
    auto* play = dynamic_cast<cc::UILabelBase*>(form->findChildByName("map_a", "tb3"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getString(), "Level 9");
    // Level 9 stands at two fifths of the view, so the view is more than 400 points up: the play
    // button of its difficulty shows.
    EXPECT_LT(map->getContentY(), -400);
    EXPECT_TRUE(form->findChildByName("map_a", "bt5")->isVisible());
    map->jumpToBottom();
    EXPECT_FALSE(form->findChildByName("map_a", "bt5")->isVisible());
}

TEST_F(MapFormTest, TheQueueTurnsTouchOffAndOnAndOpensTheNextLevelAfterAWin) {
    player().setTopLevelId(6);
    game().currentLevel = 6;
    game().newLevelUnlocked = true;
    auto* form = run<orv::UIFormMainMenuTemp>("map_a");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->_popUpQueue,
              (std::vector<std::string>{"NewMainUITouchOpen", "standby", "NewMainUITouchClose"}));
    EXPECT_FALSE(form->isTouchEnable());
    // The unlock effect, the mission panel's unlock bar, then the first ticks.
    ASSERT_TRUE(frames().runUntil([&] { return ui()->getTopPopUpForm() != nullptr; }));
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->getTopPopUpForm());
    ASSERT_NE(standby, nullptr);
    EXPECT_EQ(standby->getLevelId(), 6);
    EXPECT_FALSE(game().newLevelUnlocked);
    // The queue waits for the pop-up to close, then gives the touch back.
    frames().advance(0.5);
    EXPECT_FALSE(form->_popUpQueue.empty());
    ui()->removePopUpForm(standby);
    frames().advance(0.5);
    EXPECT_TRUE(form->_popUpQueue.empty());
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(MapFormTest, ALevelLeftThroughThePauseMenuReopensAndTheFlagIsCleared) {
    player().setTopLevelId(12);
    game().currentLevel = 7;
    game().leftLevelFromPause = true;
    auto* form = run<orv::UIFormMainMenuTemp>("map_a");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(game().leftLevelFromPause);  // only the queue clears it
    // Earlier pop-ups of the visit (the daily bonus of a second visit) are closed as they come.
    ASSERT_TRUE(frames().runUntil([&] {
        cc::UIBase* top = ui()->getTopPopUpForm();
        if (top && top->getFormName() != "standby") ui()->removePopUpForm(top);
        return top && top->getFormName() == "standby";
    }));
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->getTopPopUpForm());
    ASSERT_NE(standby, nullptr);
    EXPECT_EQ(standby->getLevelId(), 7);
    EXPECT_FALSE(game().leftLevelFromPause);
}

TEST_F(MapFormTest, ThePagedMenuOpensOnTheMapAndHooksItsPage) {
    auto* menu = run<orv::UIFormNewMainMenu>("top_ui");
    ASSERT_NE(menu, nullptr);
    CXPageView* pager = menu->getPager();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getPageCount(), 5);
    EXPECT_EQ(menu->getCurrentPage(), MAIN_SCENE_UI_MAP);
    EXPECT_EQ(pager->getCurrentPage(), MAIN_SCENE_UI_MAP);
    EXPECT_EQ(pager->getNavigationBar()->getCurrentTab(), MAIN_SCENE_UI_MAP);
    EXPECT_TRUE(pager->getNavigationBar()->isOnFormWithType(MAIN_SCENE_UI_MAP));
    auto* map = dynamic_cast<orv::UIFormMainMenu*>(menu->getPage(MAIN_SCENE_UI_MAP));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->_pager, pager);
    ASSERT_TRUE(map->_pageGate);
    EXPECT_TRUE(map->_pageGate(MAIN_SCENE_UI_MAP));
    EXPECT_FALSE(map->_pageGate(MAIN_SCENE_UI_SHOP));
    // Touch: the map took one step of the lock and its first queue start gave it back; the queue's
    // markers took one more and gave it back.
    ASSERT_TRUE(frames().runUntil([&] { return map->_popUpQueue.empty(); }));
    EXPECT_EQ(menu->getTouchCounter(), 0);
    // Another page: the gate closes at once, so the map's queue waits.
    map->_showPageFunc(MAIN_SCENE_UI_SHOP);
    EXPECT_FALSE(map->_pageGate(MAIN_SCENE_UI_MAP));
    frames().advance(0.5);
    EXPECT_EQ(pager->getCurrentPage(), MAIN_SCENE_UI_SHOP);
}

TEST_F(MapFormTest, TheQueueWaitsWhileAnotherPageShowsAndRunsWithoutAGate) {
    player().setTopLevelId(3);
    auto* menu = run<orv::UIFormNewMainMenu>("top_ui");
    ASSERT_NE(menu, nullptr);
    auto* map = dynamic_cast<orv::UIFormMainMenu*>(menu->getPage(MAIN_SCENE_UI_MAP));
    ASSERT_NE(map, nullptr);
    menu->getPager()->showPage(MAIN_SCENE_UI_LEADERBOARD, true);
    frames().advance(1.0);
    EXPECT_EQ(map->_popUpQueue.size(), 2u);  // nothing taken
    map->_pageGate = nullptr;                // an empty gate lets the queue run
    frames().advance(1.0);
    EXPECT_TRUE(map->_popUpQueue.empty());
}

TEST_F(MapFormTest, AChallengeLevelOpensTheMenuOnTheChallengePageOnce) {
    ChallengeSystem::getInstance()->isChallengeLevel = true;
    auto* menu = run<orv::UIFormNewMainMenu>("top_ui");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getCurrentPage(), MAIN_SCENE_UI_CHALLENGE);
    EXPECT_EQ(menu->getPager()->getNavigationBar()->getCurrentTab(), MAIN_SCENE_UI_CHALLENGE);
    EXPECT_FALSE(ChallengeSystem::getInstance()->isChallengeLevel);
    auto* map = dynamic_cast<orv::UIFormMainMenu*>(menu->getPage(MAIN_SCENE_UI_MAP));
    EXPECT_FALSE(map->_pageGate(MAIN_SCENE_UI_MAP));
    EXPECT_TRUE(map->_pageGate(MAIN_SCENE_UI_CHALLENGE));
}

TEST_F(MapFormTest, TheTouchLockNests) {
    auto* menu = run<orv::UIFormNewMainMenu>("top_ui");
    auto* map = dynamic_cast<orv::UIFormMainMenu*>(menu->getPage(MAIN_SCENE_UI_MAP));
    ASSERT_TRUE(frames().runUntil([&] { return map->_popUpQueue.empty(); }));
    menu->setCustomTouchEnable(false);
    menu->setCustomTouchEnable(false);
    menu->setCustomTouchEnable(true);
    EXPECT_EQ(menu->getTouchCounter(), -1);
    frames().step();
    EXPECT_FALSE(menu->isTouchEnable());
    menu->setCustomTouchEnable(true);
    frames().step();
    EXPECT_TRUE(menu->isTouchEnable());
}

}  // namespace

namespace {

TEST_F(MapFormTest, TheTimeLimitedMissionIsAnnouncedOnThePanelBeforeItsForm) {
    player().setTopLevelId(6);
    game().currentLevel = 6;
    MissionSystem* missions = MissionSystem::getInstance();
    missions->tInactive = true;             // the announcement is due
    missions->tRunningAtLevelStart = true;  // the window closed during the last level
    auto* form = run<orv::UIFormMainMenuTemp>("map_a");
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->_missionPanel, nullptr);
    EXPECT_EQ(form->_popUpQueue, (std::vector<std::string>{"NewMainUITouchOpen", "ShowTMissionUnlock",
                                                           "t_mission", "NewMainUITouchClose"}));
    // Taken from the back: the mission's form first (building it starts its window)...
    ASSERT_TRUE(frames().runUntil([&] { return ui()->getTopPopUpFormByName("t_mission") != nullptr; }));
    EXPECT_EQ(form->_popUpQueue, (std::vector<std::string>{"NewMainUITouchOpen", "ShowTMissionUnlock"}));
    EXPECT_EQ(missions->tStartTime, engine::clock().unixSeconds());
    // ...then, once it is closed, the panel's announcement, which holds the queue while it plays.
    ui()->removePopUpForm(ui()->getTopPopUpFormByName("t_mission"));
    ASSERT_TRUE(frames().runUntil([&] { return form->_popUpQueue.empty() && !form->_isBusy; }));
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

}  // namespace

namespace {

TEST_F(MapFormTest, TheEndOfALeagueTakesAndGivesBackOneStepOfThePagedMenusLock) {
    auto* menu = run<orv::UIFormNewMainMenu>("top_ui");
    ASSERT_NE(menu, nullptr);
    auto* map = dynamic_cast<orv::UIFormMainMenu*>(menu->getPage(MAIN_SCENE_UI_MAP));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(frames().runUntil([&] { return map->_popUpQueue.empty(); }));
    ASSERT_EQ(menu->getTouchCounter(), 0);

    // Without the player's id the request for the next race fails at once: the flow ends after
    // the finished table's 1.5 s.
    map->rankLeagueUpdate();
    EXPECT_TRUE(map->_isBusy);
    EXPECT_EQ(menu->getTouchCounter(), -1);
    frames().advance(1.0);
    EXPECT_EQ(menu->getTouchCounter(), -1);
    frames().advance(1.0);
    EXPECT_FALSE(map->_isBusy);
    EXPECT_EQ(menu->getTouchCounter(), 0);
}

}  // namespace

namespace {

class MapFormIncrementsTest : public MapFormTest {
protected:
    // Frames from the form's construction until its entry queue's timer runs, after a level that
    // left an easy increment of 2 and, when `gain` > 0, a league gain on the button.
    int framesUntilQueueStarts(int gain) {
        MissionSystem* missions = MissionSystem::getInstance();
        missions->isMissionOpen = true;  // opened on an earlier visit: the panel is built open
        missions->missionIncre = {2, 0, 0, 0};
        missions->hasIncre = true;
        RankSystem* league = RankSystem::getInstance();
        league->table = {RankInfo{"a", 9, "", {}}, RankInfo{"b", 4, "", {}}};
        league->level = 1;
        league->type = 1;
        league->countdown = 3600;
        league->receivedTime = engine::clock().unixSeconds();
        league->lastGain = gain;
        // A fresh visit of the map in place of the one before.
        if (cc::UIBase* old = ui()->getRunningForm(0)) old->removeFromParent();
        ui()->removeExistFormFromMapByName(orv::UIFormMainMenuTemp::kFormName, -1);
        auto* form = run<orv::UIFormMainMenuTemp>("map_a");
        if (!form || !form->_missionPanel) return -1;
        int count = 0;
        const bool started = frames().runUntil(
            [&] {
                ++count;
                return form->isScheduled("updatePopUpForm");
            },
            1200);
        if (!started) return -1;
        // The panel stored the increment before the queue started.
        EXPECT_FALSE(missions->hasIncre);
        EXPECT_EQ(missions->dMission[MissionSystem::EasyProgress], 2);
        return count;
    }
};

TEST_F(MapFormIncrementsTest, TheQueueStartsAfterTheMissionIncrementsLaterStillWithALeagueGain) {
    player().setTopLevelId(21);  // above the missions' and the league's open levels
    game().currentLevel = 21;
    const int plain = framesUntilQueueStarts(0);
    resetSystems();
    const int withGain = framesUntilQueueStarts(3);
    ASSERT_GT(plain, 0);
    ASSERT_GT(withGain, 0);
    // The panel pushes itself up 2 s after its bars start; only then is the queue started.
    EXPECT_GE(plain, 120);
    // The gain badge holds the increments back by 1.5 s (90 frames).
    EXPECT_NEAR(withGain - plain, 90, 2);
}

}  // namespace
