/*
 * Wraps a scrolling list widget as a form control, set up from the element's block and control
 * records. It runs in two modes. In item mode each item is wrapped in a panel cell and handed to
 * the inner list, and cells_ tracks those cells weakly in list order. In pool mode a small set of
 * cells sits directly in the scroll container, and a per-frame update() gives them to the rows in
 * view and calls the updater to fill them. setUseItemPoolMode() starts by clearing everything, so
 * the modes don't mix, and methods that touch the inner list check list_ first because it may be
 * gone.
 */
#include "orvCore/component/ui/UIListView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/services/log.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/tutorial/TeachManager.h"

namespace cc {
namespace {

constexpr const char* kUpdateKey = "UIListViewUpdate";

// Maps the record's direction number: 0, 2 and 3 have their own cases, and 1 or an unknown number
// such as 7 falls to Vertical.
engine::ui::ScrollDirection directionOf(int value) {
    switch (value) {
        case 0:
            return engine::ui::ScrollDirection::None;
        case 2:
            return engine::ui::ScrollDirection::Horizontal;
        case 3:
            return engine::ui::ScrollDirection::Both;
        default:
            return engine::ui::ScrollDirection::Vertical;
    }
}

}  // namespace

// Read when a list is set up and again for each inserted item, so a change affects only lists and
// cells made afterwards. Pool cells ignore it: growPool() makes them non-swallowing in either
// case.
bool UIListView::bListViewDefaultNotSwallowTouch = false;

// All set-up happens inside the constructor, so a virtual call made from initWith() reaches this
// class's version, not an override in a derived class.
UIListView::UIListView(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

// Builds the control in a fixed order: names and size first, then the inner list that copies that
// size, then the anchor type, which moves both. Every value comes from the element's control
// record by position, so the slot numbers here must match the order of the control type's stored
// values.
bool UIListView::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    UIManager* ui = UIManager::getInstance();
    setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    // The rectangle counts y downwards from the top, while node positions count upwards, so its
    // centre is flipped. With a design height of 640 and a rectangle at y 100 with height 200,
    // midY is 200 and the control stands at y 440.
    setPosition({rect.midX(), GlobleConfig::getInstance()->designSize.height - rect.midY()});
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));

    CustomListView* list = CustomListView::create();
    if (list) {
        list->setClippingEnabled(true);
        list->setClippingType(engine::ui::ClippingType::Scissor);
        list->setCascadeColorEnabled(true);
        list->setCascadeOpacityEnabled(true);
        list->setMagneticAllowedOutOfBoundary(false);
        list->setDirection(directionOf(values.getInt(3)));
        list->setBounceEnabled(values.getInt(4) == 1);
        const int gravity = values.getInt(5);
        // The range check guards the cast: a number outside the enum is ignored and the list keeps
        // the gravity it was created with. The magnetic kind below is handled the same way.
        if (gravity >= 0 && gravity <= static_cast<int>(engine::ui::ListGravity::CenterVertical))
            list->setGravity(static_cast<engine::ui::ListGravity>(gravity));
        list->setItemsMargin(values.getFloat(6));
        list->setInertiaScrollEnabled(values.getInt(7) == 1);
        const int magnetic = values.getInt(8);
        if (magnetic >= 0 && magnetic <= static_cast<int>(engine::ui::MagneticKind::Bottom))
            list->setMagneticKind(static_cast<engine::ui::MagneticKind>(magnetic));
        const bool bar = values.getInt(9) != 0;
        list->setScrollBarEnabled(bar);
        if (bar)
            list->setScrollBarPositionFromCorner(
                {static_cast<float>(values.getInt(10)), static_cast<float>(values.getInt(11))});
        list->setTouchEnabled(true);
        // The class-wide default goes first, and slot 12 of the record, when the record is long
        // enough to have it, overrides it a few lines below.
        if (bListViewDefaultNotSwallowTouch) list->setSwallowTouches(false);
        list->setContentSize(contentSize());
        if (values.size() > 12) list->setSwallowTouches(values.getInt(12) == 1);
        add(list);
        list_ = list;
        // Lists built while a tutorial runs stay still until it lets them go.
        if (TeachManager::getInstance()->isRunning()) list->setEnabled(false);
    }
    // Must follow the assignment of list_, because setAnchorType() ends in placeList(), which
    // moves the inner list and does nothing while list_ is empty.
    setAnchorType(values.getInt(0));

    engine::Node* ticker = engine::Node::create();
    add(ticker, kUpdaterZOrder);
    // The timer callback captures a raw this, so it also carries a weak token and skips the update
    // once the control's token has expired.
    std::weak_ptr<void> alive = aliveToken();
    ticker->schedule(
        kUpdateKey,
        [this, alive](float dt) {
            if (!alive.expired()) update(dt);
        },
        engine::TimerPlan{});

    // Pausing and resuming switch the whole inner list off and on. The resume handler is also what
    // re-enables a list that was built disabled during a tutorial. list_ is looked up at each call
    // instead of being captured, since the inner list may have gone by then.
    ui->registerUIRefreshFunctionWithName(UIListViewPauseScrollEventSTR, this, [this] {
        if (CustomListView* inner = list_.get()) inner->setEnabled(false);
    });
    ui->registerUIRefreshFunctionWithName(UIListViewResumeScrollEventSTR, this, [this] {
        if (CustomListView* inner = list_.get()) inner->setEnabled(true);
    });
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

