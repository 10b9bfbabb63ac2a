/*
 * Keeps an ordered list of widgets inside a scroller's container, lays them out in a row or
 * column, and finds, jumps to or snaps to items. Edits to the items or spacing only mark the
 * layout as dirty; the layout runs when positions are needed, or when a comparison with the last
 * pass shows that a size or the direction changed. Searches and scroll targets share one
 * conversion from an item to a point in the view. Touches passed up from inside an item become
 * selection events before the scroller handles them.
 */
#include "engine/widgets/item_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

ItemList* ItemList::create() {
    return engine::create<ItemList>();
}

bool ItemList::init() {
    if (!Scroller::init()) return false;
    setDirection(ScrollDirection::Vertical);
    return true;
}

// --- Items ---

std::vector<Widget*> ItemList::items() const {
    // Callers read item positions next: lay out first.
    const_cast<ItemList*>(this)->layoutIfNeeded();
    std::vector<Widget*> out;
    out.reserve(items_.size());
    // Pruning is skipped while a layout is running, so items that have left the container are
    // filtered out here as well.
    for (const auto& item : items_)
        if (item->parent() == container()) out.push_back(item.get());
    return out;
}

// Drops entries whose widget was taken out of the container by some other route than this class.
// Index-based edits call it first so that indexes count only the items still present.
void ItemList::pruneItems() {
    const size_t before = items_.size();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [this](const Ptr<Widget>& w) { return w->parent() != container(); }),
                 items_.end());
    if (items_.size() != before) dirty_ = true;
}

void ItemList::pushBackDefaultItem() {
    if (model_)
        if (Widget* copy = model_->clone()) pushBackItem(copy);
}

void ItemList::insertDefaultItem(int index) {
    if (model_)
        if (Widget* copy = model_->clone()) insertItem(copy, index);
}

void ItemList::pushBackItem(Widget* item) {
    // The huge index is clamped to the item count in insertItem, which makes this an append.
    insertItem(item, std::numeric_limits<int>::max());
}

void ItemList::insertItem(Widget* item, int index) {
    // A widget that already has a parent is ignored, so nothing is moved here from another node.
    if (!item || item->parent()) return;
    pruneItems();
    // A negative index inserts at the front and one past the end appends: with 3 items, -5 becomes
    // 0 and 9 becomes 3.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Ptr<Widget>(item));
    container()->add(item);
    dirty_ = true;
}

void ItemList::removeItem(int index) {
    pruneItems();
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    // This reference keeps the widget alive after the list's own entry is erased, until the
    // container has let go of it.
    Ptr<Widget> item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    if (selected_ == index) selected_ = -1;
    container()->remove(item, true);
    dirty_ = true;
}

void ItemList::removeLastItem() {
    pruneItems();
    if (!items_.empty()) removeItem(static_cast<int>(items_.size()) - 1);
}

void ItemList::removeAllItems() {
    // The list is emptied before the widgets are removed, so code that runs during a removal sees
    // no half-cleared list.
    auto all = std::move(items_);
    items_.clear();
    for (auto& item : all)
        if (item->parent() == container()) container()->remove(item, true);
    selected_ = -1;
    dirty_ = true;
}

Widget* ItemList::item(int index) const {
    const auto all = items();
    if (index < 0 || static_cast<size_t>(index) >= all.size()) return nullptr;
    return all[static_cast<size_t>(index)];
}

