/*
 * Lays pages out in a row inside one container and shows a page by moving that container to the
 * negative of the page's offset. addPage grows the row and recomputes drag limits, lines and
 * fillers; showPage changes the current page, whether the request comes from the bar, from code or
 * from a finished swipe. The swipe handlers share touchState_, which goes from idle to drag or
 * ignored, then from drag to settling until the slide's last step sets it back to idle. init has
 * to run before any page is added, because it creates the container and the first margin line.
 */
#include "forms/menu/CXPageView.h"

#include <cmath>

#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "engine/services/clock.h"
#include "engine/view/scene.h"
#include "forms/menu/CXPage.h"
#include "forms/menu/MainUIConfig.h"
#include "forms/menu/MenuScreen.h"
#include "forms/menu/TopUINavigationBar.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

CXPageView::~CXPageView() {
    delete navigationBar_;
}

// When the line can't be created both marks stay null too, so users of a MarginLine test each
// pointer before touching it.
CXPageView::MarginLine CXPageView::makeMarginLine() {
    MarginLine margin;
    margin.line = cc::UIManager::getInstance()->createUIControlByName<cc::UIBase>(kSwipeForm, "or3", true);
    if (margin.line) {
        margin.leftMark = margin.line->findChildByName(kSwipeForm, "or4");
        margin.rightMark = margin.line->findChildByName(kSwipeForm, "or5");
    }
    return margin;
}

bool CXPageView::init() {
    if (!engine::Node::init()) return false;
    container_ = engine::Node::create();
    add(container_);

    cc::UIManager* ui = cc::UIManager::getInstance();
    leftFiller_ = ui->createUIControlByName<cc::UIBase>(kSwipeForm, "or2", true);
    rightFiller_ = ui->createUIControlByName<cc::UIBase>(kSwipeForm, "or2", true);
    if (leftFiller_) container_->add(leftFiller_, kFillerZOrder);
    if (rightFiller_) container_->add(rightFiller_, kFillerZOrder);

    // The only line so far: the one at the right edge of the last page.
    MarginLine rightEnd = makeMarginLine();
    if (rightEnd.line) container_->add(rightEnd.line, kRightLineZOrder);
    // Pushed even when its line is null: addLine takes marginLines_.back(), which needs at least
    // one entry. The line gets its position with the first page.
    marginLines_.push_back(rightEnd);

    touchLayer_ = engine::Layer::create();
    touchLayer_->setContentSize(menu::visibleSize());
    // The highest possible z-order puts the touch layer above pages, lines and fillers, whose
    // orders are far lower.
    add(touchLayer_, kTouchLayerZOrder);
    engine::Events* events = engine::Events::current();
    if (events) {
        engine::TouchListener* listener = engine::TouchListener::create();
        listener->onBegan = [this](engine::Touch* t, engine::Event* e) { return onSwipeBegan(t, e); };
        listener->onMoved = [this](engine::Touch* t, engine::Event* e) { onSwipeMoved(t, e); };
        listener->onEnded = [this](engine::Touch* t, engine::Event* e) { onSwipeEnded(t, e); };
        listener->onCancelled = [this](engine::Touch* t, engine::Event* e) { onSwipeEnded(t, e); };
        events->add(listener, touchLayer_);
        events->add(
            engine::NamedListener::create("OnGameStop", [this](engine::NamedEvent*) { onGameStop(); }), this);
        events->add(
            engine::NamedListener::create("OnGameRestart", [this](engine::NamedEvent*) { onGameRestart(); }),
            this);
    }
    return true;
}

float CXPageView::pagesWidth(int count) const {
    float width = 0;
    for (int i = 0; i < count; ++i) {
        if (const CXPage* page = getPage(i)) width += page->sizeOfPage().width;
    }
    return width;
}

// Example for phones with a 1080-point screen: pages are 1280 wide, so pages 0, 1 and 2 sit at x =
// 0, 1280 and 2560, and the container positions that show them are 0, -1280 and -2560.
void CXPageView::addPage(CXPage* page) {
    if (!page || page->parent()) return;
    const int n = pageCount_;
    pages_[n] = page;
    container_->add(page, n + 1);
    const engine::Vec2 position{pagesWidth(n), 0};
    pagePositions_[n] = engine::Vec2{0, 0} - position;
    page->setPosition(position);
    // The count has to grow before the calls below, since both the drag range and the z-order of
    // the new line are computed from it.
    pageCount_ = n + 1;
    refershOffsetRange();
    addLine(position, page);
    refershFillPos();
}

// The right bound is half of what the first page exceeds the screen by, and the left bound mirrors
// it past the last page's offset. Three 1280-point pages on a 1080-point screen give 100 and -100
// - 2560 = -2660. On tablets the right bound is 0.
void CXPageView::refershOffsetRange() {
    const CXPage* first = getPage(0);
    const float visibleWidth = menu::visibleSize().width;
    rightBound_ = first ? (first->sizeOfPage().width - visibleWidth) / 2 : 0;
    leftBound_ = -rightBound_ - pagesWidth(pageCount_ - 1);
}