// ---- Jumps ----

void UIListView::jumpToBottom() {
    if (CustomListView* list = list_.get()) list->jumpToBottom();
}

void UIListView::jumpToTop() {
    if (CustomListView* list = list_.get()) list->jumpToTop();
}

void UIListView::jumpToLeft() {
    if (CustomListView* list = list_.get()) list->jumpToLeft();
}

void UIListView::jumpToRight() {
    if (CustomListView* list = list_.get()) list->jumpToRight();
}

// ---- Items ----

engine::ui::Panel* UIListView::makeCell(engine::Node* item, bool placeByAnchor, bool swallow) {
    engine::ui::Panel* cell = engine::ui::Panel::create();
    if (!cell) return nullptr;
    const engine::Size size = item->contentSize();
    cell->setContentSize(size);
    cell->setCascadeColorEnabled(true);
    cell->setCascadeOpacityEnabled(true);
    cell->setTouchEnabled(true);
    cell->setSwallowTouches(swallow);
    // Holds the item while it has no parent, between detach() and the add to the cell, when the
    // old parent's reference may have been the last one.
    engine::Ptr<engine::Node> keep(item);
    if (item->parent()) item->detach(false);
    cell->add(item);
    auto* control = placeByAnchor ? dynamic_cast<UIBase*>(item) : nullptr;
    if (control) {
        // The control's origin lies where its anchor type says on its rectangle: the rectangle fills the
        // cell.
        const engine::Vec2 place = engine::Vec2{} - control->getTouchRect().origin;
        // Moving by the negated origin puts the rectangle's corner on the cell's corner: with an
        // origin of (-50, -20) the control goes to (50, 20). The home position is set to the same
        // point so that the two agree.
        control->setPosition(place);
        control->setHomePosition(place);
    } else {
        // A plain node has no anchor type, so its own anchor point decides: it is shifted by that
        // anchor to make its lower-left corner meet the cell's.
        item->setPosition(item->ignoresAnchorForPosition() ? engine::Vec2{} : item->anchorInPoints());
    }
    return cell;
}

// Puts a cell into the inner list and into cells_ at the same index, which keeps the two in step.
void UIListView::insertCell(engine::ui::Panel* cell, int index) {
    CustomListView* list = list_.get();
    if (!cell || !list) return;
    // Cells that died or left the list are dropped first, since otherwise the indexes of cells_
    // would run ahead of the list's.
    std::erase_if(cells_, [list](const WeakNodeRef<engine::ui::Panel>& ref) {
        engine::ui::Panel* held = ref.get();
        return !held || list->index(held) < 0;
    });
    const int count = static_cast<int>(cells_.size());
    // Clamps the index to the pruned count: with 3 live cells, -2 becomes 0 and 7 becomes 3. This
    // also lets pushBackCustomItem() pass a size taken before pruning, as a count that is too high
    // still means the end.
    const int at = index < 0 ? 0 : std::min(index, count);
    list->insertItem(cell, at);
    cells_.insert(cells_.begin() + at, WeakNodeRef<engine::ui::Panel>(cell));
}

void UIListView::pushBackCustomItem(UIBase* control) {
    insertCustomItem(control, static_cast<int>(cells_.size()));
}

void UIListView::insertCustomItem(UIBase* control, int index) {
    if (!control) return;
    insertCell(makeCell(control, true, !bListViewDefaultNotSwallowTouch), index);
}

void UIListView::pushBackCustomItem(engine::Node* node) {
    insertCustomItem(node, static_cast<int>(cells_.size()));
}

