// The navigation bar of the paged main menu: places of tabs, separators and panel, the tab looks,
// the touch lock during a move, the switch sound and the grey covers.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "engine/services/audio.h"
#include "forms/menu/TopUINavigationBar.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace {

// The rects are starting places; the bar moves the tabs, icons, panel and separators itself. The
// icons or5 to or9 start hidden over the buttons bt1 to bt5, and or3 is 240 wide, twice a tab. One
// each of or16 and or19 is enough, as the bar makes its own copies.
const char* kTopUi =
    "form top_ui\n"
    "  or1 UIAniBox rect 0 1130 720 150 values 0 -1 -1\n"
    "    or2 UIAniBox rect 0 1130 720 150 values 0 -1 -1\n"
    "    or3 UIAniBox rect 0 1130 240 150 values 0 -1 -1\n"
    "    or10 UIAniBox rect 0 1180 10 10 values 0 -1 -1\n"
    "    bt1 UIButton rect 0 1140 120 130 values 0 -1 -1\n"
    "    bt2 UIButton rect 120 1140 120 130 values 0 -1 -1\n"
    "    bt3 UIButton rect 240 1140 120 130 values 0 -1 -1\n"
    "    bt4 UIButton rect 360 1140 120 130 values 0 -1 -1\n"
    "    bt5 UIButton rect 480 1140 120 130 values 0 -1 -1\n"
    "    or5 UIAniBox rect 0 1140 120 130 hidden values 0 -1 -1\n"
    "    or6 UIAniBox rect 120 1140 120 130 hidden values 0 -1 -1\n"
    "    or7 UIAniBox rect 240 1140 120 130 hidden values 0 -1 -1\n"
    "    or8 UIAniBox rect 360 1140 120 130 hidden values 0 -1 -1\n"
    "    or9 UIAniBox rect 480 1140 120 130 hidden values 0 -1 -1\n"
    "    or16 UIAniBox rect 0 1140 4 130 values 0 -1 -1\n"
    "    or19 UIAniBox rect 0 1140 4 130 values 0 -1 -1\n"
    "    or21 UIAniBox rect 120 1140 120 130 values 0 -1 -1\n"
    "    or22 UIAniBox rect 120 1140 120 130 values 0 -1 -1\n"
    "    or23 UIAniBox rect 360 1140 120 130 values 0 -1 -1\n"
    "    or24 UIAniBox rect 0 1140 120 130 hidden values 0 -1 -1\n"
    "    or25 UIAniBox rect 360 1140 120 130 values 0 -1 -1\n"
    "    or26 UIAniBox rect 480 1140 120 130 hidden values 0 -1 -1\n";

class NavigationBarTest : public menutest::MenuFixture {
protected:
    // The order matters: the layout and the form must exist before the bar, which is built on the
    // form's or1 node.
    void SetUp() override {
        MenuFixture::SetUp();
        roots().writeResource(TopUINavigationBar::kSwitchSound, "x");
        loadMenuLayout(kTopUi);
        // A plain form of the layout: the bar under test is the only one on it.
        ui()->registUICustomControlCreateFunc("top_ui", "top_ui",
                                              [](cc::CustomControlCreateFuncParameters&& p) {
                                                  // The parameters are moved into the form only when
                                                  // it was created. On failure null is returned, and
                                                  // the assertion after createFormByName stops the
                                                  // set-up.
                                                  cc::UICustomBase* plain = cc::UICustomBase::create();
                                                  if (plain) plain->initWith(std::move(p));
                                                  return static_cast<cc::UIBase*>(plain);
                                              });
        form = ui()->createFormByName("top_ui", false);
        ASSERT_NE(form, nullptr);
        stage()->add(form);
        barNode = form->findChildByName("top_ui", "or1");
        ASSERT_NE(barNode, nullptr);
        bar = std::make_unique<TopUINavigationBar>(barNode);
        // The height of or10 is the line on which tabs, panel and separators are placed, so every
        // expected position uses it.
        y = barNode->findChildByName("top_ui", "or10")->y();
        // The bar only reports which tab was asked for; changing the page is left to the receiver.
        // Recording the requests lets a test see them without a real menu.
        bar->setTabCallback([this](MainSceneUIType tab, bool immediate) { tabs.push_back(tab); });
    }

