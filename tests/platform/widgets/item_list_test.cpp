#include "engine/widgets/item_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::ItemList;
using ui::ListEvent;
using ui::ListGravity;
using ui::MagneticKind;
using ui::ScrollDirection;
using ui::Widget;

Widget* row(Size size, const std::string& name = "") {
    Widget* w = Widget::create();
    w->setContentSize(size);
    w->setName(name);
    return w;
}

// A vertical list 200 x 250 at (100, 100) of five rows 100 high with a 10 margin: 540 long.
class Lists : public EngineTest {
protected:
    ItemList* makeList(int rows = 5) {
        ItemList* list = ItemList::create();
        list->setContentSize({200, 250});
        list->setPosition({100, 100});
        list->setItemsMargin(10);
        for (int i = 0; i < rows; ++i)
            list->pushBackItem(row({150, 100}, "r" + std::to_string(i)));
        stage()->add(list);
        return list;
    }
};

TEST_F(Lists, LaysItemsOutFromTheTopBeforeAnyQuery) {
    ItemList* list = makeList();
    // No frame yet: the queries lay out first.
    EXPECT_EQ(list->item(4)->position(), Vec2(100, 50));
    EXPECT_EQ(list->innerContainerSize(), Size(200, 540));
    EXPECT_EQ(list->innerContainerPosition(), Vec2(0, 250 - 540));
    EXPECT_EQ(list->item(0)->position(), Vec2(100, 490));
    EXPECT_EQ(list->item(4)->position(), Vec2(100, 50));

    list->setGravity(ListGravity::Left);
    list->setPadding({5, 20, 0, 0});
    list->forceLayout();
    EXPECT_EQ(list->item(0)->position(), Vec2(5 + 75, 560 - 20 - 50));
    list->setGravity(ListGravity::Right);
    list->refresh();
    EXPECT_EQ(list->item(0)->position(), Vec2(200 - 75, 490));
    list->setGravity(ListGravity::CenterHorizontal);
    list->setPadding({});
    list->forceDoLayout();
    EXPECT_EQ(list->item(0)->position(), Vec2(100, 490));
}

TEST_F(Lists, ResizedItemIsPickedUpBeforeTheVisit) {
    ItemList* list = makeList(2);
    frames().step();
    list->item(0)->setContentSize({150, 200});
    frames().step();
    EXPECT_EQ(list->container()->contentSize(), Size(200, 310));
    EXPECT_EQ(list->item(1)->position(), Vec2(100, 50));
}

TEST_F(Lists, HorizontalListsRunLeftToRightWithGravity) {
    ItemList* list = ItemList::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize({300, 100});
    list->setGravity(ListGravity::Bottom);
    list->pushBackItem(row({120, 50}));
    list->pushBackItem(row({120, 60}));
    list->insertItem(row({80, 40}, "first"), 0);
    EXPECT_EQ(list->innerContainerSize(), Size(320, 100));
    EXPECT_EQ(list->item(0)->name(), "first");
    EXPECT_EQ(list->item(0)->position(), Vec2(40, 20));
    EXPECT_EQ(list->item(2)->position(), Vec2(200 + 60, 30));
    EXPECT_EQ(list->index(list->item(1)), 1);
    EXPECT_EQ(list->index(row({1, 1})), -1);
    stage()->add(list);
}

TEST_F(Lists, RemovingAndTheModelKeepTheOrder) {
    ItemList* list = makeList(3);
    list->removeItem(1);
    EXPECT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->item(1)->name(), "r2");
    list->removeLastItem();
    list->setItemModel(row({150, 50}, "model"));
    list->pushBackDefaultItem();
    list->insertDefaultItem(0);
    ASSERT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->item(0)->name(), "model");
    EXPECT_EQ(list->item(1)->name(), "r0");
    EXPECT_EQ(list->innerContainerSize(), Size(200, 250));  // 220 long: the view's size
    // An item taken away by other means drops out of the list.
    list->item(0)->detach();
    EXPECT_EQ(list->itemCount(), 2u);
    list->removeAllItems();
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(list->container()->children().size(), 0u);
}

TEST_F(Lists, JumpAndScrollToAnItem) {
    ItemList* list = makeList();
    // Row 2's centre (container y 270) to the middle of the view (125): y = -145.
    list->jumpToItem(2, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -145);
    // The last row's top to the top of the view would leave the bounds: clamped at 0.
    list->jumpToItem(4, {0.5f, 1}, {0.5f, 1});
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, 0);
    list->scrollToItem(0, {0.5f, 1}, {0.5f, 1}, 0.5f);
    frames().steps(30);
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -290);
    EXPECT_EQ(list->closestItemToPositionInCurrentView({0.5f, 1}, {0.5f, 1})->name(), "r0");
    EXPECT_EQ(list->bottommostItemInCurrentView()->name(), "r2");
}

struct MagnetCase {
    MagneticKind kind;
    float dragTo;     // release point y after dragging from 300
    float expectedY;  // container y once the snap has ended
};