void UIListView::insertCustomItem(engine::Node* node, int index) {
    if (!node) return;
    // A control passed as a plain node is sent to the control overload, so that it is placed by
    // its touch rectangle and not by its anchor point.
    if (auto* control = dynamic_cast<UIBase*>(node)) {
        insertCustomItem(control, index);
        return;
    }
    insertCell(makeCell(node, false, !bListViewDefaultNotSwallowTouch), index);
}

// Clears both modes at once and also ends pool mode, dropping the factory and the updater. To show
// rows from a pool again, setUseItemPoolMode() has to be called anew.
void UIListView::removeAllItems() {
    if (CustomListView* list = list_.get()) list->removeAllItems();
    cells_.clear();
    clearPool();
    poolMode_ = false;
    factory_ = nullptr;
    updater_ = nullptr;
}

// In pool mode this answers every pool cell, including hidden ones that show no row, in the order
// they were made. Otherwise it answers, in list order, the cells that are still in the inner list.
std::vector<engine::ui::Panel*> UIListView::getCells() const {
    std::vector<engine::ui::Panel*> cells;
    if (poolMode_) {
        for (const auto& cell : poolCells_)
            cells.push_back(cell.get());
        return cells;
    }
    CustomListView* list = list_.get();
    for (const auto& ref : cells_) {
        engine::ui::Panel* cell = ref.get();
        if (cell && list && list->index(cell) >= 0) cells.push_back(cell);
    }
    return cells;
}

// Relies on makeCell() giving a cell a single child, the item, so the first user child is the
// item.
engine::Node* UIListView::itemOfCell(const engine::ui::Panel* cell) {
    if (!cell) return nullptr;
    const std::vector<engine::Node*> children = cell->userChildren();
    return children.empty() ? nullptr : children.front();
}

// Repeats the placement of makeCell() for controls already in their cells, for use after something
// else has moved them. Plain nodes are left where they are.
void UIListView::placeItems() {
    for (engine::ui::Panel* cell : getCells()) {
        auto* control = dynamic_cast<UIBase*>(itemOfCell(cell));
        if (!control) continue;
        const engine::Vec2 place = engine::Vec2{} - control->getTouchRect().origin;
        control->setPosition(place);
        control->setHomePosition(place);
    }
}

// ---- Scrolling ----

bool UIListView::vertical() const {
    CustomListView* list = list_.get();
    return !list || list->direction() != engine::ui::ScrollDirection::Horizontal;
}

float UIListView::viewLength() const {
    CustomListView* list = list_.get();
    if (!list) return 0;
    return vertical() ? list->contentSize().height : list->contentSize().width;
}

float UIListView::containerLength() const {
    CustomListView* list = list_.get();
    if (!list) return 0;
    const engine::Size inner = list->innerContainerSize();
    return vertical() ? inner.height : inner.width;
}

void UIListView::scrollToPercent(float percent, float seconds, bool attenuated) {
    CustomListView* list = list_.get();
    if (!list) return;
    if (vertical())
        list->scrollToPercentVertical(percent, seconds, attenuated);
    else
        list->scrollToPercentHorizontal(percent, seconds, attenuated);
}

void UIListView::jumpToPercent(float percent) {
    CustomListView* list = list_.get();
    if (!list) return;
    if (vertical())
        list->jumpToPercentVertical(percent);
    else
        list->jumpToPercentHorizontal(percent);
}

// The container's y runs from -range, with the top in view, up to 0 at the bottom. With a
// container of 1000 and a view of 400 the range is 600, so y -600 gives 0, y -450 gives 25 and y 0
// gives 100. Horizontally x runs from 0 down to -range. Content that fits the view answers 0,
// which also avoids dividing by zero, and overscroll is clamped.
float UIListView::getCurrentScrollPercent() {
    CustomListView* list = list_.get();
    if (!list) return 0;
    const float range = containerLength() - viewLength();
    if (range <= 0) return 0;
    const engine::Vec2 position = list->innerContainerPosition();
    const float percent = vertical() ? (range + position.y) * 100 / range : -position.x * 100 / range;
    return std::clamp(percent, 0.0f, 100.0f);
}

void UIListView::setDirection(Direction direction) {
    if (CustomListView* list = list_.get()) list->setDirection(direction);
}

UIListView::Direction UIListView::getDirection() const {
    CustomListView* list = list_.get();
    return list ? list->direction() : Direction::Vertical;
}

// ---- Pool mode ----

