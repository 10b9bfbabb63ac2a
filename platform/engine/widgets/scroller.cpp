/*
 * Slides an inner container behind a clipped view, driven by touches, jumps and timed scrolls, and
 * reports the movement to listeners. The container's position is the scroll state: on each axis it
 * normally lies between view size minus inner size (top, right) and 0 (bottom, left). A touch runs
 * through handlePress(), handleMove() and handleRelease(), which chooses between bounce-back,
 * inertia and rest; update() then advances the one active motion. Movement goes through
 * moveContainerTo(), which sends events and detects the ends. Listeners may start or stop
 * scrolling from inside an event, so steps and releases check their state again after sending one.
 */
#include "engine/widgets/scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/services/log.h"

namespace engine::ui {

namespace {

// Tolerance for positions, so that a scroll which stops a rounding error short of an end still
// counts as having arrived.
constexpr float kEpsilon = 1e-4f;
// Moves older than this before the release do not count towards its velocity.
constexpr double kVelocityWindow = 0.1;
// Slower releases start no inertia (points per second).
constexpr float kMinInertiaSpeed = 1;

bool nearZero(Vec2 v) {
    return std::fabs(v.x) < kEpsilon && std::fabs(v.y) < kEpsilon;
}

// One axis of a drag: past an end (with bounce) the move counts half, without bounce it is clamped.
float dragAxis(float from, float delta, float lo, float hi, bool bounce) {
    const float to = from + delta;
    if (!bounce) return std::clamp(to, lo, hi);
    if (to > hi) {
        // Only the part beyond the end is halved. With hi at 0, a move of 30 from -10 aims at 20
        // and lands at 10. Starting outside, the whole move is halved while it stays outside, in
        // either direction: 30 more from 10 lands at 25.
        const float edge = std::max(from, hi);
        return edge + (to - edge) * 0.5f;
    }
    if (to < lo) {
        const float edge = std::min(from, lo);
        return edge + (to - edge) * 0.5f;
    }
    return to;
}

}  // namespace

const char* scrollEventName(ScrollEvent event) {
    switch (event) {
        case ScrollEvent::ScrollToTop:
            return "ScrollToTop";
        case ScrollEvent::ScrollToBottom:
            return "ScrollToBottom";
        case ScrollEvent::ScrollToLeft:
            return "ScrollToLeft";
        case ScrollEvent::ScrollToRight:
            return "ScrollToRight";
        case ScrollEvent::Scrolling:
            return "Scrolling";
        case ScrollEvent::BounceTop:
            return "BounceTop";
        case ScrollEvent::BounceBottom:
            return "BounceBottom";
        case ScrollEvent::BounceLeft:
            return "BounceLeft";
        case ScrollEvent::BounceRight:
            return "BounceRight";
        case ScrollEvent::ContainerMoved:
            return "ContainerMoved";
        case ScrollEvent::DragBegan:
            return "DragBegan";
        case ScrollEvent::DragEnded:
            return "DragEnded";
        case ScrollEvent::AutoScrollEnded:
            return "AutoScrollEnded";
    }
    return "?";
}

ScrollSettings& Scroller::defaultSettings() {
    static ScrollSettings settings;
    return settings;
}

Scroller* Scroller::create() {
    return engine::create<Scroller>();
}

bool Scroller::init() {
    // The defaults are copied here, so changing them later affects only scrollers initialised
    // afterwards.
    settings_ = defaultSettings();
    if (!Panel::init()) return false;
    container_ = Panel::create();
    if (!container_) return false;
    container_->setName("innerContainer");
    addProtectedChild(container_, 1);
    setClippingEnabled(true);
    setClippingType(ClippingType::Scissor);
    setTouchEnabled(true);
    startUpdates();
    return true;
}

void Scroller::setDirection(ScrollDirection direction) {
    direction_ = direction;
    // Records which ends the container touches under the new direction without sending events, as
    // nothing has moved.
    checkEnds(false);
}

bool Scroller::scrollsVertically() const {
    return direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::Both;
}

bool Scroller::scrollsHorizontally() const {
    return direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::Both;
}

Vec2 Scroller::filterAxes(Vec2 v) const {
    return {scrollsHorizontally() ? v.x : 0, scrollsVertically() ? v.y : 0};
}

// --- Inner container ---

void Scroller::setInnerContainerSize(Size size) {
    // The request is kept apart from the applied size, which is never smaller than the view. A
    // request 300 high in a view 400 high gives 400; if the view shrinks to 200, the container
    // returns to 300.
    requestedInner_ = size;
    applyInnerSize(size, true);
}

void Scroller::applyInnerSize(Size requested, bool keepTop) {
    const Size view = contentSize();
    const Size old = container_->contentSize();
    const Size next{std::max(requested.width, view.width), std::max(requested.height, view.height)};
    container_->setContentSize(next);
    Vec2 p = container_->position();
    // The origin is at the bottom, so a taller container must move down for its top to stay in
    // place. With a view of 100, growing from 200 to 300 at y -100 gives y -200, which is again
    // the top.
    if (keepTop) p.y -= next.height - old.height;
    moveContainerTo(clampToBounds(p), false);
    // Needed even after the move: moveContainerTo() returns early when the position is unchanged,
    // yet the bounds may have changed with the size.
    checkEnds(false);
}

Size Scroller::innerContainerSize() const {
    // A pending layout can still change the container, so it runs before the size is read, even
    // from a const query.
    const_cast<Scroller*>(this)->layoutIfNeeded();
    return container_->contentSize();
}

void Scroller::setInnerContainerPosition(Vec2 position) {
    layoutIfNeeded();
    // The position is taken as given, without clamping. A running scroll is not stopped and sets
    // its own position at its next step.
    moveContainerTo(position);
}

Vec2 Scroller::innerContainerPosition() const {
    const_cast<Scroller*>(this)->layoutIfNeeded();
    return container_->position();
}

void Scroller::onSizeChanged() {
    Panel::onSizeChanged();
    // The size can change during the base init, before the container exists.
    if (container_) applyInnerSize(requestedInner_, true);
}

void Scroller::prepareForVisit() {
    Panel::prepareForVisit();
    layoutIfNeeded();
}

Vec2 Scroller::minPosition() const {
    const Size view = contentSize();
    const Size inner = container_->contentSize();
    // The lowest allowed position: a view of 100 over an inner size of 250 gives -150. It never
    // exceeds 0, which keeps the ranges passed to std::clamp valid.
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 Scroller::clampToBounds(Vec2 p) const {
    const Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

Vec2 Scroller::outOfBoundary(Vec2 addition) const {
    const Vec2 p = container_->position() + addition;
    const Vec2 inside = clampToBounds(p);
    // The result is the move that leads back inside, zero when nothing sticks out: at y 30 it is
    // -30. Axes that do not scroll are ignored.
    return filterAxes(inside - p);
}

void Scroller::moveContainerTo(Vec2 position, bool endEvents) {
    if (position == container_->position()) return;
    // A listener may release the last outside reference, so the scroller holds itself until the
    // end checks are done.
    Ptr<Scroller> hold(this);
    container_->setPosition(position);
    // A listener that moves the container from within ContainerMoved comes back in here. Beyond
    // the limit the container still moves, but the event is withheld, which ends the recursion;
    // the warning is logged once per scroller.
    if (movedDepth_ < kMaxMovedNesting) {
        ++movedDepth_;
        dispatchScrollEvent(ScrollEvent::ContainerMoved);
        --movedDepth_;
    } else if (!nestingLogged_) {
        nestingLogged_ = true;
        log::tagged("engine", log::Level::Warn, "scroller: container moved %d deep; no more events",
                    kMaxMovedNesting);
    }
    checkEnds(endEvents);
}

void Scroller::checkEnds(bool fire) {
    if (!container_) return;
    const Vec2 p = container_->position();
    const Vec2 lo = minPosition();
    const bool top = scrollsVertically() && p.y <= lo.y + kEpsilon;
    const bool bottom = scrollsVertically() && p.y >= -kEpsilon;
    const bool left = scrollsHorizontally() && p.x >= -kEpsilon;
    const bool right = scrollsHorizontally() && p.x <= lo.x + kEpsilon;
    // An end is reported on arrival, not while the container rests there. When the content is no
    // larger than the view, both ends of an axis hold at once.
    const bool arrivedTop = top && !atTop_, arrivedBottom = bottom && !atBottom_;
    const bool arrivedLeft = left && !atLeft_, arrivedRight = right && !atRight_;
    // The flags are stored before any event goes out, because a listener may move the container
    // and run this check again; storing them afterwards would overwrite its newer result.
    atTop_ = top;
    atBottom_ = bottom;
    atLeft_ = left;
    atRight_ = right;
    if (!fire) return;
    if (arrivedTop) dispatchScrollEvent(ScrollEvent::ScrollToTop);
    if (arrivedBottom) dispatchScrollEvent(ScrollEvent::ScrollToBottom);
    if (arrivedLeft) dispatchScrollEvent(ScrollEvent::ScrollToLeft);
    if (arrivedRight) dispatchScrollEvent(ScrollEvent::ScrollToRight);
}

// --- Events ---

int Scroller::addEventListener(EventCallback callback) {
    if (!callback) return 0;
    const int id = nextListener_++;
    // The callback is shared so that a snapshot keeps it alive even when it removes itself while
    // running.
    listeners_.emplace_back(id, std::make_shared<EventCallback>(std::move(callback)));
    return id;
}

void Scroller::removeEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     listeners_.end());
}

void Scroller::dispatchScrollEvent(ScrollEvent event) {
    Ptr<Scroller> hold(this);
    // Iterating over a copy lets listeners add and remove entries during the event. Ones added now
    // wait for the next event, and ones removed by an earlier callback are skipped.
    const auto snapshot = listeners_;
    for (const auto& [id, callback] : snapshot) {
        const bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                       [id = id](const auto& entry) { return entry.first == id; });
        if (still) (*callback)(this, event);
    }
    if (event == ScrollEvent::Scrolling) bar_.shownUntil = now_ + bar_.autoHideTime;
}

