// The level map's geometry: pages of levels, page positions in the content, the scroll handler's
// page at a content y, and the guards for unusable page files and odd levels.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "forms/menu/LevelButton.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"

namespace {

class ScrollMapGeometryTest : public menutest::MapFixture {
protected:
    // The "maplist" layout has to be loaded before the map is created, because the level buttons
    // take their elements from it. The page file is left to each test, which must write it before
    // calling this.
    ScrollMap* makeMap() {
        loadMenuLayout(menutest::kMaplistForm);
        ScrollMap* map = ScrollMap::create();
        EXPECT_NE(map, nullptr);
        return map;
    }
};

TEST_F(ScrollMapGeometryTest, LevelsFallOnPagesOfFifteen) {
    writeStandardMap();
    ScrollMap* map = makeMap();
    ASSERT_TRUE(map->hasUsablePages());
    // Three page files make one cycle: 3 * 15 = 45 levels and 3 * 2000 = 6000 points of height.
    EXPECT_EQ(map->getLevelsPerCycle(), 45u);
    EXPECT_EQ(map->getCycleHeight(), 6000u);
    EXPECT_EQ(map->getBottomOffset(), 200);
    EXPECT_EQ(map->getTopClamp(), 400);
    struct Case {
        int level;
        int page;
    };
    // Levels count from 1 and pages from 0, so the page is (level - 1) / 15: level 15 gives 14 /
    // 15 = 0, level 16 gives 1, and level 7000 gives 6999 / 15 = 466.
    for (const Case& c : {Case{1, 0}, {15, 0}, {16, 1}, {45, 2}, {46, 3}, {60, 3}, {61, 4}, {7000, 466}})
        EXPECT_EQ(map->getPageIndexWithLevel(c.level), c.page) << c.level;
    // Despite its name the result is the number of levels before the page, 4 * 15 = 60; the first
    // level shown on page 4 is 61.
    EXPECT_EQ(map->getStartLevelWithPageIndex(4), 60u);
    EXPECT_EQ(map->getStartLevelWithPageIndex(466), 6990u);
    EXPECT_EQ(map->getPagePositionYWithIndex(0), 200);
    EXPECT_EQ(map->getPagePositionYWithIndex(4), 200 + 4 * 2000);
    EXPECT_EQ(map->getLastPage(), 466);
    // Pages 0 to 466 are 467 pages, between the 200 points of the bottom offset and 500 points at
    // the top.
    EXPECT_EQ(map->getContentHeight(), 200 + 467 * 2000 + 500);
}

TEST_F(ScrollMapGeometryTest, AContentYGivesThePageItCrosses) {
    writeStandardMap();
    ScrollMap* map = makeMap();
    struct Case {
        uint32_t y;
        int page;
    };
    // A page owns its upper edge but not its lower one: page 0 ends at 200 + 2000 = 2200, and 2201
    // is already page 1. Values below the offset of 200 give page 0 and must not wrap around in
    // unsigned arithmetic.
    for (const Case& c : {Case{0, 0}, {200, 0}, {2200, 0}, {2201, 1}, {4200, 1}, {4201, 2}, {8201, 4}})
        EXPECT_EQ(map->getPageIndexWithPositionY(c.y), c.page) << c.y;
    // Far above the content: the page after the last one.
    EXPECT_EQ(map->getPageIndexWithPositionY(4000000000u), map->getLastPage() + 1);
}

TEST_F(ScrollMapGeometryTest, OddLevelsAreTakenInsideTheMap) {
    writeStandardMap();
    ScrollMap* map = makeMap();
    EXPECT_EQ(map->getPageIndexWithLevel(0), 0);
    EXPECT_EQ(map->getPageIndexWithLevel(-40), 0);
    // Level 7001, the one after the last, still falls on page 466, since 7000 / 15 is 466. The
    // huge level below is the case that really needs the clamp.
    EXPECT_EQ(map->getPageIndexWithLevel(7001), 466);
    EXPECT_EQ(map->getPageIndexWithLevel(2000000000), 466);
}

TEST_F(ScrollMapGeometryTest, PagesWithoutButtonsOrHeightShowNothing) {
    // A page with no buttons holds zero levels, so the level-to-page division needs a guard.
    // hasUsablePages() reports this state, and the lookups answer 0 or null.
    writePageFile(0, 2000);
    ScrollMap* map = makeMap();
    EXPECT_FALSE(map->hasUsablePages());
    EXPECT_EQ(map->getPageIndexWithLevel(500), 0);
    EXPECT_EQ(map->getPageIndexWithPositionY(100000), 0);
    map->refreshPageWithIndex(3);
    for (const auto& page : map->getPages())
        EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(map->getButtonWithLevel(1), nullptr);
    // No page file at all: the same.
    ScrollMap::_tiledMapNameList = {"missing.tmx", "missing.tmx", "missing.tmx"};
    ScrollMap* empty = ScrollMap::create();
    // The list is static and shared by all maps. It is restored before the assertion below,
    // because a failing ASSERT returns at once and would leave the missing names to later tests.
    ScrollMap::_tiledMapNameList = {"background/background.tmx", "background/background.tmx",
                                    "background/background.tmx"};
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->hasUsablePages());
}