float UIListView::rowStride() const {
    CustomListView* list = list_.get();
    const float margin = list ? list->itemsMargin() : 0;
    return prototypeSize_.height + margin;
}

// Margins count only between rows: 3 rows of 90 with a margin of 10 take 290.
float UIListView::listLength() const {
    if (itemCount_ <= 0) return 0;
    CustomListView* list = list_.get();
    const float margin = list ? list->itemsMargin() : 0;
    return itemCount_ * prototypeSize_.height + (itemCount_ - 1) * margin;
}

// Rows count from the top while y counts from the bottom, so the place depends on the container's
// height at the time of the call. With a height of 1000, rows of 100 and no margin, row 0 goes to
// y 900 and row 9 to y 0. Any gravity other than Left or Right centres the cell across the view.
engine::Vec2 UIListView::rowPosition(const engine::ui::Panel* cell, int row) const {
    CustomListView* list = list_.get();
    const engine::Size view = list ? list->contentSize() : engine::Size{};
    const engine::Size size = cell->contentSize();
    const engine::ui::ListGravity gravity =
        list ? list->gravity() : engine::ui::ListGravity::CenterHorizontal;
    const float height = list ? list->innerContainerSize().height : 0;
    float x = (view.width - size.width) / 2;
    if (gravity == engine::ui::ListGravity::Left) x = 0;
    if (gravity == engine::ui::ListGravity::Right) x = view.width - size.width;
    return {x, height - (row + 1) * rowStride()};
}

// Answers the first and last row that touch the view, both inclusive, or {0, -1} for none, which
// makes loops over the range empty. With a container of 1000, a view of 400, a stride of 100 and y
// -550, the window spans 50 to 450 from the top, giving rows 0 to 4, where the first and last are
// half in view.
std::pair<int, int> UIListView::getVisibleRowsInPoolMode() const {
    CustomListView* list = list_.get();
    const float stride = rowStride();
    if (!list || itemCount_ <= 0 || !vertical() || !(stride > 0)) return {0, -1};
    const engine::Vec2 position = list->innerContainerPosition();
    const float height = containerLength();
    const float fromStart = height - (viewLength() - position.y);  // the window's top, measured from the top
    const float toEnd = height + position.y;                       // the window's bottom
    int first = static_cast<int>(std::floor(fromStart / stride));
    int last = static_cast<int>(std::ceil(toEnd / stride)) - 1;
    first = std::max(first, 0);
    last = std::min(last, itemCount_ - 1);
    return {first, last};
}

// Resizes the container along the scroll axis and keeps the view's size across it. With
// keepPosition the position read before the resize is written back; callers that pass false set a
// position of their own afterwards.
void UIListView::setContainerLength(float length, bool keepPosition) {
    CustomListView* list = list_.get();
    if (!list) return;
    const engine::Vec2 position = list->innerContainerPosition();
    const engine::Size view = list->contentSize();
    list->setInnerContainerSize(vertical() ? engine::Size{view.width, length}
                                           : engine::Size{length, view.height});
    if (keepPosition) list->setInnerContainerPosition(position);
}

// Makes one hidden, free cell from the factory, or nothing if the factory yields no item. The size
// of the newest item becomes the row size for all rows, so the factory is expected to make items
// of equal size.
void UIListView::growPool() {
    CustomListView* list = list_.get();
    if (!list || !factory_) return;
    engine::Node* item = factory_();
    if (!item) return;
    prototypeSize_ = item->contentSize();
    engine::ui::Panel* cell = makeCell(item, true, false);
    if (!cell) return;
    cell->setVisible(false);
    // Added straight to the container rather than through insertItem(), so pool cells are not list
    // items and this class alone places them.
    list->container()->add(cell);
    poolCells_.emplace_back(cell);
    freeCells_.push_back(cell);
}

// The free list and both row maps refer to cells of poolCells_, so they are emptied together with
// it. The row size is forgotten too, and the next pool measures its own.
void UIListView::clearPool() {
    for (const auto& cell : poolCells_) {
        if (cell->parent()) cell->detach(true);
    }
    poolCells_.clear();
    freeCells_.clear();
    cellRows_.clear();
    rowCells_.clear();
    prototypeSize_ = {};
    relayoutPending_ = false;
}

