// The pager of the paged main menu: page layout, page changes and their notifications, the swipe
// gesture left off.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "engine/core/actions/act.h"
#include "forms/menu/CXPage.h"
#include "forms/menu/CXPageView.h"
#include "forms/menu/MainUIConfig.h"
#include "forms/menu/UIFormShop.h"

namespace {

// The "shop" form here is a single button. These tests need a page only for its size, place and
// touch state, not for its content.
const char* kPagerForms =
    "form map_swipe\n"
    "  or2 UIAniBox rect 0 0 100 1280 values 0 -1 -1\n"
    "  or3 UIAniBox rect 0 0 20 1280 values 0 -1 -1\n"
    "    or4 UIAniBox rect 0 0 20 20 values 0 -1 -1\n"
    "    or5 UIAniBox rect 0 0 20 20 values 0 -1 -1\n"
    "form shop\n"
    "  bt1 UIButton rect 0 0 720 1280 values 0 -1 -1\n";

class PageViewTest : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        loadMenuLayout(kPagerForms);
        pager = CXPageView::create();
        stage()->add(pager);
        // Both delegates are bound before a page is added, so `entered` and `left` hold the full
        // order of notifications of a test. A test compares the whole vector, which also catches a
        // notification sent twice.
        pager->_pageEnteredDelegate += [this](int page) { entered.push_back(page); };
        pager->_pageLeftDelegate += [this](int page) { left.push_back(page); };
    }

    // A page showing a fresh "shop" form, made through the page interface.
    CXPage* makePage() {
        // EXPECT is used because ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. A missing form therefore gives a null page, which
        // addPage() ignores, and the page counts then fail too.
        auto* form = dynamic_cast<orv::UIFormShop*>(ui()->createFormByName("shop", false));
        EXPECT_NE(form, nullptr);
        return form ? form->createPage() : nullptr;
    }
    void addPages(int n) {
        for (int i = 0; i < n; ++i)
            pager->addPage(makePage());
    }

    CXPageView* pager = nullptr;
    std::vector<int> entered;
    std::vector<int> left;
};

TEST_F(PageViewTest, PhonePagesLieInARowWithMarginLinesAndFillers) {
    addPages(5);
    // Pages repeat every 920 points, the width of 720 plus a gap of 200. Page 2 lies at x 1840,
    // and the container has to move to -1840 to show it, hence the opposite signs of page->x() and
    // getPagePosition().
    const float w = 720;  // the visible width
    ASSERT_EQ(pager->getPageCount(), 5);
    for (int k = 0; k < 5; ++k) {
        CXPage* page = pager->getPage(k);
        EXPECT_EQ(page->sizeOfPage(), (engine::Size{w + 200, 1280 + 200}));
        EXPECT_FLOAT_EQ(page->x(), k * (w + 200)) << k;
        EXPECT_FLOAT_EQ(pager->getPagePosition(k).x, -k * (w + 200)) << k;
        EXPECT_EQ(page->z(), k + 1);
    }
    // The container may go half a gap, 100 points, past the first and the last page: from 100 down
    // to -100 - 3680 = -3780 with five pages.
    EXPECT_FLOAT_EQ(pager->getRightBound(), 100);
    EXPECT_FLOAT_EQ(pager->getLeftBound(), -100 - 4 * (w + 200));

    // One line 100 points left of each page's left edge, then the right-end line.
    const auto& lines = pager->getMarginLines();
    ASSERT_EQ(lines.size(), 6u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(lines[k].line->x(), k * (w + 200) - 100) << k;
        // 740 is the middle of the page height with its gap, (1280 + 200) / 2.
        EXPECT_FLOAT_EQ(lines[k].line->y(), 740);
        EXPECT_EQ(lines[k].line->z(), MainUIConfig::LINE_ORDER + k + 2);
    }
    EXPECT_FLOAT_EQ(lines[5].line->x(), 5 * (w + 200) - 100);
    EXPECT_EQ(lines[5].line->z(), CXPageView::kRightLineZOrder);
    // The fillers are centred half a screen outside the row: x -360 on the left and 360 + 4600 =
    // 4960 on the right.
    EXPECT_EQ(pager->getLeftFiller()->position(), (engine::Vec2{-w / 2, 640}));
    EXPECT_EQ(pager->getRightFiller()->position(), (engine::Vec2{w / 2 + 5 * (w + 200), 640}));
}