// Keeps one line more than there are pages: line i stands at the left edge of page i, and the last
// entry at the right edge of the last page. The right-end line is therefore taken off, the new
// line pushed, and the right-end line put back behind it and moved to the new end.
void CXPageView::addLine(engine::Vec2 position, CXPage* page) {
    MarginLine rightEnd = marginLines_.back();
    marginLines_.pop_back();
    MarginLine line = makeMarginLine();
    marginLines_.push_back(line);
    marginLines_.push_back(rightEnd);

    // A phone page's picture begins half a margin left of the page's origin, so both lines shift
    // left by that half: a 1280-point page at x = 1280 gets them at 1180 and 2460.
    const float margin = MainUIConfig::IsPad() ? 0 : MainUIConfig::PAGE_MARGINS.width;
    const engine::Size size = page->sizeOfPage();
    if (line.line) {
        line.line->setPosition(position.x - margin / 2, position.y + size.height / 2);
        container_->add(line.line, MainUIConfig::LINE_ORDER + pageCount_ + 1);
    }
    if (rightEnd.line)
        rightEnd.line->setPosition(position.x + size.width - margin / 2, position.y + size.height / 2);
}

std::pair<engine::Vec2, engine::Vec2> CXPageView::calculatePageFillPosition() const {
    if (pageCount_ == 0) return {{0, 0}, {0, 0}};
    const engine::Size visible = menu::visibleSize();
    return {{-visible.width / 2, visible.height / 2},
            {visible.width / 2 + pagesWidth(pageCount_), visible.height / 2}};
}

void CXPageView::refershFillPos() {
    const auto [left, right] = calculatePageFillPosition();
    if (leftFiller_) leftFiller_->setPosition(left);
    if (rightFiller_) rightFiller_->setPosition(right);
}

void CXPageView::showPage(MainSceneUIType page, bool immediate) {
    const int previous = currentPage_;
    currentPage_ = page;
    // Showing the current page again leaves no page, and -1 fails validPage, so the slide's end
    // then reports nothing. The entered notification is still sent.
    const int left = page == previous ? -1 : previous;

    if (navigationBar_) navigationBar_->changeUITo(page, immediate);
    if (validPage(page)) _pageEnteredDelegate(page);

    if (!immediate) {
        // The slide reads currentPage_ for its target, which is why that field is set first. The
        // left notification belongs to the slide's last step; the immediate branch sends none.
        container_->run(createMovePageAction(left));
    } else {
        container_->setPosition(getPagePosition(page));
    }

    // Replaces the z-orders given by addPage, so that the current page is drawn above its
    // neighbours and the margin lines stay above both.
    for (const auto& [index, entry] : pages_)
        entry->setZ(index == currentPage_ ? MainUIConfig::CURRENT_MAP : MainUIConfig::OTHER_MAP);
    for (size_t i = 0; i < marginLines_.size(); ++i) {
        const bool atOrLeft = static_cast<int>(i) <= currentPage_;
        if (marginLines_[i].leftMark) marginLines_[i].leftMark->setVisible(atOrLeft);
        if (marginLines_[i].rightMark) marginLines_[i].rightMark->setVisible(!atOrLeft);
    }
}

engine::Action* CXPageView::createMovePageAction(int previous) {
    namespace act = engine::act;
    return act::sequence({act::ease(act::Ease::SineInOut,
                                    act::moveTo(MainUIConfig::ANIMATIONTIME, getPagePosition(currentPage_))),
                          act::call([this, previous] {
                              if (validPage(previous)) _pageLeftDelegate(previous);
                              touchState_ = TOUCH_IDLE;
                              resetTouchStart();
                              setAllPageTouchEnable(true);
                          })});
}

void CXPageView::initNavigationBar(TopUINavigationBar* bar) {
    // Passing the same bar again must not delete it, as it is about to be kept and given its
    // callback.
    if (navigationBar_ != bar) delete navigationBar_;
    navigationBar_ = bar;
    if (bar) bar->setTabCallback([this](MainSceneUIType tab, bool immediate) { showPage(tab, immediate); });
}

// Reads touchStartTime_, so it must run before resetTouchStart clears it; with a zero start the
// elapsed time would no longer be that of the gesture. On page 1 of three, a dx of -60 after 200
// ms passes the limit of 50 and gives page 2, while after 500 ms the limit is 400 and page 1
// stays. The first and last page bound the result.
int CXPageView::calculateCurrentUI(float dx) const {
    const int64_t elapsed = engine::clock().steadyMillis() - touchStartTime_;
    const float limit =
        elapsed < MainUIConfig::TIME_LIMIT ? MainUIConfig::MOVE_LIMIT_MIN : MainUIConfig::MOVE_LIMIT_MAX;
    if (dx > limit) return std::max(currentPage_ - 1, 0);
    if (dx < -limit) return std::min(currentPage_ + 1, pageCount_ - 1);
    return currentPage_;
}