// Answers whether pool mode may go on. An empty pool passes, because no item has been measured
// yet; otherwise the stride must be above zero. On failure the shown cells are hidden before the
// mode is switched off.
bool UIListView::keepPoolModeForRows() {
    if (poolCells_.empty() || rowStride() > 0) return true;
    // Rows that take no room would make every point of the view a row, and the pool would grow
    // a cell a frame for ever.
    engine::log::warn("UIListView %s: pool rows take %g points; no pool mode", getElementName().c_str(),
                      static_cast<double>(rowStride()));
    forceRefreshInPoolMode();
    poolMode_ = false;
    return false;
}

void UIListView::setUseItemPoolMode(bool use, bool allowEmptyPool, int poolSize, int itemCount,
                                    ItemFactory factory, ItemUpdater updater, int preAddedCount) {
    // Comes before the new settings are stored, because it resets the mode, the factory and the
    // updater. The arguments are held by value, so clearing the old ones does not touch them.
    removeAllItems();
    poolMode_ = use;
    allowEmptyPool_ = allowEmptyPool;
    poolSize_ = std::max(0, poolSize);
    itemCount_ = std::max(0, itemCount);
    factory_ = std::move(factory);
    updater_ = std::move(updater);
    CustomListView* list = list_.get();
    if (!use || !list) return;
    if (!vertical()) {
        engine::log::warn("UIListView %s: pool mode needs a vertical list", getElementName().c_str());
        poolMode_ = false;
        return;
    }
    for (int i = 0; i < poolSize_; ++i)
        growPool();
    if (!keepPoolModeForRows()) return;
    // The list's own layout runs before the container length is set, so that the length computed
    // from the row count has the last word.
    list->forceLayout();
    const float length = std::max(listLength(), viewLength());
    setContainerLength(length, false);
    // Shows the top of the list: with a view of 400 and a length of 2000, y becomes -1600.
    list->setInnerContainerPosition({0, viewLength() - length});
    // Rows laid out at once, before the first frame.
    const int ready = std::min(std::max(0, preAddedCount), itemCount_);
    for (int row = 0; row < ready && !freeCells_.empty(); ++row) {
        engine::ui::Panel* cell = freeCells_.back();
        freeCells_.pop_back();
        cell->setPosition(rowPosition(cell, row));
        cell->setVisible(true);
        cellRows_[cell] = row;
        rowCells_[row] = cell;
        if (updater_) updater_(itemOfCell(cell), row);
    }
}

// Changes the row count without rebuilding the pool. The new length is never below the view's,
// which keeps the lower bound of the clamp further down at or below 0, as std::clamp needs.
void UIListView::setItemPoolAllShowCount(int count) {
    CustomListView* list = list_.get();
    itemCount_ = std::max(0, count);
    if (!list) return;
    const float oldLength = containerLength();
    const engine::Vec2 position = list->innerContainerPosition();
    const float length = std::max(listLength(), viewLength());
    setContainerLength(length, false);
    // The same distance from the top: the rows in view stay.
    const float y = std::clamp(position.y + oldLength - length, viewLength() - length, 0.0f);
    list->setInnerContainerPosition({position.x, y});
}

// Only hides the shown cells and frees them. The rows come back, with the updater called for each,
// when a later update() assigns cells again.
void UIListView::forceRefreshInPoolMode() {
    for (auto& [cell, row] : cellRows_) {
        cell->setVisible(false);
        freeCells_.push_back(cell);
    }
    cellRows_.clear();
    rowCells_.clear();
}

// Answers null for a row that has no cell at the moment, which is normal for rows out of view.
engine::Node* UIListView::getItemByIndexInPoolMode(int row) const {
    auto it = rowCells_.find(row);
    return it == rowCells_.end() ? nullptr : itemOfCell(it->second);
}

