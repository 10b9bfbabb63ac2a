// The level map on the stage: the looks of the buttons for a stored player, the jump to a level,
// the scroll handler's page placing and clamp, the jump button, and the unlock walk after a win.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "MapFixture.h"
#include "devpanel/SunflowerBible.h"
#include "engine/services/audio.h"
#include "forms/level/UIFormStandby.h"
#include "forms/menu/LevelButton.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIScrollView.h"

namespace {

class ScrollMapTest : public menutest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        writeStandardMap();
        roots().writeResource(ScrollMap::kUnlockSound, "x");
        loadMenuLayout(menutest::kMaplistForm);
    }

    // A player at top level `top` with stars on the levels below it; the map entered at `current`.
    ScrollMap* enterMap(int top, int current) {
        player().setTopLevelId(top);
        std::map<int, int> stars;
        for (int level = 1; level < top && level < 100; ++level)
            stars[level] = level % 4;
        player().setUserStarsMap(stars);
        game().currentLevel = current;
        ScrollMap* map = ScrollMap::create();
        map->initScroll(nullptr);
        map->jumpToLevelId(current);
        stage()->add(map);
        return map;
    }

    static bool visible(LevelButton* button, const char* name) {
        cc::UIBase* element = button->getForm()->findChildByName("maplist", name);
        return element && element->isVisible();
    }
    static int stars(LevelButton* button) {
        int n = 0;
        for (const std::string& name : STAR_UI_NAMES)
            n += visible(button, name.c_str()) ? 1 : 0;
        return n;
    }
};

