// The list view: editor values, editor children as items, cells, scroll percent, one dragged list at
// a time, the pause broadcasts and the tutorial, and the pool mode's cells, rows and refills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ExtraControlFixture.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/UIButton.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"
#include "teachwriter/TeachWriter.h"

namespace {

using cc::UIListView;

// A list 400 x 700 at the top left of the screen (world 0..400 x 580..1280), vertical.
constexpr const char* kList =
    "form f\n"
    "  tb1 UIListView rect 0 0 400 700 values 0 -1 -1 1 0 2 0 0 0 0\n";

// list() loads a layout and returns its tb1. The pool tests then switch on pool mode, move the
// inner container by hand and read from fills which rows the list asked for. The window of kList
// is 700 high and a pool row 50, so 14 rows fit exactly.
class UIListViewTest : public uitest::ExtraControlTest {
protected:
    UIListView* list(const std::string& layout = kList) {
        load(layout);
        form = popUp("f");
        return child<UIListView>(form, "tb1");
    }

    // A pool row: a plain node of 300 x 50.
    static engine::Node* row() {
        engine::Node* node = engine::Node::create();
        node->setContentSize({300, 50});
        return node;
    }

    struct Fill {
        int row;
        engine::Node* item;
    };
    // Holds one entry for each call of the fill callback, in order. Tests clear it to see only
    // what a later step causes.
    std::vector<Fill> fills;

    // The second true lets even a pool of 0 cells grow. The last argument is the number of rows
    // laid out at once; with 0, filling waits for a frame.
    void pool(UIListView* view, int size, int count) {
        view->setUseItemPoolMode(
            true, true, size, count, row,
            [this](engine::Node* item, int index) {
                fills.push_back({index, item});
            },
            0);
    }

    // At the top of the list y is the view's height less the content's, and it rises to 0 at the
    // end: 100 rows run from 700 - 5000 = -4300 up to 0. Adding to y scrolls down.
    float containerY(UIListView* view) { return view->getListView()->innerContainerPosition().y; }
    void setContainerY(UIListView* view, float y) { view->getListView()->setInnerContainerPosition({0, y}); }

    cc::UIBase* form = nullptr;
};

TEST_F(UIListViewTest, EditorValuesSetUpTheInnerList) {
    // Counted from zero, value 3 is the direction, 4 the bounce, 5 the gravity, 6 the margin, 10
    // and 11 the scroll bar's offset and 12 the swallowing of touches.
    UIListView* view = list(
        "form f\n"
        "  tb1 UIListView rect 100 200 400 300 z 2 values 0 -1 -1 2 1 5 7.5 1 1 1 3 4 1\n");
    ASSERT_NE(view, nullptr);
    cc::CustomListView* inner = view->getListView();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->direction(), engine::ui::ScrollDirection::Horizontal);
    EXPECT_TRUE(inner->isBounceEnabled());
    EXPECT_EQ(inner->gravity(), engine::ui::ListGravity::CenterVertical);
    EXPECT_EQ(inner->itemsMargin(), 7.5f);
    EXPECT_TRUE(inner->isInertiaScrollEnabled());
    EXPECT_EQ(inner->magneticKind(), engine::ui::MagneticKind::Center);
    EXPECT_FALSE(inner->isMagneticAllowedOutOfBoundary());
    EXPECT_TRUE(inner->isScrollBarEnabled());
    EXPECT_EQ(inner->scrollBarPositionFromCornerForVertical(), (engine::Vec2{3, 4}));
    EXPECT_TRUE(inner->isSwallowTouches());
    EXPECT_TRUE(inner->isClippingEnabled());
    EXPECT_EQ(inner->contentSize(), (engine::Size{400, 300}));
    EXPECT_EQ(inner->position(), (engine::Vec2{-200, -150}));  // covering the control's rectangle
    EXPECT_EQ(view->getUIZOrder(), 2);
    // A record of 12 values leaves the engine's swallowing, which the switch turns off.
    cc::UIListView::bListViewDefaultNotSwallowTouch = true;
    UIListView* other = list("form f\n  tb1 UIListView rect 0 0 400 300 values 0 -1 -1 1\n");
    cc::UIListView::bListViewDefaultNotSwallowTouch = false;
    EXPECT_FALSE(other->getListView()->isSwallowTouches());
    EXPECT_FALSE(other->getListView()->isScrollBarEnabled());
}