    cc::UIBase* element(const char* name) { return barNode->findChildByName("top_ui", name); }
    // k runs from 0 to 4 in the order of the tab values, so a tab can be used directly as an index
    // here and in icon(). There is no range check.
    cc::UIBase* button(int k) {
        static const char* names[] = {"bt1", "bt2", "bt3", "bt4", "bt5"};
        return element(names[k]);
    }
    cc::UIBase* icon(int k) {
        static const char* names[] = {"or5", "or6", "or7", "or8", "or9"};
        return element(names[k]);
    }

    cc::UIBase* form = nullptr;
    cc::UIBase* barNode = nullptr;
    // A pointer, because the bar can be made only once SetUp has found its node.
    std::unique_ptr<TopUINavigationBar> bar;
    float y = 0;
    std::vector<int> tabs;
};

// Visible width 720, panel 240: e = -360, d = 240, b = 120.
TEST_F(NavigationBarTest, TabsSeparatorsAndPanelGoToThePlacesOfTheCurrentTab) {
    struct Case {
        MainSceneUIType tab;
        float tabX[5];
        float separatorX[4];
    };
    // The current tab takes 240 and the other four 120 each, which fills 720. For the map, tab 2,
    // two narrow slots lie to its left, so its centre is -360 + 2 * 120 + 120 = 0. Tab 3 then sits
    // at -360 + 240 + 240 + 60 = 180. Separators stand on the borders between slots: -240, -120,
    // 120 and 240.
    const Case cases[] = {
        {MAIN_SCENE_UI_SHOP, {-240, -60, 60, 180, 300}, {-120, 0, 120, 240}},
        {MAIN_SCENE_UI_CHALLENGE, {-300, -180, -60, 60, 240}, {-240, -120, 0, 120}},
        {MAIN_SCENE_UI_MAP, {-300, -180, 0, 180, 300}, {-240, -120, 120, 240}},
    };
    for (const Case& c : cases) {
        // An immediate change must be complete on return, so the places are checked without a
        // frame in between.
        bar->changeUITo(c.tab, true);
        EXPECT_EQ(bar->getCurrentTab(), c.tab);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(button(k)->position(), (engine::Vec2{c.tabX[k], y})) << c.tab << "/" << k;
            EXPECT_EQ(icon(k)->position(), (engine::Vec2{c.tabX[k], y})) << c.tab << "/" << k;
            // Icon and button share one place, and just one of them shows: the icon for the
            // current tab, the button for the others.
            EXPECT_EQ(icon(k)->isVisible(), k == c.tab);
            EXPECT_EQ(button(k)->isVisible(), k != c.tab);
        }
        EXPECT_EQ(element("or3")->position(), (engine::Vec2{c.tabX[c.tab], y}));
        // The separator copies: four of "or19" and four of "or16" on the bar node.
        int copies = 0;
        for (engine::Node* child : barNode->children()) {
            auto* control = dynamic_cast<cc::UIBase*>(child);
            if (!control || (control->getElementName() != "or19" && control->getElementName() != "or16"))
                continue;
            if (control->z() < 10) continue;  // the layout's own element
            // The z order tells which border a copy belongs to: one set starts at 10, the other at
            // 18. So z 12 gives index 2, and z 19 gives index 1. Changing the bar's z values
            // breaks this lookup.
            const int i = control->z() >= 18 ? control->z() - 18 : control->z() - 10;
            EXPECT_EQ(control->position(), (engine::Vec2{c.separatorX[i], y})) << c.tab << "/" << i;
            ++copies;
        }
        // Without the count, the loop would pass even if no copies had been made.
        EXPECT_EQ(copies, 8);
    }
}

