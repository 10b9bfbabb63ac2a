// CXPageView: the pager of the paged main menu. It lays its pages out in a row inside a container
// and shows one of them by moving the container, with a 0.3 s eased slide or at once; it draws
// margin lines and filler pictures (elements of the form "map_swipe") at the page boundaries, tells
// listeners which page was entered and which was left, and owns the navigation bar.
//
//   CXPageView* pager = CXPageView::create();
//   form->addChild(pager);
//   pager->initNavigationBar(new TopUINavigationBar(barNode));   // a tab touch slides to its page
//   pager->addPage(page);                                        // indexes 0, 1, ... in order
//   pager->_pageEnteredDelegate += [](int page) { ... };         // when a change begins
//   pager->_pageLeftDelegate += [](int page) { ... };            // when the slide ends
//   pager->showPage(MAIN_SCENE_UI_MAP, true);
//
// A swipe gesture exists but stays off while MainUIConfig::SLIDE_OPEN is false (always, in this
// game): the touch layer then declines every touch and pages change only through the bar and code.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/base/Delegate.h"
#include "player/rundata/MainSceneUIType.h"

namespace cc {
class UIBase;
}
namespace engine {
class Layer;
class Touch;
class Event;
class Action;
}  // namespace engine

class CXPage;
class TopUINavigationBar;

class CXPageView : public cc::CreateT<CXPageView, engine::Node> {
public:
    static constexpr const char* kSwipeForm = "map_swipe";
    static constexpr int kTouchLayerZOrder = 2147483647;
    static constexpr int kFillerZOrder = -1;
    static constexpr int kRightLineZOrder = 150;
    // How far a drag may go past the outer pages, in points.
    static constexpr float kDragOvershoot = 400;
    // A touch moves this far before it is a drag.
    static constexpr float kDragStartDistance = 5;

    enum TouchState : int { TOUCH_IDLE = 0, TOUCH_DRAG = 1, TOUCH_IGNORED = 2, TOUCH_SETTLING = 3 };

    struct MarginLine {
        cc::UIBase* line = nullptr;
        engine::Node* leftMark = nullptr;   // "or4": shown on lines at or left of the current page
        engine::Node* rightMark = nullptr;  // "or5": shown on lines right of it
    };

    ~CXPageView() override;
    bool init() override;

    // Appends a page; null pages and pages that already have a parent are ignored.
    void addPage(CXPage* page);
    // Makes the page current, with the slide or at once.
    void showPage(MainSceneUIType page, bool immediate);
    // Takes the bar (deleting a previous one); a tab touch then slides to its page.
    void initNavigationBar(TopUINavigationBar* bar);
    // The page a drag of dx points at.
    int calculateCurrentUI(float dx) const;
    void setAllPageTouchEnable(bool enable);
    void refershFillPos();
    // Forgets the navigation bar without deleting it.
    void leaveMainMap();
    void onTouchBegin() {}
    void onTouchEnd() {}
    void onGameStop() {}
    void onGameRestart();

    TopUINavigationBar* getNavigationBar() const { return navigationBar_; }
    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    int getTouchState() const { return touchState_; }
    float getRightBound() const { return rightBound_; }
    float getLeftBound() const { return leftBound_; }
    engine::Node* getContainer() const { return container_; }
    CXPage* getPage(int index) const;
    // The container position that shows the page; (0, 0) for one never stored.
    engine::Vec2 getPagePosition(int index) const;
    const std::vector<MarginLine>& getMarginLines() const { return marginLines_; }
    cc::UIBase* getLeftFiller() const { return leftFiller_; }
    cc::UIBase* getRightFiller() const { return rightFiller_; }

    // Called with the index of the page left, when the slide away from it ends.
    cc::Delegate<void, int> _pageLeftDelegate;
    // Called with the index of the new page, when a change begins.
    cc::Delegate<void, int> _pageEnteredDelegate;

private:
    static bool validPage(int page) { return page >= 0 && page <= MAIN_SCENE_UI_CHALLENGE; }
    static MarginLine makeMarginLine();
    void refershOffsetRange();
    void addLine(engine::Vec2 position, CXPage* page);
    std::pair<engine::Vec2, engine::Vec2> calculatePageFillPosition() const;
    engine::Action* createMovePageAction(int previous);
    float pagesWidth(int count) const;
    void endDrag(float dx);
    void resetTouchStart();

    bool onSwipeBegan(engine::Touch* touch, engine::Event* event);
    void onSwipeMoved(engine::Touch* touch, engine::Event* event);
    void onSwipeEnded(engine::Touch* touch, engine::Event* event);

    engine::Layer* touchLayer_ = nullptr;
    engine::Node* container_ = nullptr;
    cc::UIBase* leftFiller_ = nullptr;
    cc::UIBase* rightFiller_ = nullptr;
    std::vector<MarginLine> marginLines_;
    int touchState_ = TOUCH_IDLE;
    TopUINavigationBar* navigationBar_ = nullptr;
    int64_t touchStartTime_ = 0;
    int currentPage_ = 0;
    int pageCount_ = 0;
    float dragStartX_ = 0;
    float dragX_ = 0;
    float rightBound_ = 0;
    float leftBound_ = 0;
    std::map<int, CXPage*> pages_;
    std::map<int, engine::Vec2> pagePositions_;
    engine::Vec2 touchStart_;
};