TEST_F(ScrollMapTest, TheMapShowsLevelsStarsAndLocksForTheStoredPlayer) {
    ScrollMap* map = enterMap(20, 20);
    for (int level : {1, 3, 7, 19}) {
        LevelButton* button = map->getButtonWithLevel(level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_TRUE(visible(button, "or2")) << level;
        EXPECT_FALSE(visible(button, "or1")) << level;
        EXPECT_EQ(stars(button), level % 4) << level;
    }
    LevelButton* top = map->getButtonWithLevel(20);
    EXPECT_TRUE(visible(top, "or2"));
    EXPECT_EQ(stars(top), 0);
    EXPECT_TRUE(top->getForm()->findChildByName("maplist", "bt1")->getEnableUserTouch());
    LevelButton* next = map->getButtonWithLevel(21);
    EXPECT_TRUE(visible(next, "or1"));
    EXPECT_FALSE(next->getForm()->findChildByName("maplist", "bt1")->getEnableUserTouch());
    // Every tenth level shows its mark only while locked.
    EXPECT_TRUE(visible(map->getButtonWithLevel(30), "or14"));
    EXPECT_FALSE(visible(map->getButtonWithLevel(10), "or14"));
    EXPECT_FALSE(visible(map->getButtonWithLevel(31), "or14"));
    // The icon stands 100 points above the top level's button.
    EXPECT_EQ(map->getLevelIcon(), nullptr);  // no "level_icon" skeleton in this data: no icon
    EXPECT_EQ(map->getIconLevel(), 20);
}

TEST_F(ScrollMapTest, AJumpBringsTheLevelToTwoFifthsOfTheView) {
    ScrollMap* map = enterMap(100, 100);
    // Level 100 is on page 6 (levels 91 to 105), its button the tenth: y = 100 + 9 * 120 + 30.
    const float buttonY = 200 + 6 * 2000 + 100 + 9 * 120 + 30;
    EXPECT_FLOAT_EQ(map->getButtonPositionAtMapWithLevel(100).y, buttonY);
    EXPECT_NEAR(-map->getContentY() + 1280 * 2 / 5.0f, buttonY, 0.5f);
    for (int page : {5, 6, 7})
        EXPECT_EQ(map->getPages()[page % 3]->getStartLevel(), map->getStartLevelWithPageIndex(page)) << page;
    // The first level: the bottom of the content, pages 0 and 1 placed.
    ScrollMap* low = enterMap(1, 1);
    EXPECT_FLOAT_EQ(low->getContentY(), 0);
    EXPECT_EQ(low->getPages()[2]->parent(), nullptr);
}

TEST_F(ScrollMapTest, TheTopOfTheMapIsReachedAndItsLastLevelButtonOpensComesoon) {
    ScrollMap* map = enterMap(7001, 7001);
    // Near the top of the content, the level at two fifths of the view.
    const float buttonY = map->getButtonPositionAtMapWithLevel(7001).y;
    EXPECT_NEAR(-map->getContentY() + 1280 * 2 / 5.0f, buttonY, 0.5f);
    EXPECT_LT(map->getContentHeight() - buttonY, 1280);
    LevelButton* last = map->getButtonWithLevel(7001);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
    EXPECT_FALSE(map->getButtonWithLevel(7002)->isVisible());
    last->getForm()->findChildByName("maplist", "bt1")->getTouchEndCallback()(nullptr);
    EXPECT_EQ(game().currentLevel, 7001);
    ASSERT_NE(ui()->getTopPopUpForm(), nullptr);
    EXPECT_EQ(ui()->getTopPopUpForm()->getFormName(), "comesoon");
}

TEST_F(ScrollMapTest, TappingALevelOpensThePreLevelFormForIt) {
    ScrollMap* map = enterMap(20, 20);
    LevelButton* button = map->getButtonWithLevel(12);
    button->getForm()->findChildByName("maplist", "bt1")->getTouchEndCallback()(nullptr);
    EXPECT_EQ(game().currentLevel, 12);
    auto* number = dynamic_cast<cc::UILabelBase*>(button->getForm()->findChildByName("maplist", "tb1"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "12");
    auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->getTopPopUpForm());
    ASSERT_NE(standby, nullptr);
    EXPECT_EQ(standby->getLevelId(), 12);
    EXPECT_EQ(standby->getDateText(), "");
}

TEST_F(ScrollMapTest, ScrollingPlacesTheLeadingPageAndTogglesTheJumpButton) {
    ScrollMap* map = enterMap(1, 1);
    cc::UIBase* play = cc::UIBase::create();
    stage()->add(play);
    map->setjumpButton(play);
    EXPECT_FALSE(play->isVisible());
    engine::ui::Scroller* scroller = map->getScrollView()->_scrollView;
    scroller->setInnerContainerPosition({0, -400});
    EXPECT_FALSE(play->isVisible());
    scroller->setInnerContainerPosition({0, -400.5f});
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(play->getEnableUserTouch());
    // Upward to content y 5000 at the view's top edge: page 2 is placed.
    scroller->setInnerContainerPosition({0, -(5000 - 1280)});
    EXPECT_EQ(map->getCurrentPage(), 2);
    EXPECT_EQ(map->getPages()[2]->parent(), map->getScrollContent());
    EXPECT_FLOAT_EQ(map->getPages()[2]->y(), 200 + 4000);
    // Pulled past the bottom: held at the top clamp.
    scroller->setInnerContainerPosition({0, 1000});
    EXPECT_FLOAT_EQ(map->getContentY(), 400);
}

TEST_F(ScrollMapTest, WithoutANewLevelTheStarsShowAndTheCallbackComesOnTheNextTick) {
    ScrollMap* map = enterMap(20, 12);
    std::vector<std::pair<int, int>> calls;
    map->unLockNewLevel([&](int level, int unlocked) { calls.emplace_back(level, unlocked); });
    EXPECT_TRUE(calls.empty());
    frames().step();
    frames().step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(12, 0));
}

TEST_F(ScrollMapTest, AWinOpensTheNewTopLevelAndCallsBackAfterTheWalk) {
    game().newLevelUnlocked = true;
    ScrollMap* map = enterMap(21, 21);
    LevelButton* won = map->getButtonWithLevel(20);
    LevelButton* opened = map->getButtonWithLevel(21);
    EXPECT_TRUE(visible(opened, "or1"));  // drawn locked until the animation opens it
    EXPECT_TRUE(visible(won, "or28"));
    std::vector<std::pair<int, int>> calls;
    map->unLockNewLevel([&](int level, int unlocked) { calls.emplace_back(level, unlocked); });
    EXPECT_FALSE(visible(won, "or28"));
    EXPECT_EQ(stars(won), 20 % 4);
    frames().steps(3);
    EXPECT_FALSE(game().newLevelUnlocked);
    EXPECT_TRUE(visible(opened, "or2"));
    EXPECT_EQ(engine::Audio::log().playsOf(ScrollMap::kUnlockSound), 1u);
    // No icon in this data: the walk is skipped and the callback follows at once.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(21, 1));
}

TEST_F(ScrollMapTest, TheDeveloperJumpEventMovesTheMap) {
    ScrollMap* map = enterMap(1, 1);
    int level = 300;
    context().events().dispatchNamed(SunflowerBible::EVENT_JUMP_LEVEL, &level);
    EXPECT_LT(map->getContentY(), -1000);
    EXPECT_NE(map->getButtonWithLevel(300), nullptr);
}

}  // namespace