// One pool step per frame: grow the pool if needed, match the container length, then free the
// cells of rows that left the view and give them to rows that entered.
void UIListView::update(float dt) {
    CustomListView* list = list_.get();
    if (!poolMode_ || !factory_ || !list || (poolCells_.empty() && !allowEmptyPool_)) return;
    // Pool mode runs on vertical lists only.
    if (list->direction() != engine::ui::ScrollDirection::Vertical) return;
    // Keeps the control alive until the end of this call, since the factory and the updater run
    // foreign code that may drop it.
    engine::Ptr<UIListView> keep(this);

    const auto [first, last] = getVisibleRowsInPoolMode();
    const int visible = std::max(0, last - first + 1);
    // An empty pool takes its first cell to learn how much room a row takes.
    const int wanted = poolCells_.empty() && itemCount_ > 0 ? std::max(1, visible) : visible;
    // Adds at most one cell per call, spreading the cost over frames. first and last were computed
    // with the old row size, so a grown pool leads to a relayout and a return below, and the next
    // call measures again.
    if (static_cast<int>(poolCells_.size()) < wanted) {
        const size_t before = poolCells_.size();
        growPool();
        if (poolCells_.size() != before) relayoutPending_ = true;
        if (!keepPoolModeForRows()) return;
    }
    const float length = std::max(listLength(), viewLength());
    // Row positions are taken from the container's height, so rows placed under the old length
    // would now be off and must be placed again.
    if (containerLength() != length) {
        setContainerLength(length, true);
        relayoutPending_ = true;
    }
    if (relayoutPending_) {
        relayoutPending_ = false;
        forceRefreshInPoolMode();
        return;
    }

    // cellRows_ and rowCells_ mirror each other, so an entry leaves both. Rows still in view keep
    // their cells and are not updated again.
    for (auto it = cellRows_.begin(); it != cellRows_.end();) {
        const int row = it->second;
        if (row >= first && row <= last) {
            ++it;
            continue;
        }
        it->first->setVisible(false);
        freeCells_.push_back(it->first);
        rowCells_.erase(row);
        it = cellRows_.erase(it);
    }
    // Fills only rows without a cell. When the view moves from rows 0 to 4 to rows 1 to 5, the
    // cell freed from row 0 is taken for row 5 and the updater runs once, for row 5. If the free
    // cells run out, the remaining rows wait for a later call.
    for (int row = first; row <= last && !freeCells_.empty(); ++row) {
        if (rowCells_.count(row)) continue;
        engine::ui::Panel* cell = freeCells_.back();
        freeCells_.pop_back();
        cell->setPosition(rowPosition(cell, row));
        cell->setVisible(true);
        cellRows_[cell] = row;
        rowCells_[row] = cell;
        if (updater_) updater_(itemOfCell(cell), row);
    }
}

// ---- The inner list ----

engine::ui::Panel* UIListView::getInnerContainer() const {
    CustomListView* list = list_.get();
    return list ? list->container() : nullptr;
}

// Lays out the inner list again. In pool mode the length is then recomputed from the row count and
// the scroll position read beforehand is put back, so the view doesn't jump.
void UIListView::forceDoLayout() {
    CustomListView* list = list_.get();
    if (!list) return;
    const engine::Vec2 position = list->innerContainerPosition();
    list->forceLayout();
    if (poolMode_) {
        setContainerLength(std::max(listLength(), viewLength()), false);
        list->setInnerContainerPosition(position);
    }
}

// Answers -1 when there is no inner list to listen to.
int UIListView::addEventListener(EventCallback callback) {
    CustomListView* list = list_.get();
    return list ? list->addEventListener(std::move(callback)) : -1;
}

// ---- Placement ----

void UIListView::placeList() {
    CustomListView* list = list_.get();
    if (!list) return;
    list->setContentSize(contentSize());
    list->setPosition(getTouchRect().origin);
}

void UIListView::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    setHomePosition(position);
    placeList();
}

void UIListView::onFormReadyLogic() {
    UIBase::onFormReadyLogic();
    // Setting the stored anchor type again recomputes the position in the parent after the base
    // class has done its form-ready work, and moves the inner list along.
    setAnchorType(getAnchorType());
    forceDoLayout();
}

void UIListView::alignWith(bool vertical, UIBase* a, UIBase* b) {
    UIBase::alignWith(vertical, a, b);
    placeList();
    forceDoLayout();
}

void UIListView::onChildCreateComplete() {
    UIBase::onChildCreateComplete();
    // Works on its own vector of children, because each push moves a child out of its present
    // parent and into a cell.
    std::vector<UIBase*> children = getChildElements();
    // Items are listed by ascending z order, and the stable sort keeps children of equal z in the
    // order they were given.
    std::stable_sort(children.begin(), children.end(),
                     [](const UIBase* a, const UIBase* b) { return a->z() < b->z(); });
    for (UIBase* child : children) {
        // Holds the child through the move and the recordElement() call after it.
        engine::Ptr<UIBase> keep(child);
        pushBackCustomItem(child);
        recordElement(child);
    }
    if (CustomListView* list = list_.get()) list->refresh();
}

void UIListView::beforeRunEnterAction() {
    // Form-ready placement of the items put them by the design screen: back into their cells.
    placeItems();
    UIBase::beforeRunEnterAction();
}

void UIListView::onStageExit() {
    // The inner list forgets being dragged as it leaves with the control.
    UIBase::onStageExit();
}

}  // namespace cc
