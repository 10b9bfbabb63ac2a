// The tab bar of form pages: tab geometry, textures and titles, taps on chosen, other and locked
// tabs, the animated re-layout and its touch hold, the page list and swipes, tip icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtraControlFixture.h"
#include "orvCore/component/ui/UIDynamicCheckBoxGroup.h"

namespace {

using cc::UIDynamicCheckBoxGroup;

// A bar 400 x 80 centred at (360, 1140); four tabs, tab 1 chosen, 40 % for the chosen tab; titles
// copy the style of "lbl" (system font) and show on the chosen tab only; tab 3 locked; pages p0,
// p1, a missing one and p3; actions per tab (normal, selected, locked): 0, 1, 0.
std::string barForm(int keepTouch = 0) {
    return "form f\n"
           "  lbl UILabelTTF rect 0 0 10 10 values 0 -1 -1 \"x\" \"\" 20 0xffffffff 0 0 0 0 0 0 0 0 0 0 0 0 "
           "0 0 0 0 0 1\n"
           "  bar UIDynamicCheckBoxGroup rect 160 100 400 80 anim ui_b 0 -1 values -1 -1 4 \"n.png\" "
           "\"s.png\" 1 40 "
           "\"0|1|0|0|1|0|0|1|0|0|1|0\" 0 0 0 5 0 -1 \"A|B|C|D\" \"f|lbl\" 0 10 2 0.2 -1 \"p0|p1|gone|p3\" 0 "
           "5 " +
           std::to_string(keepTouch) +
           " 0 -1 \"l.png\" \"3\" 0 0 \"m.png\" -1\n"
           "form p0\n"
           "  or1 UIAniBox rect 0 0 10 10\n"
           "form p1\n"
           "  or1 UIAniBox rect 0 0 10 10\n"
           "form p3\n"
           "  or1 UIAniBox rect 0 0 10 10\n";
}

class TabBarTest : public uitest::ExtraControlTest {
protected:
    void SetUp() override {
        ExtraControlTest::SetUp();
        roots().writeResource("n.png", media_writer::solidPng(40, 40, 0xffffffff));
        roots().writeResource("s.png", media_writer::solidPng(80, 40, 0xffffffff));
        roots().writeResource("l.png", media_writer::solidPng(40, 40, 0xffffffff));
        roots().writeResource("m.png", media_writer::solidPng(20, 10, 0xffffffff));
    }
    UIDynamicCheckBoxGroup* bar(int keepTouch = 0) {
        load(barForm(keepTouch));
        form = popUp("f");
        return child<UIDynamicCheckBoxGroup>(form, "bar");
    }
    // The world point of a container x on the bar's middle line.
    static engine::Vec2 at(float x) { return {160 + x, 1140}; }
    cc::UIBase* form = nullptr;
};

TEST_F(TabBarTest, TheChosenTabWidensAndTheOthersShareTheRest) {
    UIDynamicCheckBoxGroup* tabs = bar();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getTabCount(), 4);
    EXPECT_EQ(tabs->getSelectedWidth(), 160);
    EXPECT_EQ(tabs->getNormalWidth(), 80);
    const float centres[4] = {40, 160, 280, 360};
    const float widths[4] = {80, 160, 80, 80};
    for (int j = 0; j < 4; ++j) {
        UIDynamicCheckBoxGroup::DynamicControlNode* tab = tabs->getTab(j);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->x(), centres[j]) << j;
        EXPECT_EQ(tab->touchRect, (engine::Rect{centres[j] - widths[j] / 2, -40, widths[j], 80})) << j;
        EXPECT_EQ(tab->sprite.get()->scaleX(), 2) << j;  // 80 / 40 or 160 / 80
    }
    EXPECT_EQ(tabs->getTabContainer()->position(), (engine::Vec2{-200, 0}));
    EXPECT_EQ(tabs->getMarker()->position(), (engine::Vec2{160, 0}));
    EXPECT_EQ(tabs->getMarker()->scaleX(), 8);
    // Locked tab 3 shows the locked texture and its locked action; titles only on the chosen tab.
    EXPECT_TRUE(tabs->isLocked(3));
    EXPECT_EQ(tabs->getTab(1)->title.get()->text(), "B");
    EXPECT_TRUE(tabs->getTab(1)->title.get()->isVisible());
    EXPECT_FALSE(tabs->getTab(0)->title.get()->isVisible());
    EXPECT_EQ(tabs->getTab(1)->player.get()->getAniPlayer()->getActionID(), 1);
    EXPECT_EQ(tabs->getTab(0)->player.get()->getAniPlayer()->getActionID(), 0);
    EXPECT_EQ(tabs->getTab(1)->player.get()->position(), (engine::Vec2{0, 5}));
}

