// The scroll-view control: size and centre origin, children into the scroll content, the
// automatic layout and its switch.
#include <gtest/gtest.h>

#include "../../../support/UIFixture.h"
#include "orvCore/component/ui/UIScrollView.h"

namespace {

class UIScrollViewTest : public orvtest::UIFixture {};

engine::Node* box(float w, float h) {
    engine::Node* node = engine::Node::create();
    node->setContentSize({w, h});
    return node;
}

TEST_F(UIScrollViewTest, TheControlIsCentredOnItsOriginWithBounceAndInertia) {
    auto* view = cc::UIScrollView::create(engine::Size{400, 600}, cc::UIScrollView::Direction::Vertical);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contentSize(), (engine::Size{400, 600}));
    ASSERT_NE(view->_scrollView, nullptr);
    // The inner view is shifted by minus half its size, -400/2 and -600/2, which puts its centre
    // on the control's origin.
    EXPECT_EQ(view->_scrollView->position(), (engine::Vec2{-200, -300}));
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_TRUE(view->isInertiaScrollEnabled());
    EXPECT_EQ(view->getDirection(), cc::UIScrollView::Direction::Vertical);
    view->setScrollBarEnabled(false);
    EXPECT_FALSE(view->_scrollView->isScrollBarEnabled());
}

TEST_F(UIScrollViewTest, WithoutAutomaticLayoutChildrenKeepTheirPlaces) {
    auto* view = cc::UIScrollView::create(engine::Size{400, 600}, cc::UIScrollView::Direction::Vertical);
    // Switched off before the first child is added, since with automatic layout adding children
    // also moves them and resizes the content.
    view->_autoLayout = false;
    view->setInnerContainerSize({400, 5000});
    engine::Node* page = box(400, 2000);
    page->setPosition(0, 2000);
    view->addChild(page);
    engine::Node* icon = box(10, 10);
    view->addChild(icon, 1000);
    EXPECT_EQ(page->parent(), view->getInnerContainer());
    // A child added without an order gets -1, while an explicit order such as 1000 is kept.
    EXPECT_EQ(page->z(), -1);
    EXPECT_EQ(icon->z(), 1000);
    EXPECT_EQ(page->position(), (engine::Vec2{0, 2000}));
    EXPECT_EQ(view->getInnerContainerSize(), (engine::Size{400, 5000}));
    view->addChild(page);  // already placed: ignored
    EXPECT_EQ(page->z(), -1);
}

TEST_F(UIScrollViewTest, AutomaticLayoutStacksLinesFromTheTop) {
    auto* view = cc::UIScrollView::create(engine::Size{400, 300}, cc::UIScrollView::Direction::Vertical);
    // Spacing and line length are set first so that the layout done while adding already uses
    // them.
    view->_spacing = 10;
    view->_itemsPerLine = 2;
    engine::Node* a = box(100, 200);
    engine::Node* b = box(100, 150);
    engine::Node* c = box(200, 100);
    view->addChild(a);
    view->addChild(b);
    view->addChild(c);
    // Two lines: 200 + 10 + 100 = 310 high; each centred across the 400 points.
    EXPECT_EQ(view->getInnerContainerSize(), (engine::Size{400, 310}));
    // The first line is 100 + 10 + 100 = 210 wide, so a starts at (400 - 210) / 2 = 95 and b at 95
    // + 100 + 10 = 205. Its bottom is 310 - 200 = 110, and the shorter b rests on that same
    // bottom. The second line holds only c, at (400 - 200) / 2 = 100.
    EXPECT_EQ(a->position(), (engine::Vec2{95, 110}));
    EXPECT_EQ(b->position(), (engine::Vec2{205, 110}));
    EXPECT_EQ(c->position(), (engine::Vec2{100, 0}));
    view->_alignment = cc::UIScrollView::ALIGN_START;
    // The alignment is assigned straight to the field, so the layout is run again to apply it; c
    // then moves from 100 to the left edge.
    view->doLayout();
    EXPECT_EQ(c->position(), (engine::Vec2{0, 0}));
}

}  // namespace
