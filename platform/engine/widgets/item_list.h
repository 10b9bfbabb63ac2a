// ItemList: a scroller that lines its items up along its direction.
//
// Layout. Items stand in order from the top (vertical) or the left (horizontal), the margin between
// neighbours and the padding inside the container's edges; gravity places them across the direction.
// The container becomes max(view, items) long. Layout runs at forceLayout() and refresh(), before
// the visit, and before any position query or scroll of the list, whenever items, sizes, margin,
// padding, gravity or direction changed.
//
// Magnetic scrolling. After a release comes to rest (no inertia, or at the end of the inertia or the
// bounce-back) the list scrolls, over the scroll duration, so that the item nearest to the magnetic
// anchor of the view has its own anchor there: centre, left, right, top or bottom; BothEnd takes the
// start or the end of the view, whichever item is nearer. Unless "allowed out of boundary", the
// snap stays inside the bounds.
//
// Selection events: SelectedItemStart when a touch forwarded by an item (or its descendants)
// begins, SelectedItemEnd when it ends or is cancelled; curSelectedIndex() tells the item.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/widgets/scroller.h"

namespace engine::ui {

enum class ListGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
enum class MagneticKind { None, Center, BothEnd, Left, Right, Top, Bottom };
enum class ListEvent { SelectedItemStart, SelectedItemEnd };

class ItemList : public Scroller {
public:
    using ItemCallback = std::function<void(ItemList* sender, ListEvent event, int index)>;

    static ItemList* create();
    bool init() override;

    // --- Items ---
    // The model that the default items are cloned from.
    void setItemModel(Widget* model) { model_ = model; }
    Widget* itemModel() const { return model_.get(); }
    void pushBackDefaultItem();
    void insertDefaultItem(int index);
    void pushBackItem(Widget* item);
    // An index past the end appends; a negative one inserts at the front.
    void insertItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* item(int index) const;
    // The items in order, laid out (an item taken out of the list by other means no longer counts).
    std::vector<Widget*> items() const;
    size_t itemCount() const { return items().size(); }
    // -1 when the widget is not an item.
    int index(const Widget* item) const;

    // --- Layout ---
    void setItemsMargin(float margin);
    float itemsMargin() const { return margin_; }
    void setPadding(Margin padding);
    Margin padding() const { return padding_; }
    void setGravity(ListGravity gravity);
    ListGravity gravity() const { return gravity_; }
    void forceLayout() { doListLayout(); }
    // A list's layout is its item layout (also through the panel's forceDoLayout).
    void doLayout() override { doListLayout(); }
    void refresh() { doListLayout(); }
    // Marks the layout for the next visit or query.
    void requestLayout() { dirty_ = true; }

    // --- Finding items (positions in the list's own space) ---
    // The item whose point at itemAnchor lies nearest to the target (the first wins ties), or null.
    Widget* closestItemTo(Vec2 target, Vec2 itemAnchor) const;
    // The same with the target given as a fraction of the view's size.
    Widget* closestItemToPositionInCurrentView(Vec2 ratioInView, Vec2 itemAnchor) const;
    Widget* centerItemInCurrentView() const;
    Widget* leftmostItemInCurrentView() const;
    Widget* rightmostItemInCurrentView() const;
    Widget* topmostItemInCurrentView() const;
    Widget* bottommostItemInCurrentView() const;

    // Places the item's point at itemAnchor on the view's point at ratioInView (inside the bounds).
    void jumpToItem(int index, Vec2 ratioInView, Vec2 itemAnchor);
    // The same over the scroll duration (or the given time), attenuated.
    void scrollToItem(int index, Vec2 ratioInView, Vec2 itemAnchor);
    void scrollToItem(int index, Vec2 ratioInView, Vec2 itemAnchor, float seconds);
    void setScrollDuration(float seconds) { scrollDuration_ = seconds; }
    float scrollDuration() const { return scrollDuration_; }

    // --- Magnetic scrolling ---
    void setMagneticKind(MagneticKind kind) { magnetic_ = kind; }
    MagneticKind magneticKind() const { return magnetic_; }
    void setMagneticAllowedOutOfBoundary(bool on) { magneticOut_ = on; }
    bool isMagneticAllowedOutOfBoundary() const { return magneticOut_; }
    // Scrolls to the magnetic item now (as after a release).
    void startMagneticScroll();

    // --- Selection ---
    int curSelectedIndex() const { return selected_; }
    int addItemEventListener(ItemCallback callback);
    void removeItemEventListener(int id);

    void interceptTouch(TouchEventType phase, Touch* touch, Node* sender) override;

protected:
    void layoutIfNeeded() override;
    void onScrollSettled() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

private:
    void doListLayout();
    bool layoutOutOfDate() const;
    // The item's point at the anchor, in the list's own space.
    Vec2 itemPointInView(const Widget* item, Vec2 anchor) const;
    Vec2 destinationFor(const Widget* item, Vec2 ratioInView, Vec2 itemAnchor) const;
    void dispatchItemEvent(ListEvent event, int index);
    int itemIndexOf(const Node* sender) const;

    void pruneItems();

    std::vector<Ptr<Widget>> items_;  // children of the container, in order
    Ptr<Widget> model_;
    float margin_ = 0;
    Margin padding_;
    ListGravity gravity_ = ListGravity::CenterHorizontal;
    float scrollDuration_ = 1;
    MagneticKind magnetic_ = MagneticKind::None;
    bool magneticOut_ = true;
    int selected_ = -1;

    bool dirty_ = true;
    bool layingOut_ = false;
    // What the last layout saw: the direction, view size and every item's size.
    ScrollDirection laidDirection_ = ScrollDirection::None;
    Size laidView_;
    std::vector<Size> laidSizes_;

    std::vector<std::pair<int, std::shared_ptr<ItemCallback>>> itemListeners_;
    int nextItemListener_ = 1;
};

}  // namespace engine::ui