int ItemList::index(const Widget* item) const {
    const auto all = items();
    auto it = std::find(all.begin(), all.end(), item);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// --- Layout ---

void ItemList::setItemsMargin(float margin) {
    margin_ = margin;
    dirty_ = true;
}

void ItemList::setPadding(Margin padding) {
    padding_ = padding;
    dirty_ = true;
}

void ItemList::setGravity(ListGravity gravity) {
    gravity_ = gravity;
    dirty_ = true;
}

namespace {

// The space an item takes up along each axis. The absolute value gives a mirrored item with a
// negative scale a positive extent.
Size scaledSize(const Node* n) {
    const Size s = n->contentSize();
    return {s.width * std::fabs(n->scaleX()), s.height * std::fabs(n->scaleY())};
}

// A node that ignores its anchor for positioning is placed by its bottom left corner, which is the
// same as an anchor of (0, 0).
Vec2 placementAnchor(const Node* n) {
    return n->ignoresAnchorForPosition() ? Vec2{0, 0} : n->anchor();
}

}  // namespace

// Compares the present state with what the last layout recorded. Items don't report a resize or
// rescale to the list, so their sizes are checked one by one, in list order.
bool ItemList::layoutOutOfDate() const {
    if (dirty_ || laidDirection_ != direction() || laidView_ != contentSize()) return true;
    if (laidSizes_.size() != items_.size()) return true;
    for (size_t i = 0; i < items_.size(); ++i)
        if (laidSizes_[i] != scaledSize(items_[i])) return true;
    return false;
}

void ItemList::layoutIfNeeded() {
    // Calls that arrive while a layout is running return at once and don't start a nested pass.
    if (layingOut_) return;
    pruneItems();
    if (layoutOutOfDate()) doListLayout();
}

void ItemList::doListLayout() {
    if (layingOut_) return;
    layingOut_ = true;
    Ptr<ItemList> hold(this);
    pruneItems();
    // Cleared before the placing starts, so a change made during the pass marks the list dirty
    // again and leads to another layout.
    dirty_ = false;
    laidDirection_ = direction();
    laidView_ = contentSize();
    laidSizes_.clear();
    for (const auto& item : items_)
        laidSizes_.push_back(scaledSize(item));

    const Size view = contentSize();
    const bool horizontal = direction() == ScrollDirection::Horizontal;
    float total = 0;
    // The margin goes between items only, so the first adds none. Three items 100 tall with a
    // margin of 10 and padding of 20 above and below total 320 + 40 = 360.
    for (size_t i = 0; i < laidSizes_.size(); ++i)
        total += (horizontal ? laidSizes_[i].width : laidSizes_[i].height) + (i ? margin_ : 0);
    if (horizontal) {
        total += padding_.left + padding_.right;
        setInnerContainerSize({total, view.height});
    } else {
        total += padding_.top + padding_.bottom;
        setInnerContainerSize({view.width, total});
    }

    // Read back from the container, so items are placed by the size it really has, even if that
    // differs from the total requested.
    const Size inner = container()->contentSize();
    // Columns run downwards from the top because y grows upwards. With an inner height of 360 and
    // 20 of top padding the cursor starts at 340; an item 100 tall with a centred anchor lands at
    // y = 290, and after a margin of 10 the next one lands at 180.
    float cursor = horizontal ? padding_.left : inner.height - padding_.top;
    for (size_t i = 0; i < items_.size(); ++i) {
        Widget* item = items_[i];
        const Size s = laidSizes_[i];
        const Vec2 a = placementAnchor(item);
        if (horizontal) {
            float y;
            switch (gravity_) {
                case ListGravity::Top:
                    // A position refers to the anchor, so the part of the item above the anchor,
                    // (1 - a.y) of its height, is taken off the top edge.
                    y = inner.height - padding_.top - (1 - a.y) * s.height;
                    break;
                case ListGravity::Bottom:
                    y = padding_.bottom + a.y * s.height;
                    break;
                default:
                    y = inner.height / 2 - s.height * (0.5f - a.y);
                    break;
            }
            item->setPosition({cursor + a.x * s.width, y});
            cursor += s.width + margin_;
        } else {
            float x;
            switch (gravity_) {
                case ListGravity::Left:
                    x = padding_.left + a.x * s.width;
                    break;
                case ListGravity::Right:
                    x = inner.width - padding_.right - (1 - a.x) * s.width;
                    break;
                default:
                    x = inner.width / 2 - s.width * (0.5f - a.x);
                    break;
            }
            item->setPosition({x, cursor - (1 - a.y) * s.height});
            cursor -= s.height + margin_;
        }
    }
    layingOut_ = false;
}

// --- Finding items ---

Vec2 ItemList::itemPointInView(const Widget* item, Vec2 anchor) const {
    // The anchor here is a fraction of the item's bounds and is independent of the anchor the item
    // is positioned by. Adding the container's position turns container coordinates into view
    // coordinates.
    const Rect r = item->boundsInParent();
    return container()->position() +
           Vec2{r.origin.x + anchor.x * r.size.width, r.origin.y + anchor.y * r.size.height};
}

// Returns null for an empty list. On a tie the earlier item wins, because only a strictly smaller
// distance replaces the best.
Widget* ItemList::closestItemTo(Vec2 target, Vec2 itemAnchor) const {
    const_cast<ItemList*>(this)->layoutIfNeeded();
    Widget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& item : items_) {
        const Vec2 d = itemPointInView(item, itemAnchor) - target;
        // The squared distance orders items the same way as the true one and needs no square root.
        const float distance = d.dot(d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item.get();
        }
    }
    return best;
}