// --- Jumps and scrolls ---

Vec2 Scroller::percentPosition(Vec2 percent) const {
    const Vec2 lo = minPosition();
    const float px = std::clamp(percent.x, 0.f, 100.f) / 100.f;
    const float py = std::clamp(percent.y, 0.f, 100.f) / 100.f;
    // Percentages count from the top while y counts from the bottom, so y is reversed. With lo.y
    // at -200, 0 percent gives -200, 25 gives -150 and 100 gives 0.
    return {lo.x * px, lo.y * (1 - py)};
}

void Scroller::jumpTo(Vec2 destination) {
    layoutIfNeeded();
    // A jump ends the running scroll without AutoScrollEnded; stepAutoScroll() sees the cleared
    // flag if the jump came from a listener.
    autoScrolling_ = false;
    const Vec2 p = container_->position();
    const Vec2 d = clampToBounds(destination);
    moveContainerTo({scrollsHorizontally() ? d.x : p.x, scrollsVertically() ? d.y : p.y});
}

void Scroller::scrollTo(Vec2 destination, float seconds, bool attenuated) {
    layoutIfNeeded();
    // Without a duration the move happens at once and sends neither Scrolling nor AutoScrollEnded.
    if (seconds <= 0) {
        jumpTo(destination);
        return;
    }
    startAutoScrollTo(clampToBounds(destination), seconds, attenuated);
}

