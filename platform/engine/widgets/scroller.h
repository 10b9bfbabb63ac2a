// Scroller: a clipped view onto an inner container that the user drags and the code scrolls.
//
// Container position. The container's anchor is its bottom-left corner, placed in the scroller's
// space: y is 0 with the container's bottom on the view's bottom, negative when scrolled towards the
// top (the top of the content shows at y = view height - container height), positive when pulled
// past the bottom. x is 0 with the left edges together and negative when scrolled right. The
// container is never smaller than the view; resizing it keeps its top edge in place. Vertical
// percent 0 is the top and 100 the bottom; horizontal percent 0 is the left and 100 the right.
//
// Events. ContainerMoved fires on every change of the container position, also one made inside a
// handler of the same event (nested events are capped at 16 deep; deeper moves still happen).
// ScrollToTop/Bottom/Left/Right fire when the container arrives at that end; Scrolling on every
// drag move and auto-scroll step; DragBegan and DragEnded around a drag; BounceTop/Bottom/Left/Right
// when a bounce back from that end starts; AutoScrollEnded when an auto-scroll reaches its end.
//
// Dragging. Touches on the scroller, and the touches its widget descendants forward (or that other
// controls pass to interceptTouch), start a drag once they have moved the cancel distance (10
// points, a setting): the sender is then cancelled and the container follows the finger along the
// scroll direction. Without bounce it stays inside its bounds; with bounce the part of a move past
// an end counts half.
//
// Motion (inertia, bounce-back and scrolls over time) runs in the scroller's update. On release the
// container carries the release velocity for the inertia time (0.3 s) over the inertia duration
// (0.6 s); a container past an end bounces back in the bounce duration (0.3 s). These are settings.
// Attenuated scrolls follow autoScrollCurve: 1 - (1 - t)^3; plain ones are linear.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/widgets/panel.h"

namespace engine::ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

enum class ScrollEvent {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ContainerMoved,
    DragBegan,
    DragEnded,
    AutoScrollEnded,
};

const char* scrollEventName(ScrollEvent event);

struct ScrollSettings {
    float cancelDistance = 10;     // points a touch moves before the scroller drags
    double inertiaTime = 0.3;      // the release velocity is carried this long...
    double inertiaDuration = 0.6;  // ...over this time
    double bounceDuration = 0.3;
};

class Scroller : public Panel {
public:
    using EventCallback = std::function<void(Scroller* sender, ScrollEvent event)>;

    static constexpr int kMaxMovedNesting = 16;

    static Scroller* create();
    bool init() override;

    // What new scrollers start with.
    static ScrollSettings& defaultSettings();
    ScrollSettings& settings() { return settings_; }
    const ScrollSettings& settings() const { return settings_; }

    void setDirection(ScrollDirection direction);
    ScrollDirection direction() const { return direction_; }

    // --- Inner container ---
    Panel* container() const { return container_; }
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    // Sets the position as given (no bounds applied).
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // --- Jumps (at once, inside the bounds) ---
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);

    // --- Scrolls over time (seconds <= 0 jumps) ---
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToTopLeft(float seconds, bool attenuated);
    void scrollToTopRight(float seconds, bool attenuated);
    void scrollToBottomLeft(float seconds, bool attenuated);
    void scrollToBottomRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);

    // Percents of the current position (not clamped: past an end they leave 0..100); 0 when the
    // container does not exceed the view along that axis.
    float scrolledPercentVertical() const;
    float scrolledPercentHorizontal() const;
    Vec2 scrolledPercentBothDirection() const;

    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }
    // Ends any auto-scroll where it stands (no event).
    void stopAutoScroll() { autoScrolling_ = false; }
    // Stops auto-scrolls and forgets a touch in progress.
    void stopScroll();

    // --- Events ---
    int addEventListener(EventCallback callback);
    void removeEventListener(int id);
    void clearEventListeners() { listeners_.clear(); }

    // --- Scroll bar ---
    void setScrollBarEnabled(bool on) { bar_.enabled = on; }
    bool isScrollBarEnabled() const { return bar_.enabled; }
    void setScrollBarPositionFromCorner(Vec2 p) { bar_.verticalCorner = bar_.horizontalCorner = p; }
    void setScrollBarPositionFromCornerForVertical(Vec2 p) { bar_.verticalCorner = p; }
    void setScrollBarPositionFromCornerForHorizontal(Vec2 p) { bar_.horizontalCorner = p; }
    Vec2 scrollBarPositionFromCornerForVertical() const { return bar_.verticalCorner; }
    Vec2 scrollBarPositionFromCornerForHorizontal() const { return bar_.horizontalCorner; }
    void setScrollBarWidth(float width) { bar_.width = width > 0 ? width : 0; }
    float scrollBarWidth() const { return bar_.width; }
    void setScrollBarColor(Color3B color) { bar_.color = color; }
    Color3B scrollBarColor() const { return bar_.color; }
    void setScrollBarOpacity(uint8_t opacity) { bar_.opacity = opacity; }
    uint8_t scrollBarOpacity() const { return bar_.opacity; }
    void setScrollBarAutoHideEnabled(bool on) { bar_.autoHide = on; }
    bool isScrollBarAutoHideEnabled() const { return bar_.autoHide; }
    void setScrollBarAutoHideTime(float seconds) { bar_.autoHideTime = seconds; }
    float scrollBarAutoHideTime() const { return bar_.autoHideTime; }
    // Whether a bar is drawn now, and where (in the scroller's space).
    bool isScrollBarShown() const;
    Rect scrollBarRect(bool vertical) const;

    // --- Touch ---
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouch(TouchEventType phase, Touch* touch, Node* sender) override;

    void update(float dt) override;