void CXPageView::setAllPageTouchEnable(bool enable) {
    for (const auto& [index, page] : pages_) {
        if (cc::UIBase* form = page->getPageForm()) form->setTouchEnable(enable);
    }
}

// After this the destructor has no bar to delete, so whoever calls it has to see to the bar's
// lifetime.
void CXPageView::leaveMainMap() {
    navigationBar_ = nullptr;
}

CXPage* CXPageView::getPage(int index) const {
    auto it = pages_.find(index);
    return it == pages_.end() ? nullptr : it->second;
}

engine::Vec2 CXPageView::getPagePosition(int index) const {
    auto it = pagePositions_.find(index);
    return it == pagePositions_.end() ? engine::Vec2{0, 0} : it->second;
}

void CXPageView::resetTouchStart() {
    touchStartTime_ = 0;
    dragStartX_ = 0;
}

// Also runs when the drag was too short to change the page: showPage then slides the container
// back to the current one. The settling state lasts until the slide's last step.
void CXPageView::endDrag(float dx) {
    showPage(static_cast<MainSceneUIType>(calculateCurrentUI(dx)), false);
    touchState_ = TOUCH_SETTLING;
}

// ---- The swipe gesture (off while SLIDE_OPEN is false) ----

bool CXPageView::onSwipeBegan(engine::Touch* touch, engine::Event*) {
    if (!MainUIConfig::SLIDE_OPEN) return false;
    if (touchState_ == TOUCH_DRAG || touchState_ == TOUCH_IGNORED) return false;
    // A touch during the slide catches the container where it is: the new drag starts from that x,
    // and the slide is stopped so that the two don't both move it. It is a drag at once, without
    // the starting distance.
    if (touchState_ == TOUCH_SETTLING) {
        dragStartX_ = container_->x();
        container_->stopActions();
        touchStartTime_ = engine::clock().steadyMillis();
        touchStart_ = touch->location();
        touchState_ = TOUCH_DRAG;
        return true;
    }
    if (touchStartTime_ != 0 && dragStartX_ != 0) return false;
    touchStartTime_ = engine::clock().steadyMillis();
    dragStartX_ = container_->x();
    touchStart_ = touch->location();
    return true;
}

void CXPageView::onSwipeMoved(engine::Touch* touch, engine::Event* event) {
    const engine::Vec2 moved = touch->location() - touchStart_;
    if (touchState_ == TOUCH_IDLE) {
        if (std::fabs(moved.x) < kDragStartDistance && std::fabs(moved.y) < kDragStartDistance) {
            event->stopPropagation();
            return;
        }
        // The larger axis decides, and a tie counts as vertical. An ignored touch returns below
        // before stopPropagation, so its moves go on to other listeners.
        touchState_ = std::fabs(moved.x) > std::fabs(moved.y) ? TOUCH_DRAG : TOUCH_IGNORED;
    }
    if (touchState_ != TOUCH_DRAG) return;
    event->stopPropagation();
    dragX_ = dragStartX_ + moved.x;
    // Past the overshoot the container simply stays at its last position. With bounds of 100 and
    // -2660 it follows the finger between -3060 and 500.
    if (dragX_ <= rightBound_ + kDragOvershoot && dragX_ >= leftBound_ - kDragOvershoot) {
        container_->setX(dragX_);
        // The movement is given to the bar as a share of the drag range per page: with three pages
        // and bounds 100 and -2660 that is 2760 / 3 = 920 points, so a 460-point drag gives 0.5.
        if (navigationBar_ && pageCount_ > 0)
            navigationBar_->scrollMovablePanelWithPercent(moved.x /
                                                          (std::fabs(rightBound_ - leftBound_) / pageCount_));
    }
}

void CXPageView::onSwipeEnded(engine::Touch* touch, engine::Event*) {
    if (touchState_ == TOUCH_DRAG) {
        endDrag(touch->location().x - touchStart_.x);
    } else if (touchState_ == TOUCH_IGNORED || touchState_ == TOUCH_SETTLING) {
        touchState_ = TOUCH_IDLE;
    }
    resetTouchStart();
}

void CXPageView::onGameRestart() {
    // The slide under way finishes by itself and resets the touch fields in its last step.
    if (touchState_ == TOUCH_SETTLING) return;
    if (touchState_ == TOUCH_IGNORED) {
        touchState_ = TOUCH_IDLE;
    } else if (touchState_ == TOUCH_DRAG) {
        // There is no touch to ask here, so the distance comes from how far the container has
        // moved. As in onSwipeEnded, this precedes the reset because it needs the start values.
        endDrag(container_->x() - dragStartX_);
    }
    resetTouchStart();
}