void Scroller::jumpToTop() {
    // Layout has to run before the target is computed, since it can change the inner size that
    // minPosition() reads; the call inside jumpTo() would come too late. The other jump and scroll
    // helpers keep this order for the same reason.
    layoutIfNeeded();
    jumpTo({container_->x(), minPosition().y});
}
void Scroller::jumpToBottom() {
    layoutIfNeeded();
    jumpTo({container_->x(), 0});
}
void Scroller::jumpToLeft() {
    layoutIfNeeded();
    jumpTo({0, container_->y()});
}
void Scroller::jumpToRight() {
    layoutIfNeeded();
    jumpTo({minPosition().x, container_->y()});
}
void Scroller::jumpToTopLeft() {
    layoutIfNeeded();
    jumpTo({0, minPosition().y});
}
void Scroller::jumpToTopRight() {
    layoutIfNeeded();
    // The lowest x shows the right end and the lowest y the top, so the minimum itself is the top
    // right corner.
    jumpTo(minPosition());
}
void Scroller::jumpToBottomLeft() {
    layoutIfNeeded();
    jumpTo({0, 0});
}
void Scroller::jumpToBottomRight() {
    layoutIfNeeded();
    jumpTo({minPosition().x, 0});
}
void Scroller::jumpToPercentVertical(float percent) {
    layoutIfNeeded();
    jumpTo({container_->x(), percentPosition({0, percent}).y});
}
void Scroller::jumpToPercentHorizontal(float percent) {
    layoutIfNeeded();
    jumpTo({percentPosition({percent, 0}).x, container_->y()});
}
void Scroller::jumpToPercentBothDirection(Vec2 percent) {
    layoutIfNeeded();
    jumpTo(percentPosition(percent));
}