Widget* ItemList::closestItemToPositionInCurrentView(Vec2 ratioInView, Vec2 itemAnchor) const {
    const Size view = contentSize();
    return closestItemTo({ratioInView.x * view.width, ratioInView.y * view.height}, itemAnchor);
}

Widget* ItemList::centerItemInCurrentView() const {
    return closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.5f, 0.5f});
}
Widget* ItemList::leftmostItemInCurrentView() const {
    return closestItemToPositionInCurrentView({0, 0.5f}, {0.5f, 0.5f});
}
Widget* ItemList::rightmostItemInCurrentView() const {
    return closestItemToPositionInCurrentView({1, 0.5f}, {0.5f, 0.5f});
}
Widget* ItemList::topmostItemInCurrentView() const {
    return closestItemToPositionInCurrentView({0.5f, 1}, {0.5f, 0.5f});
}
Widget* ItemList::bottommostItemInCurrentView() const {
    return closestItemToPositionInCurrentView({0.5f, 0}, {0.5f, 0.5f});
}

// Gives the container position that brings the item's point onto the target. If the container is
// at y = -200, the point shows at 150 and the target is 400, the container must go to -200 + 250 =
// 50.
Vec2 ItemList::destinationFor(const Widget* item, Vec2 ratioInView, Vec2 itemAnchor) const {
    const Size view = contentSize();
    const Vec2 target{ratioInView.x * view.width, ratioInView.y * view.height};
    return container()->position() + (target - itemPointInView(item, itemAnchor));
}

void ItemList::jumpToItem(int index, Vec2 ratioInView, Vec2 itemAnchor) {
    // Needed before the destination is worked out, since that reads the item's current position.
    layoutIfNeeded();
    if (Widget* w = item(index)) jumpTo(destinationFor(w, ratioInView, itemAnchor));
}

void ItemList::scrollToItem(int index, Vec2 ratioInView, Vec2 itemAnchor) {
    scrollToItem(index, ratioInView, itemAnchor, scrollDuration_);
}

void ItemList::scrollToItem(int index, Vec2 ratioInView, Vec2 itemAnchor, float seconds) {
    layoutIfNeeded();
    if (Widget* w = item(index)) scrollTo(destinationFor(w, ratioInView, itemAnchor), seconds, true);
}

// --- Magnetic scrolling ---

void ItemList::startMagneticScroll() {
    layoutIfNeeded();
    // The empty check also protects the loop below, which uses the closest item without testing it
    // for null.
    if (items_.empty() || magnetic_ == MagneticKind::None) return;
    std::vector<Vec2> anchors;
    const bool horizontal = direction() == ScrollDirection::Horizontal;
    switch (magnetic_) {
        case MagneticKind::Center:
            anchors = {{0.5f, 0.5f}};
            break;
        case MagneticKind::Left:
            anchors = {{0, 0.5f}};
            break;
        case MagneticKind::Right:
            anchors = {{1, 0.5f}};
            break;
        case MagneticKind::Top:
            anchors = {{0.5f, 1}};
            break;
        case MagneticKind::Bottom:
            anchors = {{0.5f, 0}};
            break;
        // Offers both ends as candidates, and the one needing the shorter move wins. An item 30
        // away from the left edge loses to one 12 away from the right, as 144 is less than 900.
        case MagneticKind::BothEnd:
            if (horizontal)
                anchors = {{0, 0.5f}, {1, 0.5f}};
            else if (direction() == ScrollDirection::Vertical)
                anchors = {{0.5f, 1}, {0.5f, 0}};
            else
                anchors = {{0, 1}, {1, 0}};
            break;
        case MagneticKind::None:
            return;
    }
    const Size view = contentSize();
    Widget* best = nullptr;
    Vec2 bestAnchor;
    float bestDistance = std::numeric_limits<float>::max();
    for (Vec2 a : anchors) {
        const Vec2 target{a.x * view.width, a.y * view.height};
        Widget* w = closestItemTo(target, a);
        const Vec2 d = itemPointInView(w, a) - target;
        if (d.dot(d) < bestDistance) {
            bestDistance = d.dot(d);
            best = w;
            bestAnchor = a;
        }
    }
    Vec2 destination = destinationFor(best, bestAnchor, bestAnchor);
    // Unless magneticOut_ is set, the target is limited to the scroll bounds, so an item near an
    // end may stop short of the magnet point.
    if (!magneticOut_) destination = clampToBounds(destination);
    startAutoScrollTo(destination, scrollDuration_, true, Motion::Snap);
}