TEST_F(UIListViewTest, EditorChildrenBecomeItemsInZOrderAndStayFindable) {
    // a is written first but has z 3 against b's 1, so b gets the first cell. The first value is
    // the anchor type: 0 puts a in the middle of its 300 x 100 cell, 1 puts b at the top left
    // corner of its 300 x 200 cell.
    UIListView* view = list(
        "form f\n"
        "  tb1 UIListView rect 0 0 400 700 values 0 -1 -1 1 0 2 0 0 0 0\n"
        "    a UIAniBox rect 0 0 300 100 z 3 values 0 7 -1\n"
        "    b UIAniBox rect 0 0 300 200 z 1 values 1 -1 -1\n");
    std::vector<engine::ui::Panel*> cells = view->getCells();
    ASSERT_EQ(cells.size(), 2u);
    cc::UIBase* a = child(form, "a");
    cc::UIBase* b = child(form, "b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Lower z first; each fills its cell by its anchor type.
    EXPECT_EQ(UIListView::itemOfCell(cells[0]), b);
    EXPECT_EQ(UIListView::itemOfCell(cells[1]), a);
    EXPECT_EQ(cells[0]->contentSize(), (engine::Size{300, 200}));
    EXPECT_EQ(b->position(), (engine::Vec2{0, 200}));  // top-left anchor
    EXPECT_EQ(a->position(), (engine::Vec2{150, 50}));
    EXPECT_EQ(a->getHomePosition(), (engine::Vec2{150, 50}));
    // The items stack from the top of the list and play their enter actions with the form.
    EXPECT_GT(cells[0]->y(), cells[1]->y());
    EXPECT_TRUE(ran(7));
}

TEST_F(UIListViewTest, PushedControlsGetCellsOfTheirSize) {
    UIListView* view = list();
    // The text repeats kList so that it still describes form f beside the new form rows, whose one
    // button is the pattern for two separate controls.
    load(std::string(kList) + "form rows\n  bt1 UIButton rect 0 0 300 80 values 0 -1 -1\n");
    auto* first = ui()->createUIControlByName<cc::UIButton>("rows", "bt1", true);
    auto* second = ui()->createUIControlByName<cc::UIButton>("rows", "bt1", true);
    view->pushBackCustomItem(first);
    view->insertCustomItem(second, 0);
    engine::Node* plain = engine::Node::create();
    plain->setContentSize({100, 40});
    // The cell takes the node's size, and the node stands where its anchor falls in it: half of
    // 100 x 40 is (50, 20).
    plain->setAnchor({0.5f, 0.5f});
    view->pushBackCustomItem(plain);
    std::vector<engine::ui::Panel*> cells = view->getCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(UIListView::itemOfCell(cells[0]), second);
    EXPECT_EQ(UIListView::itemOfCell(cells[1]), first);
    EXPECT_EQ(cells[1]->contentSize(), (engine::Size{300, 80}));
    EXPECT_TRUE(cells[1]->isTouchEnabled());
    EXPECT_TRUE(cells[1]->isSwallowTouches());
    EXPECT_EQ(first->position(), (engine::Vec2{150, 40}));
    EXPECT_EQ(plain->position(), (engine::Vec2{50, 20}));
    view->removeAllItems();
    EXPECT_TRUE(view->getCells().empty());
}

TEST_F(UIListViewTest, AButtonInAListThatIsDraggedDoesNotClick) {
    UIListView* view = list();
    load(std::string(kList) + "form rows\n  bt1 UIButton rect 0 0 300 80 values 0 -1 -1\n");
    // All twenty buttons share the counters, so a click on any of them would show.
    int clicks = 0, cancels = 0;
    for (int i = 0; i < 20; ++i) {
        auto* button = ui()->createUIControlByName<cc::UIButton>("rows", "bt1", true);
        button->setTouchEndCallback([&](cc::UIBase*) { ++clicks; });
        button->setTouchCancelCallback([&](cc::UIBase*) { ++cancels; });
        view->pushBackCustomItem(button);
    }
    frames().step();
    cc::UIBase* top = dynamic_cast<cc::UIBase*>(UIListView::itemOfCell(view->getCells()[0]));
    const engine::Vec2 at = centreOf(top);
    input().tap(at);
    EXPECT_EQ(clicks, 1);
    // The drag starts on the button. When the list takes the touch over, the button must get a
    // cancel and no end, so clicks stays at the 1 from the tap.
    input().drag(at, at + engine::Vec2{0, 200}, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(cancels, 1);
    // Twenty buttons of 80 are 1600 long, so the top is at 700 - 1600 = -900. More than 100 of the
    // 200 dragged must arrive as scrolling, which leaves room for the way lost before the drag is
    // recognised.
    EXPECT_GT(containerY(view), 700 - 1600 + 100);  // the list moved up from its top
}

TEST_F(UIListViewTest, ScrollPercentRunsFromTheTop) {
    UIListView* view = list();
    // A list no longer than its view has nowhere to scroll: 0.
    EXPECT_EQ(view->getCurrentScrollPercent(), 0);
    for (int i = 0; i < 14; ++i) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({300, 100});
        view->pushBackCustomItem(node);
    }
    // No frame has passed, so the layout is forced before the jumps. The content is 14 x 100 =
    // 1400 in a view of 700, which leaves 700 to scroll; 50 percent is 350 down.
    view->forceDoLayout();
    view->jumpToTop();
    EXPECT_EQ(view->getCurrentScrollPercent(), 0);
    view->jumpToPercent(50);
    EXPECT_FLOAT_EQ(view->getCurrentScrollPercent(), 50);
    view->jumpToBottom();
    EXPECT_EQ(view->getCurrentScrollPercent(), 100);
    // Unlike the jumps, this runs over 0.5 seconds, so time must pass before the percentage is
    // read.
    view->scrollToPercent(0, 0.5f, false);
    frames().advance(0.6);
    EXPECT_EQ(view->getCurrentScrollPercent(), 0);
}

TEST_F(UIListViewTest, OnlyOneListFollowsTheFingersAtATime) {
    load(
        "form f\n"
        "  tb1 UIListView rect 0 0 300 700 values 0 -1 -1 1 0 2 0 0 0 0\n"
        "  tb2 UIListView rect 400 0 300 700 values 0 -1 -1 1 0 2 0 0 0 0\n");
    form = popUp("f");
    auto* left = child<UIListView>(form, "tb1");
    auto* right = child<UIListView>(form, "tb2");
    for (UIListView* view : {left, right}) {
        for (int i = 0; i < 20; ++i) {
            engine::Node* node = engine::Node::create();
            node->setContentSize({200, 100});
            view->pushBackCustomItem(node);
        }
        view->forceDoLayout();
        view->jumpToTop();
    }
    frames().step();
    const float leftTop = containerY(left), rightTop = containerY(right);
    // Finger 0, on the left list, moves first in each round, so that list claims the drag. The
    // right one must then stand still although finger 1 makes the same moves inside it.
    input().press({150, 900}, 0);
    input().press({550, 900}, 1);
    for (int i = 1; i <= 5; ++i) {
        input().move({150, 900.0f + 40 * i}, 0);
        input().move({550, 900.0f + 40 * i}, 1);
        frames().step();
    }
    EXPECT_EQ(cc::CustomListView::getScrollingListView(), left->getListView());
    EXPECT_GT(containerY(left), leftTop);
    EXPECT_EQ(containerY(right), rightTop);
    input().release({150, 1100}, 0);
    input().release({550, 1100}, 1);
    EXPECT_EQ(cc::CustomListView::getScrollingListView(), nullptr);
}

TEST_F(UIListViewTest, TheDraggedMarkEndsWithACancelAndWithTheListLeavingTheStage) {
    // A bare framework list, as the tab bar's page list is.
    engine::Ptr<cc::CustomListView> inner(cc::CustomListView::create());
    inner->setDirection(engine::ui::ScrollDirection::Vertical);
    inner->setContentSize({300, 700});
    inner->setTouchEnabled(true);
    for (int i = 0; i < 20; ++i) {
        engine::ui::Panel* item = engine::ui::Panel::create();
        item->setContentSize({200, 100});
        inner->pushBackItem(item);
    }
    stage()->add(inner.get());
    inner->forceLayout();
    // Presses, moves up by 4 x 40 and tells whether this list now holds the mark. The finger stays
    // down, so that each use can end the drag in its own way.
    auto drag = [&] {
        input().press({150, 300});
        for (int i = 1; i <= 4; ++i) {
            input().move({150, 300.0f + 40 * i});
            frames().step();
        }
        return cc::CustomListView::getScrollingListView() == inner.get();
    };
    ASSERT_TRUE(drag());
    input().cancel();
    EXPECT_EQ(cc::CustomListView::getScrollingListView(), nullptr);
    ASSERT_TRUE(drag());
    // The mark is a static pointer. Kept by a list that has left the stage, it would lock the
    // other lists out.
    inner->detach(false);
    EXPECT_EQ(cc::CustomListView::getScrollingListView(), nullptr);
    input().release({150, 460});
}

TEST_F(UIListViewTest, ThePauseBroadcastsAndATutorialHoldTheLists) {
    UIListView* view = list();
    EXPECT_TRUE(view->getListView()->isEnabled());
    ui()->setIgnoreScrollCheck(true);
    frames().step();
    EXPECT_FALSE(view->getListView()->isEnabled());
    ui()->setIgnoreScrollCheck(false);
    frames().step();
    EXPECT_TRUE(view->getListView()->isEnabled());
    // A list built while a tutorial runs starts held.
    cc::TeachDataManager::destroyInstance();
    // Both managers are singletons and outlive a test. Old ones are dropped first and these at the
    // end, since a tutorial left running would hold the lists of later tests.
    cc::TeachManager::destroyInstance();
    const std::vector<uint8_t> data = teachwriter::teachDataFromText("type hold\nteach\n  step hold\n");
    cc::InputStream stream(data.data(), data.size());
    cc::TeachDataManager::getInstance()->loadTeachData(stream, "teach");
    cc::TeachManager::getInstance()->runTeachByIndex(0);
    ASSERT_TRUE(cc::TeachManager::getInstance()->isRunning());
    UIListView* held = list();
    EXPECT_FALSE(held->getListView()->isEnabled());
    cc::TeachManager::destroyInstance();
    cc::TeachDataManager::destroyInstance();
}

// ---- Pool mode ----

TEST_F(UIListViewTest, APoolTooSmallForTheWindowGrowsOneCellAFrame) {
    UIListView* view = list();
    // Rows 0 to 13 are in view but the pool has only 12 cells. Frames one and two add a cell each,
    // and after the third all 14 rows are filled. With a cell still missing after the first frame,
    // no row has been filled yet.
    pool(view, 12, 100);
    EXPECT_EQ(view->getItemPoolSize(), 12);
    EXPECT_EQ(view->getListView()->innerContainerSize().height, 5000);
    EXPECT_EQ(containerY(view), 700 - 5000);  // the first row at the top
    EXPECT_EQ(view->getVisibleRowsInPoolMode(), (std::pair<int, int>{0, 13}));
    frames().step();
    EXPECT_EQ(view->getItemPoolSize(), 13);
    EXPECT_TRUE(fills.empty());
    frames().step();
    EXPECT_EQ(view->getItemPoolSize(), 14);
    frames().step();
    EXPECT_EQ(view->getItemPoolSize(), 14);
    ASSERT_EQ(fills.size(), 14u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(fills[i].row, i);
    // Row 0 stands at the top of the container, row 13 at the bottom of the window.
    auto* cell0 = dynamic_cast<engine::ui::Panel*>(view->getItemByIndexInPoolMode(0)->parent());
    // The cell is centred across, (400 - 300) / 2 = 50, and row 0 stands one row below the
    // container's top, 5000 - 50 = 4950.
    EXPECT_EQ(cell0->position(), (engine::Vec2{50, 4950}));
    EXPECT_TRUE(cell0->isVisible());
    EXPECT_EQ(view->getItemByIndexInPoolMode(14), nullptr);
    EXPECT_EQ(view->getItemByIndexInPoolMode(-1), nullptr);
}

TEST_F(UIListViewTest, ScrollingRefillsEachNewRowOnceWithTheCellThatLeft) {
    UIListView* view = list();
    // 15 cells are one more than the window needs at rest. Halfway between two rows, as at the end
    // of this test, fifteen rows show at once.
    pool(view, 15, 100);
    frames().step();
    ASSERT_EQ(fills.size(), 14u);
    engine::Node* first = view->getItemByIndexInPoolMode(0);
    fills.clear();
    // One row down: row 0 leaves, row 14 comes.
    setContainerY(view, containerY(view) + 50);
    frames().step();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].row, 14);
    // The item that showed row 0 comes back for row 14, so a fill callback must set everything
    // that differs from row to row.
    EXPECT_EQ(fills[0].item, first);
    EXPECT_EQ(view->getItemByIndexInPoolMode(0), nullptr);
    frames().steps(3);
    EXPECT_EQ(fills.size(), 1u);
    // Half a row more: row 15 peeks in.
    setContainerY(view, containerY(view) + 25);
    frames().step();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].row, 15);
}