TEST_F(PageViewTest, NullAndParentedPagesAreIgnored) {
    pager->addPage(nullptr);
    CXPage* page = makePage();
    // A page that already has a parent must not be taken over by the pager, so the count stays 0
    // as it does after the null page.
    stage()->add(page);
    pager->addPage(page);
    EXPECT_EQ(pager->getPageCount(), 0);
    EXPECT_EQ(CXPage::create(engine::Size{720, 1280}, nullptr), nullptr);
}

TEST_F(PageViewTest, AnImmediateChangeEntersAtOnceAndNeverReportsALeftPage) {
    addPages(5);
    // The enum value serves as page index, here 4, the last of the five pages.
    pager->showPage(MAIN_SCENE_UI_CHALLENGE, true);
    EXPECT_EQ(entered, std::vector<int>{4});
    EXPECT_EQ(pager->getContainer()->position(), pager->getPagePosition(4));
    EXPECT_EQ(pager->getPage(4)->z(), MainUIConfig::CURRENT_MAP);
    EXPECT_EQ(pager->getPage(2)->z(), MainUIConfig::OTHER_MAP);
    const auto& lines = pager->getMarginLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].leftMark->isVisible(), i <= 4) << i;
        EXPECT_EQ(lines[i].rightMark->isVisible(), i > 4) << i;
    }
    // The wait gives a late report the time to arrive; without it the empty vector would prove
    // little.
    frames().advance(1.0);
    EXPECT_TRUE(left.empty());
}

TEST_F(PageViewTest, ASlideReportsTheLeftPageWhenItEnds) {
    addPages(5);
    pager->showPage(MAIN_SCENE_UI_MAP, true);
    pager->showPage(MAIN_SCENE_UI_SHOP, false);
    // The new page is reported when the slide starts, the old one only when it ends. The immediate
    // jump to page 2 adds nothing to `left`.
    EXPECT_EQ(entered, (std::vector<int>{2, 0}));
    frames().advance(0.15);
    EXPECT_TRUE(left.empty());
    EXPECT_NE(pager->getContainer()->position(), pager->getPagePosition(0));
    // 0.35 seconds in all: the slide is still under way at 0.15 and must have finished by now,
    // with the container exactly on the page position.
    frames().advance(0.2);
    EXPECT_EQ(left, std::vector<int>{2});
    EXPECT_EQ(pager->getContainer()->position(), pager->getPagePosition(0));
}

TEST_F(PageViewTest, ShowingTheCurrentPageAgainSlidesInPlaceAndGivesBackPageTouch) {
    addPages(3);
    pager->showPage(MAIN_SCENE_UI_MAP, true);
    pager->setAllPageTouchEnable(false);
    // Sliding to the page already shown still counts as entering it, so 2 is reported twice, but
    // no page is left. The end of the slide is what turns page touch back on after the line above
    // switched it off.
    pager->showPage(MAIN_SCENE_UI_MAP, false);
    EXPECT_EQ(entered, (std::vector<int>{2, 2}));
    frames().advance(0.5);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(pager->getPage(2)->getPageForm()->isTouchEnable());
}

TEST_F(PageViewTest, WithTheSwipeOffADragNeverMovesThePager) {
    addPages(3);
    pager->showPage(MAIN_SCENE_UI_ACHIEVEMENT, true);
    const engine::Vec2 before = pager->getContainer()->position();
    // The drag covers 500 points, more than the slow limit of 400 in the next test, so a pager
    // that stays put cannot be explained by too short a drag.
    input().drag({600, 640}, {100, 640}, 10);
    frames().advance(0.5);
    EXPECT_EQ(pager->getContainer()->position(), before);
    EXPECT_EQ(pager->getTouchState(), CXPageView::TOUCH_IDLE);
    EXPECT_EQ(pager->getCurrentPage(), MAIN_SCENE_UI_ACHIEVEMENT);
}

TEST_F(PageViewTest, TheDragTargetRuleFollowsDistanceAndTime) {
    addPages(5);
    pager->showPage(MAIN_SCENE_UI_MAP, true);
    // No drag is in progress: the start time is long past, so the slow limit of 400 applies.
    frames().advance(1.0);
    // The sign gives the direction: 450 points to the right lead from page 2 back to page 1, 450
    // to the left on to page 3. 300 points stay below the limit and keep page 2.
    EXPECT_EQ(pager->calculateCurrentUI(450), 1);
    EXPECT_EQ(pager->calculateCurrentUI(-450), 3);
    EXPECT_EQ(pager->calculateCurrentUI(300), 2);
}

}  // namespace