void Scroller::scrollToTop(float s, bool attenuated) {
    layoutIfNeeded();
    // Passing the current x as part of the target leaves the horizontal position alone.
    scrollTo({container_->x(), minPosition().y}, s, attenuated);
}
void Scroller::scrollToBottom(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({container_->x(), 0}, s, attenuated);
}
void Scroller::scrollToLeft(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({0, container_->y()}, s, attenuated);
}
void Scroller::scrollToRight(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({minPosition().x, container_->y()}, s, attenuated);
}
void Scroller::scrollToTopLeft(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({0, minPosition().y}, s, attenuated);
}
void Scroller::scrollToTopRight(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo(minPosition(), s, attenuated);
}
void Scroller::scrollToBottomLeft(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({0, 0}, s, attenuated);
}
void Scroller::scrollToBottomRight(float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({minPosition().x, 0}, s, attenuated);
}
void Scroller::scrollToPercentVertical(float percent, float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({container_->x(), percentPosition({0, percent}).y}, s, attenuated);
}
void Scroller::scrollToPercentHorizontal(float percent, float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo({percentPosition({percent, 0}).x, container_->y()}, s, attenuated);
}
void Scroller::scrollToPercentBothDirection(Vec2 percent, float s, bool attenuated) {
    layoutIfNeeded();
    scrollTo(percentPosition(percent), s, attenuated);
}

float Scroller::scrolledPercentVertical() const {
    const_cast<Scroller*>(this)->layoutIfNeeded();
    const float lo = minPosition().y;
    // Content that fits the view has no range to measure, and dividing by it would fail.
    if (lo > -kEpsilon) return 0;
    // With lo at -200, y -50 gives 75 percent. During a bounce the result can leave 0 to 100: y
    // -220 gives -10.
    return (1 - container_->y() / lo) * 100;
}

float Scroller::scrolledPercentHorizontal() const {
    const_cast<Scroller*>(this)->layoutIfNeeded();
    const float lo = minPosition().x;
    if (lo > -kEpsilon) return 0;
    return container_->x() / lo * 100;
}

Vec2 Scroller::scrolledPercentBothDirection() const {
    return {scrolledPercentHorizontal(), scrolledPercentVertical()};
}

void Scroller::stopScroll() {
    autoScrolling_ = false;
    // The touch is dropped as well: a finger still down has no effect until a new press. The
    // container stays where it is, even outside the bounds, and no event is sent.
    tracking_ = false;
    dragging_ = false;
    samples_.clear();
}

// --- Motion ---

float Scroller::autoScrollCurve(float t, bool attenuated) const {
    if (!attenuated) return t;
    const float u = 1 - t;
    // Starts fast and slows down towards the end: at half the time, 0.875 of the way is done.
    return 1 - u * u * u;
}

void Scroller::startAutoScrollTo(Vec2 destination, double seconds, bool attenuated, Motion motion) {
    startAutoScroll(destination - container_->position(), seconds, attenuated, motion);
}