TEST_F(UIListViewTest, AForcedRefreshFillsTheVisibleRowsAgain) {
    UIListView* view = list();
    pool(view, 14, 30);
    frames().step();
    fills.clear();
    // After the refresh no row can be looked up until the next frame has filled the 14 visible
    // ones again.
    view->forceRefreshInPoolMode();
    EXPECT_EQ(view->getItemByIndexInPoolMode(0), nullptr);
    frames().step();
    EXPECT_EQ(fills.size(), 14u);
}

TEST_F(UIListViewTest, ANewRowCountKeepsTheRowsInView) {
    UIListView* view = list();
    pool(view, 14, 40);
    frames().step();
    // The top is at 700 - 40 x 50 = -1300, so this gives -1000, and 300 / 50 = 6 is the first row
    // in view.
    setContainerY(view, containerY(view) + 300);  // rows 6..19 in view
    frames().step();
    const std::pair<int, int> before = view->getVisibleRowsInPoolMode();
    EXPECT_EQ(before, (std::pair<int, int>{6, 19}));
    // The content grows to 5000, so the container must go to 700 - 5000 + 300 = -4000 to stay 300
    // from the top. Left at -1000 it would be 3300 down and show row 66 first.
    view->setItemPoolAllShowCount(100);
    EXPECT_EQ(view->getListView()->innerContainerSize().height, 5000);
    EXPECT_EQ(view->getVisibleRowsInPoolMode(), before);
    fills.clear();
    frames().step();
    EXPECT_TRUE(fills.empty());  // the same rows, already filled
    EXPECT_EQ(view->getItemPoolAllShowCount(), 100);
    // A shorter list keeps the container inside its bounds.
    view->setItemPoolAllShowCount(3);
    EXPECT_EQ(view->getListView()->innerContainerSize().height, 700);
    EXPECT_EQ(containerY(view), 0);
    frames().steps(2);
    EXPECT_EQ(view->getVisibleRowsInPoolMode(), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(view->getItemByIndexInPoolMode(19), nullptr);
}

TEST_F(UIListViewTest, AnEmptyPoolWaitsUnlessAllowed) {
    UIListView* view = list();
    // With false as the second argument, an empty pool gets no cells however many of these frames
    // pass.
    view->setUseItemPoolMode(
        true, false, 0, 10, row,
        [this](engine::Node* item, int index) {
            fills.push_back({index, item});
        },
        0);
    frames().steps(3);
    EXPECT_EQ(view->getItemPoolSize(), 0);
    view->setUseItemPoolMode(
        true, true, 0, 10, row,
        [this](engine::Node* item, int index) {
            fills.push_back({index, item});
        },
        0);
    // Ten rows are fewer than the window holds, so the pool stops at ten cells, one for each row,
    // well within 20 frames.
    frames().steps(20);
    EXPECT_EQ(view->getItemPoolSize(), 10);
    EXPECT_EQ(fills.size(), 10u);
}

TEST_F(UIListViewTest, RowsThatTakeNoRoomGiveNoPoolMode) {
    // The step from one row to the next is height plus margin, and it is 0 in all three cases: 0 +
    // 0, 20 - 20 and 0 + 0. Without a step no scroll position can be turned into a row number, so
    // pool mode must not stay on.
    struct Case {
        const char* layout;  // the list's margin in value 6
        float rowHeight;
        int poolSize;
    };
    const Case cases[] = {
        {kList, 0, 3},
        {"form f\n  tb1 UIListView rect 0 0 400 700 values 0 -1 -1 1 0 2 -20 0 0 0\n", 20, 3},
        {kList, 0, 0},  // an empty pool learns the row from its first cell
    };
    for (const Case& c : cases) {
        UIListView* view = list(c.layout);
        const float height = c.rowHeight;
        fills.clear();
        view->setUseItemPoolMode(
            true, true, c.poolSize, 100,
            [height] {
                engine::Node* node = engine::Node::create();
                node->setContentSize({300, height});
                return node;
            },
            [this](engine::Node* item, int index) {
                fills.push_back({index, item});
            },
            0);
        frames().steps(5);
        EXPECT_FALSE(view->isItemPoolMode()) << c.rowHeight;
        // Cells already made are kept: three in the first two cases, and in the last the single
        // one that was measured.
        EXPECT_EQ(view->getItemPoolSize(), std::max(1, c.poolSize)) << c.rowHeight;
        EXPECT_TRUE(fills.empty()) << c.rowHeight;
        // A last row before the first stands for no rows at all.
        EXPECT_EQ(view->getVisibleRowsInPoolMode(), (std::pair<int, int>{0, -1}));
    }
}

TEST_F(UIListViewTest, PoolModeIsForVerticalListsOnly) {
    UIListView* view = list("form f\n  tb1 UIListView rect 0 0 700 400 values 0 -1 -1 2 0 2 0 0 0 0\n");
    // The 2 in the layout makes the list horizontal, so the request leaves pool mode off and no
    // row is filled.
    pool(view, 12, 100);
    frames().steps(3);
    EXPECT_FALSE(view->isItemPoolMode());
    EXPECT_TRUE(fills.empty());
}

TEST_F(UIListViewTest, RowsLaidOutInAdvanceAreFilledAtOnce) {
    UIListView* view = list();
    view->setUseItemPoolMode(
        true, true, 5, 10, row,
        [this](engine::Node* item, int index) {
            fills.push_back({index, item});
        },
        3);
    // The 3 passed last fills that many rows inside the call itself; no frame has passed yet.
    EXPECT_EQ(fills.size(), 3u);
    // Removing the items ends pool mode as well and empties the pool.
    view->removeAllItems();
    EXPECT_FALSE(view->isItemPoolMode());
    EXPECT_EQ(view->getItemPoolSize(), 0);
}

}  // namespace