TEST_F(TabBarTest, ABarOfOneTabWithoutATextureWidthHasNoNormalWidthAndScaleOne) {
    std::string layout = barForm();
    const std::string four = "4 \"n.png\" \"s.png\" 1 40";
    layout.replace(layout.find(four), four.size(), "1 \"n.png\" \"none.png\" 0 40");
    load(layout);
    form = popUp("f");
    auto* tabs = child<UIDynamicCheckBoxGroup>(form, "bar");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getTabCount(), 1);
    EXPECT_EQ(tabs->getSelectedWidth(), 160);
    EXPECT_EQ(tabs->getNormalWidth(), 0);
    ASSERT_NE(tabs->getTab(0), nullptr);
    EXPECT_EQ(tabs->getTab(0)->x(), 80);
    if (engine::Sprite* sprite = tabs->getTab(0)->sprite.get()) EXPECT_EQ(sprite->scaleX(), 1);
}

TEST_F(TabBarTest, TappingTabsSwitchesWithAnAnimatedRelayout) {
    UIDynamicCheckBoxGroup* tabs = bar();
    std::vector<int> changed, lockedTaps;
    tabs->tabChangedCallback = [&](int tab) { changed.push_back(tab); };
    tabs->lockedTabCallback = [&](int tab) { lockedTaps.push_back(tab); };
    input().tap(at(160));  // the chosen one: nothing
    frames().step();
    EXPECT_TRUE(changed.empty());
    input().tap(at(360));  // locked: only its callback
    frames().step();
    EXPECT_EQ(lockedTaps, (std::vector<int>{3}));
    EXPECT_EQ(tabs->getSelectedTab(), 1);
    input().tap(at(40));
    EXPECT_EQ(tabs->getSelectedTab(), 0);
    EXPECT_TRUE(tabs->isDirty());
    EXPECT_FALSE(tabs->getEnableUserTouch());
    frames().step();
    EXPECT_EQ(changed, (std::vector<int>{0}));
    EXPECT_TRUE(tabs->getTab(1)->hasActionTagged(UIDynamicCheckBoxGroup::kLayoutActionTag));
    // A second tap during the switch is ignored until tab 0 has rescaled.
    input().tap(at(280));
    EXPECT_EQ(tabs->getSelectedTab(), 0);
    frames().advance(0.3);
    EXPECT_TRUE(tabs->getEnableUserTouch());
    EXPECT_EQ(tabs->getTab(0)->x(), 80);
    EXPECT_EQ(tabs->getTab(1)->x(), 200);
    EXPECT_EQ(tabs->getMarker()->x(), 80);
    EXPECT_TRUE(tabs->getTab(0)->title.get()->isVisible());
    EXPECT_EQ(tabs->getTab(0)->player.get()->getAniPlayer()->getActionID(), 1);
    input().tap(at(280));
    EXPECT_EQ(tabs->getSelectedTab(), 2);
}

TEST_F(TabBarTest, KeepingTouchLetsASecondTapThroughAtOnce) {
    UIDynamicCheckBoxGroup* tabs = bar(1);
    input().tap(at(40));
    EXPECT_TRUE(tabs->getEnableUserTouch());
    input().tap(at(200));
    EXPECT_EQ(tabs->getSelectedTab(), 1);
}