void ItemList::onScrollSettled() {
    startMagneticScroll();
}

// --- Selection ---

int ItemList::itemIndexOf(const Node* sender) const {
    const Node* n = sender;
    while (n && n->parent() != container())
        n = n->parent();
    if (!n) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == n) return static_cast<int>(i);
    return -1;
}

int ItemList::addItemEventListener(ItemCallback callback) {
    if (!callback) return 0;
    const int id = nextItemListener_++;
    itemListeners_.emplace_back(id, std::make_shared<ItemCallback>(std::move(callback)));
    return id;
}

void ItemList::removeItemEventListener(int id) {
    itemListeners_.erase(std::remove_if(itemListeners_.begin(), itemListeners_.end(),
                                        [id](const auto& entry) { return entry.first == id; }),
                         itemListeners_.end());
}

// Goes through a copy, so listeners may add or remove entries while it runs. One added meanwhile
// waits for the next event, and one removed meanwhile is skipped. The shared pointer keeps a
// callback alive even if it removes itself.
void ItemList::dispatchItemEvent(ListEvent event, int index) {
    Ptr<ItemList> hold(this);
    const auto snapshot = itemListeners_;
    for (const auto& [id, callback] : snapshot) {
        const bool still = std::any_of(itemListeners_.begin(), itemListeners_.end(),
                                       [id = id](const auto& entry) { return entry.first == id; });
        if (still) (*callback)(this, event, index);
    }
}

void ItemList::interceptTouch(TouchEventType phase, Touch* touch, Node* sender) {
    // A listener may release the last outside reference to the list, and the base class is still
    // called afterwards.
    Ptr<ItemList> hold(this);
    if (isTouchEnabled() && isEnabled()) {
        if (phase == TouchEventType::Began) {
            const int i = itemIndexOf(sender);
            if (i >= 0) {
                selected_ = i;
                dispatchItemEvent(ListEvent::SelectedItemStart, i);
            }
        } else if (phase == TouchEventType::Ended || phase == TouchEventType::Canceled) {
            const int i = itemIndexOf(sender);
            // The end event is sent only if the touch finishes for the item it started on. The
            // selection itself stays set afterwards.
            if (i >= 0 && i == selected_) dispatchItemEvent(ListEvent::SelectedItemEnd, i);
        }
    }
    Scroller::interceptTouch(phase, touch, sender);
}

// --- Cloning ---

Widget* ItemList::createCloneInstance() {
    return ItemList::create();
}

void ItemList::copySpecialProperties(Widget* model) {
    Scroller::copySpecialProperties(model);
    auto* list = dynamic_cast<ItemList*>(model);
    if (!list) return;
    // The default item is shared with the original list and not cloned, so both lists make their
    // new items from the same widget.
    model_ = list->model_;
    margin_ = list->margin_;
    padding_ = list->padding_;
    gravity_ = list->gravity_;
    scrollDuration_ = list->scrollDuration_;
    magnetic_ = list->magnetic_;
    magneticOut_ = list->magneticOut_;
    itemListeners_ = list->itemListeners_;
    dirty_ = true;
}

void ItemList::copyClonedWidgetChildren(Widget* model) {
    auto* list = dynamic_cast<ItemList*>(model);
    if (!list) return;
    // Copies are appended in list order. An item that fails to clone is skipped, which moves the
    // ones after it up by one.
    for (Widget* w : list->items())
        if (Widget* copy = w->clone()) pushBackItem(copy);
}

}  // namespace engine::ui