TEST_F(NavigationBarTest, AMoveGlidesAndLocksTheButtonsUntilItEnds) {
    // An immediate change gives the glide a known start, with the panel at 0, before the timed
    // move to the shop at -240.
    bar->changeUITo(MAIN_SCENE_UI_MAP, true);
    frames().step();
    bar->changeUITo(MAIN_SCENE_UI_SHOP, false);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(button(k)->getEnableUserTouch()) << k;
    // At 0.15 seconds the panel must still be on its way, and by 0.35 seconds in total it must
    // have arrived. A longer glide needs these times changed.
    frames().advance(0.15);
    EXPECT_NE(element("or3")->position(), (engine::Vec2{-240, y}));
    frames().advance(0.2);
    EXPECT_EQ(element("or3")->position(), (engine::Vec2{-240, y}));
    EXPECT_EQ(button(2)->position(), (engine::Vec2{60, y}));
    // Starts at 1 because button 0 belongs to the tab just reached, where the icon shows in its
    // place; its touch state is left unchecked.
    for (int k = 1; k < 5; ++k)
        EXPECT_TRUE(button(k)->getEnableUserTouch()) << k;
    // Every change plays the switch sound, the immediate one too.
    EXPECT_EQ(engine::Audio::log().playsOf(TopUINavigationBar::kSwitchSound), 2u);
}

TEST_F(NavigationBarTest, TouchingATabAsksForItsPageAndTheWorldPositionFollowsTheLook) {
    bar->changeUITo(MAIN_SCENE_UI_MAP, true);
    // Calls the button's own touch handler, with no pointer event. The bar reports tab 3 but does
    // not move by itself, so the map is still the current tab in the checks below.
    button(3)->getTouchEnterCallback()(button(3));
    EXPECT_EQ(tabs, std::vector<int>{3});
    EXPECT_EQ(bar->getBtnWorldPositionWithType(MAIN_SCENE_UI_MAP), icon(2)->toWorld({0, 0}));
    EXPECT_EQ(bar->getBtnWorldPositionWithType(MAIN_SCENE_UI_SHOP), button(0)->toWorld({0, 0}));
    EXPECT_TRUE(bar->isOnFormWithType(MAIN_SCENE_UI_MAP));
    EXPECT_FALSE(bar->isOnFormWithType(MAIN_SCENE_UI_SHOP));
}

TEST_F(NavigationBarTest, TabsOutsideTheFivePagesAreIgnored) {
    bar->changeUITo(MAIN_SCENE_UI_LEADERBOARD, true);
    // Taken after the valid change, whose own sound must not count against the ignored ones.
    const size_t sounds = engine::Audio::log().playsOf(TopUINavigationBar::kSwitchSound);
    // One value below the range, the first one past it and one far beyond. Each must leave the
    // tab, the icon and the sound count as they were.
    for (int tab : {-1, 5, 100}) {
        bar->changeUITo(static_cast<MainSceneUIType>(tab), true);
        EXPECT_EQ(bar->getCurrentTab(), MAIN_SCENE_UI_LEADERBOARD);
    }
    EXPECT_TRUE(icon(3)->isVisible());
    EXPECT_EQ(engine::Audio::log().playsOf(TopUINavigationBar::kSwitchSound), sounds);
    // An unknown tab has no button to measure, so the answer is the zero point.
    EXPECT_EQ(bar->getBtnWorldPositionWithType(static_cast<MainSceneUIType>(7)), (engine::Vec2{0, 0}));
}

// or24 and or26 start hidden in the layout, so seeing them proves that the bar showed them. The
// covers are settled by the time SetUp has built the bar, and no tab change is needed.
TEST_F(NavigationBarTest, LockedFeaturesGetGreyCovers) {
    // No achievement rows and no leaderboard: both pairs show; the third pair always shows.
    for (const char* name : {"or21", "or22", "or23", "or25", "or24", "or26"})
        EXPECT_TRUE(element(name)->isVisible()) << name;
}

TEST_F(NavigationBarTest, APanelFollowsADragByFractionsOfASlot) {
    bar->changeUITo(MAIN_SCENE_UI_MAP, true);
    // Half a slot is 0.5 * 120 = 60, and a positive fraction moves the panel left, from 0 at the
    // map to -60.
    bar->scrollMovablePanelWithPercent(0.5f);
    EXPECT_EQ(element("or3")->position(), (engine::Vec2{0 - 60, y}));
}

}  // namespace