TEST_F(ScrollMapGeometryTest, AMapShorterThanTheViewJumpsToItsTop) {
    // Five buttons on a page 300 high and a top level of 3 need a single page: 200 + 300 + 500 =
    // 1000 points, less than the view's 1280. There is nothing to scroll, so the jump must end at
    // 0.
    writePageFile(5, 300);
    game().maxLevel = 3;
    ScrollMap* map = makeMap();
    stage()->add(map);
    ASSERT_LE(map->getContentHeight(), 1280);
    map->jumpToLevelId(3);
    EXPECT_FLOAT_EQ(map->getContentY(), 0);
}

TEST_F(ScrollMapGeometryTest, AStarActionBeforeTheStageWaitsForIt) {
    writeStandardMap();
    loadMenuLayout(menutest::kMaplistForm);
    // The button has no parent at first, so this pointer keeps it alive until the stage takes it.
    engine::Ptr<LevelButton> button = LevelButton::create();
    int calls = 0;
    button->runStarAction([&] { ++calls; });
    // Frames that pass while the button is off the stage must neither run the action nor lose it;
    // it still calls back exactly once after the add.
    frames().steps(3);
    EXPECT_EQ(calls, 0);
    stage()->add(button.get());
    frames().steps(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollMapGeometryTest, APageShowsItsLevelsAndHidesThosePastTheLevelAfterTheLast) {
    writeStandardMap();
    loadMenuLayout(menutest::kMaplistForm);
    TileMap* page = TileMap::create("background/background.tmx");
    ASSERT_EQ(page->getButtons().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        LevelButton* button = page->getButtons()[i];
        EXPECT_EQ(button->getLevel(), i + 1);
        EXPECT_EQ(button->tag(), i + 1);
        EXPECT_EQ(button->z(), 2000 - i);
    }
    // The object at x 300, y 100 (y up), 80 x 60: its button at (340, 130) in the tile map.
    EXPECT_EQ(page->getButtons()[0]->position(), (engine::Vec2{340, 130}));
    // The first argument is the number of levels before the page, so the buttons get 6991 to 7005.
    // Those up to 7001 stay visible, one past the last level, and the four after it are hidden.
    page->refreshAllButton(6990, 0);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(page->getButtons()[i]->getLevel(), 6991 + i);
        EXPECT_EQ(page->getButtons()[i]->isVisible(), 6991 + i <= 7001) << i;
    }
    // The same page and buttons are renumbered to 31 to 45. The lookup follows the new numbers,
    // and the levels just outside, 30 and 46, give null.
    page->refreshAllButton(30, 0);
    EXPECT_EQ(page->getButtonWithLevel(31), page->getButtons()[0]);
    EXPECT_EQ(page->getButtonWithLevel(45), page->getButtons()[14]);
    EXPECT_EQ(page->getButtonWithLevel(30), nullptr);
    EXPECT_EQ(page->getButtonWithLevel(46), nullptr);
}

}  // namespace
