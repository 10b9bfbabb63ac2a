/*
 * Wraps an engine scroll view and arranges the nodes added to it in lines. addChild puts a node in
 * the scroll content and notes it in children_; doLayout then drops stale entries, groups the rest
 * into lines, sizes the content and places each node. The layout fields are plain members: after
 * writing one, call doLayout, or the change waits for the next addChild or setDirection. The other
 * setters pass straight to the scroll view, so before init they have no effect.
 */
#include "orvCore/component/ui/UIScrollView.h"

#include <algorithm>

#include "engine/services/log.h"

namespace cc {

bool UIScrollView::init() {
    return init(size_, direction_);
}

bool UIScrollView::init(engine::Size size, Direction direction) {
    if (!UIBase::init()) return false;
    size_ = size;
    direction_ = direction;
    setAnchorType(UIAT_CENTER);
    setContentSize(size);
    _scrollView = engine::ui::Scroller::create();
    if (!_scrollView) return false;
    _scrollView->setDirection(direction);
    _scrollView->setContentSize(size);
    _scrollView->setBounceEnabled(true);
    _scrollView->setInertiaScrollEnabled(true);
    // The control's origin is its centre; the scroll view's anchor is its bottom-left corner.
    _scrollView->setPosition(-size.width / 2, -size.height / 2);
    // The base class's addChild is named explicitly: this class's own version would put the scroll
    // view inside its own content.
    UIBase::addChild(_scrollView);
    return true;
}

void UIScrollView::addChild(engine::Node* node) {
    addChild(node, -1);
}

// A null node, or one added before init, is silently dropped. The entry in children_ is a weak
// reference, so the content panel can lose the node without telling this class.
void UIScrollView::addChild(engine::Node* node, int z) {
    if (!node || !_scrollView) return;
    if (node->parent()) {
        engine::log::debug("UIScrollView: a node that already has a parent is not added");
        return;
    }
    _scrollView->container()->add(node, z);
    children_.emplace_back(node);
    // Each add lays out all children again. For a large batch, switch _autoLayout off, add the
    // nodes, switch it on and call doLayout once.
    if (_autoLayout) doLayout();
}

// Forgets nodes that were destroyed or moved out of the content. doLayout relies on this: it uses
// the remaining references without a null check.
void UIScrollView::pruneChildren() {
    engine::Node* content = getInnerContainer();
    std::erase_if(children_, [content](const WeakNodeRef<engine::Node>& ref) {
        engine::Node* node = ref.get();
        return !node || node->parent() != content;
    });
}

void UIScrollView::doLayout() {
    if (!_autoLayout || !_scrollView) return;
    pruneChildren();
    const bool vertical = direction_ != Direction::Horizontal;
    // At least one per line, since the count is a divisor below.
    const int perLine = std::max(1, _itemsPerLine);
    // A node's extent is its scaled content size; it is placed by its bottom-left corner.
    auto extent = [](engine::Node* node) {
        const engine::Size s = node->contentSize();
        return engine::Size{s.width * node->scaleX(), s.height * node->scaleY()};
    };
    // setPosition places the anchor point, so the anchor's share of the extent is added: left 100,
    // width 50 and anchor 0.5 give x = 125.
    auto place = [](engine::Node* node, float left, float bottom, engine::Size ext) {
        const engine::Vec2 anchor = node->ignoresAnchorForPosition() ? engine::Vec2{} : node->anchor();
        node->setPosition(left + anchor.x * ext.width, bottom + anchor.y * ext.height);
    };

    // Lines along the scroll direction: their length along it and their width across it.
    struct Line {
        std::vector<engine::Node*> nodes;
        float along = 0;   // the largest extent along the scroll direction
        float across = 0;  // the sum of the extents across it, with the spacing
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < children_.size(); ++i) {
        engine::Node* node = children_[i].get();
        // With three per line, seven nodes form lines of 3, 3 and 1.
        if (i % perLine == 0) lines.emplace_back();
        Line& line = lines.back();
        const engine::Size ext = extent(node);
        const float along = vertical ? ext.height : ext.width;
        const float across = vertical ? ext.width : ext.height;
        line.along = std::max(line.along, along);
        line.across += (line.nodes.empty() ? 0 : _spacing) + across;
        line.nodes.push_back(node);
    }
    float total = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        total += (i ? _spacing : 0) + lines[i].along;

    const float viewAcross = vertical ? size_.width : size_.height;
    // The content is never smaller than the view. In a 500-high view, two lines of 100 with
    // spacing 10 total 210, so the content is 500 high; the lines get their bottoms at 400 and
    // 290.
    if (vertical)
        setInnerContainerSize({size_.width, std::max(total, size_.height)});
    else
        setInnerContainerSize({std::max(total, size_.width), size_.height});
    const engine::Size content = getInnerContainerSize();

    // Vertical lists run from the top down; horizontal ones from the left.
    float cursor = vertical ? content.height : 0;
    for (const Line& line : lines) {
        // For a view 720 across and a line of 210, the start is 0, 255 or 510 by alignment. A line
        // longer than the view gives a negative start when centred or end-aligned. In a horizontal
        // list the start counts from the bottom.
        float start = 0;
        if (_alignment == ALIGN_CENTER) start = (viewAcross - line.across) / 2;
        if (_alignment == ALIGN_END) start = viewAcross - line.across;
        // Moved down before placing, because place() takes the bottom edge; shorter nodes
        // therefore rest on the bottom of their line.
        if (vertical) cursor -= line.along;
        for (engine::Node* node : line.nodes) {
            const engine::Size ext = extent(node);
            if (vertical) {
                place(node, start, cursor, ext);
                start += ext.width + _spacing;
            } else {
                place(node, cursor, start, ext);
                start += ext.height + _spacing;
            }
        }
        if (vertical)
            cursor -= _spacing;
        else
            cursor += line.along + _spacing;
    }
}

// While automatic layout is on, the next doLayout replaces a size set here.
void UIScrollView::setInnerContainerSize(engine::Size size) {
    if (_scrollView) _scrollView->setInnerContainerSize(size);
}

engine::Size UIScrollView::getInnerContainerSize() const {
    return _scrollView ? _scrollView->innerContainerSize() : engine::Size{};
}

void UIScrollView::setScrollBarEnabled(bool on) {
    if (_scrollView) _scrollView->setScrollBarEnabled(on);
}

bool UIScrollView::isScrollBarEnabled() const {
    return _scrollView && _scrollView->isScrollBarEnabled();
}

// The direction is stored even without a scroll view, so a value set early is used by init()
// without arguments.
void UIScrollView::setDirection(Direction direction) {
    direction_ = direction;
    if (_scrollView) _scrollView->setDirection(direction);
    if (_autoLayout) doLayout();
}

UIScrollView::Direction UIScrollView::getDirection() const {
    return direction_;
}

void UIScrollView::setBounceEnabled(bool on) {
    if (_scrollView) _scrollView->setBounceEnabled(on);
}

bool UIScrollView::isBounceEnabled() const {
    return _scrollView && _scrollView->isBounceEnabled();
}

void UIScrollView::setInertiaScrollEnabled(bool on) {
    if (_scrollView) _scrollView->setInertiaScrollEnabled(on);
}

bool UIScrollView::isInertiaScrollEnabled() const {
    return _scrollView && _scrollView->isInertiaScrollEnabled();
}

void UIScrollView::setSwallowTouches(bool swallow) {
    if (_scrollView) _scrollView->setSwallowTouches(swallow);
}

bool UIScrollView::isSwallowTouches() {
    return _scrollView && _scrollView->isSwallowTouches();
}

engine::ui::Panel* UIScrollView::getInnerContainer() const {
    return _scrollView ? _scrollView->container() : nullptr;
}

}  // namespace cc
