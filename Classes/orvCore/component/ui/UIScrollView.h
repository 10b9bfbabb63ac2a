// cc::UIScrollView: a thin control around the engine's scroll view, built from code (the level map
// uses one). The control has the given size and its origin at its centre; the inner scroll view fills
// it, with inertia and bounce on. Nodes added to the control go into the scroll content:
//
//   cc::UIScrollView* view = cc::UIScrollView::create(visibleSize, cc::UIScrollView::Direction::Vertical);
//   view->_autoLayout = false;                         // children keep the positions they are given
//   view->setInnerContainerSize({720, 40000});
//   view->addChild(page);                              // into the scroll content, z-order -1
//   view->_scrollView->addEventListener(...);          // the engine scroll view's events
//
// With automatic layout on (the default) the added children are arranged in lines of
// `_itemsPerLine` along the scroll direction, `_spacing` apart, each line aligned across the
// direction by `_alignment`, and the content is sized to hold them.
#pragma once

#include <vector>

#include "engine/widgets/scroller.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIScrollView : public CreateT<UIScrollView, UIBase> {
public:
    using Direction = engine::ui::ScrollDirection;

    enum Alignment : int { ALIGN_START = 0, ALIGN_CENTER = 1, ALIGN_END = 2 };

    UIScrollView() = default;
    // The first phase of the two-phase creation: init() then builds the control of this size.
    UIScrollView(engine::Size size, Direction direction) : size_(size), direction_(direction) {}

    bool init() override;
    bool init(engine::Size size, Direction direction);

    // Into the scroll content (z-order -1 when none is given); laid out while automatic layout is on.
    void addChild(engine::Node* node);
    void addChild(engine::Node* node, int z);

    void setInnerContainerSize(engine::Size size);
    engine::Size getInnerContainerSize() const;
    void setScrollBarEnabled(bool on);
    bool isScrollBarEnabled() const;
    void setDirection(Direction direction);
    Direction getDirection() const;
    void setBounceEnabled(bool on);
    bool isBounceEnabled() const;
    void setInertiaScrollEnabled(bool on);
    bool isInertiaScrollEnabled() const;
    void setSwallowTouches(bool swallow) override;
    bool isSwallowTouches() override;

    // The scroll content, where added children live.
    engine::ui::Panel* getInnerContainer() const;
    // Arranges the added children (automatic layout only).
    void doLayout();

    bool _autoLayout = true;
    float _spacing = 0;
    int _itemsPerLine = 1;
    int _alignment = ALIGN_CENTER;
    // The engine scroll view, a child of the control; its listeners see the content moves.
    engine::ui::Scroller* _scrollView = nullptr;

private:
    void pruneChildren();

    engine::Size size_;
    Direction direction_ = Direction::Vertical;
    // The nodes added through addChild that are still in the content, in order.
    std::vector<WeakNodeRef<engine::Node>> children_;
};

}  // namespace cc