class ListMagnets : public Lists, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(ListMagnets, ReleaseSnapsToTheNearestItem) {
    ItemList* list = makeList();
    list->setInertiaScrollEnabled(false);
    list->setScrollDuration(0.25f);
    list->setMagneticKind(GetParam().kind);
    list->setMagneticAllowedOutOfBoundary(false);
    list->jumpToTop();  // y -290
    input().press({200, 300});
    input().move({200, 310});
    input().move({200, GetParam().dragTo});
    input().release({200, GetParam().dragTo});
    frames().steps(15);
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, GetParam().expectedY);
    EXPECT_FALSE(list->isAutoScrolling());
}

// Rows' tops in the container: 540, 430, 320, 210, 100; bottoms 440, 330, 220, 110, 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ListMagnets,
    ::testing::Values(
        // The drag counts from the press (300), the first move included.
        // Up 70 (y -220): the view's top (container 470) is nearest row 1's top (430).
        MagnetCase{MagneticKind::Top, 370, -180},
        // Up 50 (y -240, view top at 490): row 0's top (540) is nearer: back to -290.
        MagnetCase{MagneticKind::Top, 350, -290},
        // Bottom: y -230 shows 230..480; row 2's bottom (220) is nearest the view's bottom.
        MagnetCase{MagneticKind::Bottom, 360, -220},
        // Both ends: y -205 shows 205..455; row 2's bottom (15 away) beats row 1's top (430, 25 away).
        MagnetCase{MagneticKind::BothEnd, 385, -220},
        // Both ends at a tie (y -200: 20 and 20): the start end wins, row 1's top goes to the top.
        MagnetCase{MagneticKind::BothEnd, 390, -180},
        // Centre: y -220, the view's centre at container 345; row 1's centre (380) beats row 2's (270).
        MagnetCase{MagneticKind::Center, 370, -255}));

TEST_F(Lists, MagnetAllowedOutOfBoundaryCentresTheFirstItem) {
    // Three rows 200 high: 620 long, y from -370 (top) to 0; row centres at 520, 310 and 100.
    ItemList* list = ItemList::create();
    list->setContentSize({200, 250});
    list->setPosition({100, 100});
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i)
        list->pushBackItem(row({150, 200}));
    stage()->add(list);
    list->setInertiaScrollEnabled(false);
    list->setScrollDuration(0.25f);
    list->setMagneticKind(MagneticKind::Center);
    for (bool allowed : {true, false}) {
        list->setMagneticAllowedOutOfBoundary(allowed);
        list->jumpToTop();
        input().press({200, 300});
        input().move({200, 290});
        input().move({200, 280});  // down, past the top: clamped, no move
        input().release({200, 280});
        frames().steps(15);
        // Row 0's centre (in view 150) is nearest the view's centre (125): y -395, past the top.
        EXPECT_FLOAT_EQ(list->innerContainerPosition().y, allowed ? -395 : -370);
    }
}

TEST_F(Lists, MagnetRunsAfterInertia) {
    ItemList* list = makeList();
    list->setScrollDuration(0.25f);
    list->setMagneticKind(MagneticKind::Top);
    list->setMagneticAllowedOutOfBoundary(false);
    list->jumpToTop();
    input().drag({200, 300}, {200, 330}, 3);  // 10 per frame: 600 pt/s, carried 180 -> clamped at 0
    EXPECT_TRUE(list->isAutoScrolling());
    frames().steps(36 + 15);
    const float y = list->innerContainerPosition().y;
    EXPECT_FALSE(list->isAutoScrolling());
    // At rest some row's top lies on the view's top, or the list stands at its bottom end.
    bool aligned = y == 0;
    for (float top : {540.f, 430.f, 320.f, 210.f, 100.f})
        aligned = aligned || std::fabs(y + top - 250) < 1e-3;
    EXPECT_TRUE(aligned) << y;
}

TEST_F(Lists, ItemTouchesSelectAndDragsCancelTheItem) {
    ItemList* list = makeList();
    list->setInertiaScrollEnabled(false);
    for (Widget* w : list->items())
        w->setTouchEnabled(true);
    std::vector<std::string> trace;
    list->addItemEventListener([&](ItemList*, ListEvent e, int i) {
        trace.push_back((e == ListEvent::SelectedItemStart ? "start " : "end ") + std::to_string(i));
    });
    int clicks = 0;
    list->item(1)->addClickEventListener([&](Widget*) { ++clicks; });
    frames().step();  // laid out by the first visit
    // Row 1 spans container 330..430, view 40..140 at the top position: world y 140..240.
    input().tap({200, 200});
    EXPECT_EQ(trace, (std::vector<std::string>{"start 1", "end 1"}));
    EXPECT_EQ(list->curSelectedIndex(), 1);
    EXPECT_EQ(clicks, 1);
    input().drag({200, 200}, {200, 260}, 6);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -290 + 60);
}

TEST_F(Lists, CloneCopiesItemsAndSettings) {
    ItemList* list = makeList(2);
    list->setMagneticKind(MagneticKind::Center);
    list->setGravity(ListGravity::Left);
    auto* copy = dynamic_cast<ItemList*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->itemCount(), 2u);
    EXPECT_EQ(copy->item(1)->name(), "r1");
    EXPECT_EQ(copy->magneticKind(), MagneticKind::Center);
    EXPECT_EQ(copy->gravity(), ListGravity::Left);
    EXPECT_FLOAT_EQ(copy->itemsMargin(), 10);
}

}  // namespace
}  // namespace engine::test