protected:
    enum class Motion { Plain, Inertia, Bounce, Snap };

    // The drag steps; subclasses may extend them.
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch);
    virtual void handleRelease(Touch* touch);
    // The correction that brings (position + addition) back inside the bounds (zero inside).
    virtual Vec2 outOfBoundary(Vec2 addition = {}) const;
    virtual float autoScrollCurve(float t, bool attenuated) const;
    // How long the inertia after a release takes to cover `delta` (the inertia duration setting).
    virtual double inertiaDuration(Vec2 delta) const { return settings_.inertiaDuration; }
    // Runs when the container has come to rest after a release: a release that started no motion,
    // or the end of its inertia or bounce-back. Lists snap to items here.
    virtual void onScrollSettled() {}
    // Brings derived layout up to date before positions are read or set (lists lay out here).
    virtual void layoutIfNeeded() {}

    // Motion from the current position by delta over the time.
    void startAutoScroll(Vec2 delta, double seconds, bool attenuated, Motion motion = Motion::Plain);
    void startAutoScrollTo(Vec2 destination, double seconds, bool attenuated, Motion motion = Motion::Plain);
    bool startBounceBack();
    // Moves the container and fires ContainerMoved (and arrivals at ends).
    void moveContainerTo(Vec2 position, bool endEvents = true);
    void dispatchScrollEvent(ScrollEvent event);
    // The position clamped into the bounds.
    Vec2 clampToBounds(Vec2 position) const;
    Vec2 minPosition() const;
    // Jumps or scrolls to a destination inside the bounds (along the scroll direction only).
    void jumpTo(Vec2 destination);
    void scrollTo(Vec2 destination, float seconds, bool attenuated);
    bool scrollsVertically() const;
    bool scrollsHorizontally() const;

    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void onSizeChanged() override;
    void prepareForVisit() override;
    void drawOverlay(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    struct Sample {
        double time;
        double dt;
        Vec2 delta;
    };
    struct ScrollBar {
        bool enabled = true;
        Vec2 verticalCorner{2, 2};
        Vec2 horizontalCorner{2, 2};
        float width = 4;
        Color3B color{128, 128, 128};
        uint8_t opacity = 100;
        bool autoHide = true;
        float autoHideTime = 0.2f;
        double shownUntil = -1;  // scroller time until which an auto-hiding bar stays
    };

    void applyInnerSize(Size requested, bool keepTop);
    Vec2 filterAxes(Vec2 v) const;
    Vec2 dragTarget(Vec2 from, Vec2 delta) const;
    Vec2 releaseVelocity() const;
    void stepAutoScroll(double dt);
    void checkEnds(bool fire);
    Vec2 percentPosition(Vec2 percent) const;

    ScrollSettings settings_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    Panel* container_ = nullptr;  // a protected child
    Size requestedInner_;
    bool bounce_ = false;
    bool inertia_ = true;

    // Touch tracking.
    bool tracking_ = false;
    int trackedId_ = -1;
    bool dragging_ = false;
    Vec2 startLocation_;
    Vec2 lastLocation_;
    double lastMoveTime_ = 0;
    std::deque<Sample> samples_;

    // Motion.
    double now_ = 0;
    bool autoScrolling_ = false;
    uint64_t motionId_ = 0;
    Motion motion_ = Motion::Plain;
    Vec2 autoStart_;
    Vec2 autoDelta_;
    double autoDuration_ = 0;
    double autoElapsed_ = 0;
    bool autoAttenuated_ = true;

    // Ends the container is at (for arrival events).
    bool atTop_ = false, atBottom_ = false, atLeft_ = false, atRight_ = false;

    std::vector<std::pair<int, std::shared_ptr<EventCallback>>> listeners_;
    int nextListener_ = 1;
    int movedDepth_ = 0;
    bool nestingLogged_ = false;
    ScrollBar bar_;
};

}  // namespace engine::ui
