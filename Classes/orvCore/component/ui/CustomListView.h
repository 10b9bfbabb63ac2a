// cc::CustomListView: the engine's item list as the framework's lists use it. Only one list scrolls at
// a time: a list follows moves only while no other list is being dragged, and becomes the dragged
// list once it drags; a release clears the mark and snaps a magnetic list to its nearest item. A time
// function may reshape the inertia after a release (distance -> seconds).
#pragma once

#include <functional>

#include "engine/widgets/item_list.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class CustomListView : public CreateSimpleT<CustomListView, engine::ui::ItemList> {
public:
    using TimeFunction = std::function<float(float distance)>;

    CustomListView() = default;
    ~CustomListView() override;

    // The list being dragged now, or null: a release or a cancel ends the mark, and so does the list
    // leaving the stage or being destroyed.
    static CustomListView* getScrollingListView() { return scrollingListView_.get(); }
    static void clearScrollingListView() { scrollingListView_.reset(); }

    // An empty function puts back the engine's inertia duration.
    void setAttenuatingAutoScrollTimeFunc(TimeFunction function) { timeFunction_ = std::move(function); }

    void onStageExit() override;

protected:
    void handlePress(engine::Touch* touch) override;
    void handleMove(engine::Touch* touch) override;
    void handleRelease(engine::Touch* touch) override;
    engine::Vec2 outOfBoundary(engine::Vec2 addition) const override;
    double inertiaDuration(engine::Vec2 delta) const override;

private:
    static WeakNodeRef<CustomListView> scrollingListView_;
    TimeFunction timeFunction_;
};

}  // namespace cc