void Scroller::startAutoScroll(Vec2 delta, double seconds, bool attenuated, Motion motion) {
    delta = filterAxes(delta);
    // Counted up even when there is nothing to move, so that a step interrupted by a listener
    // notices that its motion was replaced.
    ++motionId_;
    if (nearZero(delta)) {
        autoScrolling_ = false;
        return;
    }
    autoScrolling_ = true;
    motion_ = motion;
    autoStart_ = container_->position();
    autoDelta_ = delta;
    autoDuration_ = std::max(0.0, seconds);
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

bool Scroller::startBounceBack() {
    const Vec2 correction = outOfBoundary();
    if (nearZero(correction)) return false;
    // Past the top the correction moves the container up (positive y), past the bottom down.
    if (correction.y > kEpsilon) dispatchScrollEvent(ScrollEvent::BounceTop);
    if (correction.y < -kEpsilon) dispatchScrollEvent(ScrollEvent::BounceBottom);
    if (correction.x < -kEpsilon) dispatchScrollEvent(ScrollEvent::BounceLeft);
    if (correction.x > kEpsilon) dispatchScrollEvent(ScrollEvent::BounceRight);
    // The correction is computed again because a bounce listener may have moved the container.
    startAutoScroll(outOfBoundary(), settings_.bounceDuration, true, Motion::Bounce);
    return true;
}

void Scroller::update(float dt) {
    Panel::update(dt);
    // This clock adds up frame times; drag velocity and the hiding of the bar are both measured by
    // it. It advances before the step, so events from the step see the new time.
    now_ += dt;
    if (autoScrolling_) stepAutoScroll(dt);
}

void Scroller::stepAutoScroll(double dt) {
    Ptr<Scroller> hold(this);
    const uint64_t id = motionId_;
    autoElapsed_ += dt;
    // The small allowance stops rounding in the summed frame times from costing an extra frame. A
    // duration of 0 also finishes here, before the division.
    const bool done = autoElapsed_ >= autoDuration_ - 1e-6;
    const float t = done ? 1.f : static_cast<float>(autoElapsed_ / autoDuration_);
    Vec2 p = autoStart_ + autoDelta_ * autoScrollCurve(t, autoAttenuated_);
    if (done) p = autoStart_ + autoDelta_;
    // Without bounce the container is held inside the bounds, except during a snap, which may be
    // allowed to rest outside them.
    if (!bounce_ && motion_ != Motion::Snap) p = clampToBounds(p);
    moveContainerTo(p);
    if (motionId_ != id || !autoScrolling_) return;  // a handler started or stopped a motion
    dispatchScrollEvent(ScrollEvent::Scrolling);
    if (motionId_ != id || !autoScrolling_ || !done) return;
    // Cleared before the event, so that the check after it can tell whether a listener started a
    // new scroll.
    autoScrolling_ = false;
    const Motion ended = motion_;
    dispatchScrollEvent(ScrollEvent::AutoScrollEnded);
    if (motionId_ != id || autoScrolling_) return;
    // A snap is the last link of the chain; reporting it as settled could start another one.
    if (ended == Motion::Snap) return;
    if (ended != Motion::Bounce && bounce_ && startBounceBack()) return;
    // Inertia and bounce-back lead to the settled hook, whereas a plain scroll that ends inside
    // the bounds does not.
    if (ended != Motion::Plain) onScrollSettled();
}

// --- Dragging ---

Vec2 Scroller::dragTarget(Vec2 from, Vec2 delta) const {
    const Vec2 lo = minPosition();
    return {scrollsHorizontally() ? dragAxis(from.x, delta.x, lo.x, 0, bounce_) : from.x,
            scrollsVertically() ? dragAxis(from.y, delta.y, lo.y, 0, bounce_) : from.y};
}

void Scroller::handlePress(Touch* touch) {
    if (tracking_) return;  // one finger at a time; a forwarded copy of the same press is ignored
    layoutIfNeeded();
    // A press catches a moving container where it is. If no drag follows, the release still brings
    // it back inside or lets it settle.
    autoScrolling_ = false;
    tracking_ = true;
    trackedId_ = touch->id();
    dragging_ = false;
    startLocation_ = touch->location();
    lastLocation_ = startLocation_;
    lastMoveTime_ = now_;
    samples_.clear();
}

void Scroller::handleMove(Touch* touch) {
    if (!tracking_ || touch->id() != trackedId_) return;
    const Vec2 location = touch->location();
    if (location == lastLocation_) return;  // the same move, forwarded twice
    if (!dragging_) {
        // Shorter movements leave the touch to the widget under the finger. The last location
        // still follows, so the drag starts without a leap: with a distance of 10, two moves of 6
        // in one direction scroll by 6, not 12.
        if ((location - startLocation_).length() < settings_.cancelDistance) {
            lastLocation_ = location;
            return;
        }
        dragging_ = true;
        dispatchScrollEvent(ScrollEvent::DragBegan);
        // A DragBegan listener may have called stopScroll(), which ends the tracking.
        if (!tracking_) return;
    }
    // Both points are converted before subtracting, so the container keeps up with the finger when
    // the scroller is scaled.
    const Vec2 delta = filterAxes(toLocal(location) - toLocal(lastLocation_));
    lastLocation_ = location;
    samples_.push_back({now_, now_ - lastMoveTime_, delta});
    lastMoveTime_ = now_;
    while (samples_.size() > 1 && samples_.front().time < now_ - kVelocityWindow)
        samples_.pop_front();
    layoutIfNeeded();
    moveContainerTo(dragTarget(container_->position(), delta));
    dispatchScrollEvent(ScrollEvent::Scrolling);
}

Vec2 Scroller::releaseVelocity() const {
    // A finger that rests longer than the window before lifting gives no velocity, however fast it
    // moved earlier.
    if (samples_.empty() || now_ - lastMoveTime_ > kVelocityWindow) return {};
    Vec2 distance;
    double time = 0;
    for (const Sample& s : samples_) {
        if (s.time < now_ - kVelocityWindow) continue;
        distance += s.delta;
        time += s.dt;
    }
    // Moves that arrive within one frame have no time between them, so the sum can be 0.
    if (time <= 0) return {};
    // An average over the window: 5 points in 0.02 s and 10 in 0.03 s give 300 points per second.
    return distance / static_cast<float>(time);
}

void Scroller::handleRelease(Touch* touch) {
    if (!tracking_ || touch->id() != trackedId_) return;
    Ptr<Scroller> hold(this);
    tracking_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    if (dragged) dispatchScrollEvent(ScrollEvent::DragEnded);
    if (tracking_ || autoScrolling_) return;  // a handler started something
    // Returning from outside the bounds takes precedence over inertia.
    if (bounce_ && startBounceBack()) return;
    if (dragged && inertia_) {
        const Vec2 v = releaseVelocity();
        if (v.length() >= kMinInertiaSpeed) {
            const Vec2 from = container_->position();
            // The glide covers velocity times inertia time, 150 points for 300 per second over 0.5
            // s, and dragTarget() then shortens whatever passes an end, just as for a finger.
            const Vec2 to = dragTarget(from, v * static_cast<float>(settings_.inertiaTime));
            startAutoScroll(to - from, inertiaDuration(to - from), true, Motion::Inertia);
            // No motion starts when there is nowhere to go, for example at an end without bounce;
            // the release then settles at once.
            if (autoScrolling_) return;
        }
    }
    samples_.clear();
    onScrollSettled();
}

bool Scroller::onTouchBegan(Touch* touch, Event* event) {
    // A touch that the widget refuses is not tracked for scrolling either.
    if (!Widget::onTouchBegan(touch, event)) return false;
    handlePress(touch);
    return true;
}

void Scroller::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    handleMove(touch);
}