TEST_F(TabBarTest, PagesStandInTheListAndFollowTheTabs) {
    UIDynamicCheckBoxGroup* tabs = bar();
    ASSERT_TRUE(tabs->hasPages());
    cc::CustomListView* list = tabs->getPageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction(), engine::ui::ScrollDirection::Horizontal);
    EXPECT_FALSE(list->isBounceEnabled());
    // p0 and p1 have items; the missing form and the locked tab have none.
    EXPECT_EQ(list->itemCount(), 2u);
    EXPECT_EQ(tabs->getListPosition(0), 0);
    EXPECT_EQ(tabs->getListPosition(1), 1);
    EXPECT_EQ(tabs->getListPosition(2), -1);
    EXPECT_EQ(tabs->getListPosition(3), -1);
    ASSERT_NE(tabs->getPage(3), nullptr);  // made, kept, not listed
    EXPECT_EQ(list->item(0)->contentSize().width, cc::designItemWidth);
    EXPECT_EQ(list->item(0)->childByTag(UIDynamicCheckBoxGroup::kPageTag), tabs->getPage(0));
    EXPECT_EQ(tabs->getPage(0)->contentSize(), (engine::Size{854, 480}));
    EXPECT_EQ(tabs->getCurrentPageTab(), 1);
    EXPECT_EQ(list->closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.5f, 0.5f}), list->item(1));
    EXPECT_TRUE(ui()->isElementSkipEnterAction("p0", "p0"));
    // Tapping tab 0 scrolls to its page.
    input().tap(at(40));
    frames().advance(0.5);
    EXPECT_EQ(tabs->getCurrentPageTab(), 0);
    EXPECT_EQ(list->closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.5f, 0.5f}), list->item(0));
    // Choosing a tab without a page scrolls nothing.
    tabs->setCurrentLayerByIndex(2, true);
    EXPECT_EQ(tabs->getCurrentPageTab(), 0);
}

TEST_F(TabBarTest, SwipingThePagesChoosesTheTab) {
    UIDynamicCheckBoxGroup* tabs = bar();
    cc::CustomListView* list = tabs->getPageList();
    frames().step();
    // Drag the list to the right: page 0 comes into the middle.
    const engine::Vec2 from = list->toWorld({200, 300});
    input().drag(from, from + engine::Vec2{700, 0}, 10);
    frames().advance(1.5);
    EXPECT_EQ(tabs->getSelectedTab(), 0);
    EXPECT_EQ(list->closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.5f, 0.5f}), list->item(0));
    frames().advance(0.3);
    EXPECT_EQ(tabs->getTab(0)->x(), 80);
}

TEST_F(TabBarTest, LockingAndUnlockingMovesThePages) {
    UIDynamicCheckBoxGroup* tabs = bar();
    cc::CustomListView* list = tabs->getPageList();
    tabs->setControlUnOpen(0);
    EXPECT_TRUE(tabs->isLocked(0));
    EXPECT_EQ(list->itemCount(), 1u);
    EXPECT_EQ(tabs->getListPosition(1), 0);
    tabs->removeControlUnOpen(3);
    EXPECT_EQ(list->itemCount(), 2u);
    EXPECT_EQ(tabs->getListPosition(3), 1);
    tabs->removeControlUnOpen(0);
    EXPECT_EQ(tabs->getListPosition(0), 0);
    EXPECT_EQ(tabs->getListPosition(1), 1);
    EXPECT_EQ(tabs->getListPosition(3), 2);
    frames().step();  // the re-layout of the locks
    EXPECT_FALSE(tabs->isDirty());
    tabs->setCurLayerIndex(-1);
    tabs->setCurLayerIndex(1);
    EXPECT_FALSE(tabs->isDirty());
    tabs->setCurLayerIndex(3);
    EXPECT_TRUE(tabs->isDirty());
}

TEST_F(TabBarTest, TipIconsSitOnTheTabsGrid) {
    UIDynamicCheckBoxGroup* tabs = bar();
    cc::UIBase* icon = cc::UIBase::create();
    tabs->setNodeTipIcon(icon, 2, 7, 7);  // right column, top row
    EXPECT_EQ(tabs->getTipIcon(2, 7), icon);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->position(), (engine::Vec2{25, 40}));
    EXPECT_EQ(tabs->getTipNode(2)->x(), 280);
    tabs->setNodeTipIconPosOffset(2, 7, {1, 2});
    EXPECT_EQ(icon->position(), (engine::Vec2{26, 42}));
    tabs->showNodeTipIcon(2, 7, true);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(tabs->getTipIcon(2, 8), nullptr);
}

}  // namespace
