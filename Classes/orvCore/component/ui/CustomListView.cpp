/*
 * Lets one list at a time follow a drag, using a static mark shared by all instances. Moves reach
 * the base list only when the mark is empty or names this list, and release or leaving the stage
 * clears it.
 */
#include "orvCore/component/ui/CustomListView.h"

namespace cc {

WeakNodeRef<CustomListView> CustomListView::scrollingListView_;

CustomListView::~CustomListView() = default;

void CustomListView::handlePress(engine::Touch* touch) {
    ItemList::handlePress(touch);
}

void CustomListView::handleMove(engine::Touch* touch) {
    CustomListView* scrolling = scrollingListView_.get();
    if (scrolling && scrolling != this) return;
    ItemList::handleMove(touch);
    // Marked only once the base reports a drag, so a mere press does not block other lists.
    if (isDragging()) scrollingListView_ = this;
}

void CustomListView::handleRelease(engine::Touch* touch) {
    if (scrollingListView_.is(this)) scrollingListView_.reset();
    ItemList::handleRelease(touch);
    // A list still gliding after the base's release handling is not snapped here.
    if (!isAutoScrolling() && itemCount() > 0 && magneticKind() != engine::ui::MagneticKind::None)
        startMagneticScroll();
}

void CustomListView::onStageExit() {
    // A list taken off the stage mid-drag gets no release.
    if (scrollingListView_.is(this)) scrollingListView_.reset();
    ItemList::onStageExit();
}

engine::Vec2 CustomListView::outOfBoundary(engine::Vec2 addition) const {
    return ItemList::outOfBoundary(addition);
}

double CustomListView::inertiaDuration(engine::Vec2 delta) const {
    if (!timeFunction_) return ItemList::inertiaDuration(delta);
    return timeFunction_(delta.length());
}

}  // namespace cc