void Scroller::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    handleRelease(touch);
}

void Scroller::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    // A cancelled touch finishes like a release, so bounce-back and inertia still apply.
    handleRelease(touch);
}

void Scroller::interceptTouch(TouchEventType phase, Touch* touch, Node* sender) {
    if (!isTouchEnabled() || !isEnabled()) {
        // A scroller that takes no touches itself leaves the forwarded touch to the base class.
        Widget::interceptTouch(phase, touch, sender);
        return;
    }
    Ptr<Scroller> hold(this);
    switch (phase) {
        case TouchEventType::Began:
            handlePress(touch);
            break;
        case TouchEventType::Moved:
            handleMove(touch);
            // Once the drag has begun, the touch is withdrawn from the widget that forwarded it,
            // so that scrolling does not also press it.
            if (dragging_ && sender != this)
                if (auto* w = dynamic_cast<Widget*>(sender)) w->cancelTouch(touch);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            handleRelease(touch);
            break;
    }
}

// --- Scroll bar ---

bool Scroller::isScrollBarShown() const {
    if (!bar_.enabled || direction_ == ScrollDirection::None) return false;
    if (!bar_.autoHide) return true;
    // With auto-hide the bar shows during a drag or a motion, and afterwards until the time that
    // the last Scrolling event set.
    return dragging_ || autoScrolling_ || now_ < bar_.shownUntil;
}

Rect Scroller::scrollBarRect(bool vertical) const {
    const Size view = contentSize();
    const Size inner = container_->contentSize();
    if (vertical) {
        const Vec2 c = bar_.verticalCorner;
        // The corner offset is taken off at both ends, and a view too small for that leaves no
        // room instead of a negative length.
        const float room = std::max(0.f, view.height - 2 * c.y);
        const float length =
            inner.height > 0 ? std::clamp(room * view.height / inner.height, 0.f, room) : room;
        const float pct = std::clamp(scrolledPercentVertical(), 0.f, 100.f) / 100.f;
        // The bar is as long as the visible share of the content, and 0 percent puts it at the
        // upper end. With a view of 100, an inner height of 400 and no corner offset, it is 25
        // long and starts at y 75 at the top and at y 0 at the bottom.
        return {view.width - c.x - bar_.width, c.y + (room - length) * (1 - pct), bar_.width, length};
    }
    const Vec2 c = bar_.horizontalCorner;
    const float room = std::max(0.f, view.width - 2 * c.x);
    const float length = inner.width > 0 ? std::clamp(room * view.width / inner.width, 0.f, room) : room;
    const float pct = std::clamp(scrolledPercentHorizontal(), 0.f, 100.f) / 100.f;
    return {c.x + (room - length) * pct, c.y, length, bar_.width};
}

void Scroller::drawOverlay(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (!isScrollBarShown()) return;
    for (bool vertical : {true, false}) {
        if (vertical ? !scrollsVertically() : !scrollsHorizontally()) continue;
        const Rect r = scrollBarRect(vertical);
        DrawCommand c = makeCommand("scroll-bar", world * Mat4::translation(r.origin.x, r.origin.y));
        c.color = Color4B(bar_.color, static_cast<uint8_t>(bar_.opacity * displayedOpacity() / 255));
        c.text = vertical ? "vertical" : "horizontal";
        c.quadCount = 1;
        recorder.add(std::move(c));
    }
}

// --- Cloning ---

Widget* Scroller::createCloneInstance() {
    return Scroller::create();
}

void Scroller::copySpecialProperties(Widget* model) {
    Panel::copySpecialProperties(model);
    auto* s = dynamic_cast<Scroller*>(model);
    if (!s) return;
    settings_ = s->settings_;
    direction_ = s->direction_;
    bounce_ = s->bounce_;
    inertia_ = s->inertia_;
    bar_ = s->bar_;
    // The copied time belongs to the model's clock and means nothing on the clone's own, so the
    // bar starts hidden under auto-hide.
    bar_.shownUntil = -1;
    requestedInner_ = s->requestedInner_;
    listeners_ = s->listeners_;
}

void Scroller::copyClonedWidgetChildren(Widget* model) {
    auto* s = dynamic_cast<Scroller*>(model);
    if (!s) return;
    // The items live in the inner container, so they are cloned from there into the clone's
    // container with their z order. Children that are not widgets are left out.
    for (Node* child : s->container_->userChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w) continue;
        if (Widget* c = w->clone()) container_->add(c, w->z());
    }
}

}  // namespace engine::ui
