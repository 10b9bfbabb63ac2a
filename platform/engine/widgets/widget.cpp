/*
 * Handles touch, size, drawing and cloning for UI nodes. The listener made in init calls the
 * onTouch handlers, but it joins the event system only once touch is enabled and the widget is on
 * the stage. Each handler sends its phase to the widget ancestors before firing callbacks, so an
 * ancestor can answer with cancelTouch and silence the rest of the touch. Size changes by default
 * just mark the renderers dirty, and the next visit adapts them before drawing. Cloning creates an
 * instance, copies its properties and then clones the child widgets.
 */
#include "engine/widgets/widget.h"

#include <algorithm>

#include "engine/services/log.h"

namespace engine::ui {

Widget* Widget::create() {
    return engine::create<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    listener_ = TouchListener::create();
    if (!listener_) return false;
    listener_->setSwallow(swallow_);
    listener_->onBegan = [this](Touch* t, Event* e) {
        // Callbacks run inside the handler and may release the widget; the extra reference keeps
        // it alive until the handler returns. The other three handlers do the same.
        Ptr<Widget> hold(this);
        return onTouchBegan(t, e);
    };
    listener_->onMoved = [this](Touch* t, Event* e) {
        Ptr<Widget> hold(this);
        onTouchMoved(t, e);
    };
    listener_->onEnded = [this](Touch* t, Event* e) {
        Ptr<Widget> hold(this);
        onTouchEnded(t, e);
    };
    listener_->onCancelled = [this](Touch* t, Event* e) {
        Ptr<Widget> hold(this);
        onTouchCancelled(t, e);
    };
    setAnchor({0.5f, 0.5f});
    initRenderer();
    return true;
}

Widget::~Widget() {
    // The listener's handlers capture a bare this, so a listener that is still registered has to
    // leave the event system before the widget goes.
    if (listener_ && listener_->isRegistered())
        if (Events* events = Events::current()) events->remove(listener_);
}

// --- Touch ---

void Widget::registerListener() {
    // The registered check lets both setTouchEnabled and onStageEnter call this without adding the
    // listener twice.
    if (!listener_ || listener_->isRegistered() || !touchEnabled_) return;
    if (Events* events = Events::current()) events->add(listener_, this);
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on) {
        // Registered now when running; otherwise at the next stage entry (cleanup drops node listeners).
        if (isRunning()) registerListener();
    } else if (listener_ && listener_->isRegistered()) {
        if (Events* events = Events::current()) events->remove(listener_);
    }
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallow(on);
}

void Widget::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    onEnabledChanged();
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    onHighlightChanged();
}

bool Widget::hitTest(Vec2 world) const {
    // Testing in local space makes the rectangle follow the widget's own transform and those of
    // its ancestors.
    const Vec2 p = toLocal(world);
    const Size s = contentSize();
    return Rect(0, 0, s.width, s.height).contains(p);
}

// The walk starts at the parent, so the widget's own clipping plays no part. Plain nodes and
// widgets that do not clip are passed over.
bool Widget::isClippingParentContainsPoint(Vec2 world) const {
    for (const Node* n = parent(); n; n = n->parent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->clipsChildren() && !w->hitTest(world)) return false;
    }
    return true;
}

bool Widget::isHit(Vec2 world) const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return enabled_ && hitTest(world) && isClippingParentContainsPoint(world);
}

void Widget::addTouchEventListener(TouchCallback callback) {
    if (callback) touchCallbacks_.push_back(std::move(callback));
}

void Widget::addClickEventListener(ClickCallback callback) {
    if (callback) clickCallbacks_.push_back(std::move(callback));
}

void Widget::clearTouchEventListeners() {
    touchCallbacks_.clear();
    clickCallbacks_.clear();
}

void Widget::fireTouchEvent(TouchEventType type) {
    // A copy: a callback may add or clear callbacks.
    auto callbacks = touchCallbacks_;
    for (auto& cb : callbacks)
        cb(this, type);
}

// Like fireTouchEvent, this runs over a copy: clearing the listeners from a callback takes effect
// from the next click, not in the middle of this one.
void Widget::fireClick() {
    auto callbacks = clickCallbacks_;
    for (auto& cb : callbacks)
        cb(this);
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    touchBegan_ = touch->location();
    // Returning false here declines the touch before any state other than the began position has
    // changed.
    if (!isHit(touchBegan_)) return false;
    // The id and the flag are set before the phase goes up, because an ancestor may call
    // cancelTouch while handling Began, and cancelTouch ignores a widget without an active touch.
    activeTouch_ = touch->id();
    cancelled_ = false;
    setHighlighted(true);
    propagateTouch(TouchEventType::Began, touch);
    if (!cancelled_) fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    touchMoved_ = touch->location();
    // The highlight is worked out afresh on each move, so sliding off and back on restores it.
    // Once cancelled it stays off for the rest of the touch.
    if (!cancelled_) setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    propagateTouch(TouchEventType::Moved, touch);
    if (!cancelled_) fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    touchEnded_ = touch->location();
    propagateTouch(TouchEventType::Ended, touch);
    // Cleared only after the phase has gone up, so an ancestor can still cancel during Ended and
    // so prevent the click.
    activeTouch_ = -1;
    // cancelTouch has already removed the highlight and fired Canceled, so only the flag is reset
    // for the next touch.
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    // Read before the highlight is switched off, since it decides between a click and Canceled.
    // The end position itself is not tested: a touch whose last move left the widget ends as
    // Canceled.
    const bool released = highlighted_;
    setHighlighted(false);
    if (released) {
        fireTouchEvent(TouchEventType::Ended);
        fireClick();
    } else {
        fireTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    touchEnded_ = touch->location();
    propagateTouch(TouchEventType::Canceled, touch);
    activeTouch_ = -1;
    // A touch that was already taken over has had its Canceled event; returning here avoids a
    // second one.
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::cancelTouch(Touch* touch) {
    // A negative id means that no touch is active. A null touch cancels whichever touch is active,
    // while a touch with another id is ignored.
    if (cancelled_ || activeTouch_ < 0 || (touch && touch->id() != activeTouch_)) return;
    // Set before the callbacks run, so a callback that calls cancelTouch again returns at once
    // instead of firing Canceled repeatedly.
    cancelled_ = true;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::propagateTouch(TouchEventType phase, Touch* touch) {
    if (!propagate_) return;
    if (Widget* p = widgetParent()) {
        Ptr<Widget> hold(p);
        p->interceptTouch(phase, touch, this);
    }
}

// The original sender is passed on unchanged, so an ancestor several levels up still knows which
// widget to cancel. A widget with propagation off ends the chain here.
void Widget::interceptTouch(TouchEventType phase, Touch* touch, Node* sender) {
    if (!propagate_) return;
    if (Widget* p = widgetParent()) {
        Ptr<Widget> hold(p);
        p->interceptTouch(phase, touch, sender);
    }
}

Widget* Widget::widgetParent() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

// --- Size and renderers ---

void Widget::setContentSize(Size size) {
    // Stored first because a plain widget's virtualRendererSize returns this very value. With a
    // natural size of 64 by 64, asking for 100 by 40 while the set size is ignored keeps the
    // content at 64 by 64 but remembers 100 by 40.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? virtualRendererSize() : size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == ignoreSize_) return;
    ignoreSize_ = ignore;
    // Goes to the Node version directly so that the natural size does not overwrite customSize_,
    // which is needed when ignoring is switched off again.
    Node::setContentSize(ignore ? virtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    if (!ignoreSize_) return;
    Node::setContentSize(virtualRendererSize());
    onSizeChanged();
}

void Widget::onSizeChanged() {
    // Only a mark: several size changes between two visits lead to one adaptRenderers call.
    renderersDirty_ = true;
}

// --- Protected children ---

void Widget::addProtectedChild(Node* child, int z, int tag) {
    if (!child) return;
    if (child->parent()) {
        log::tagged("engine", log::Level::Warn, "widget: a protected child already has a parent");
        return;
    }
    protected_.push_back({child, child->aliveToken()});
    add(child, z, tag);
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    if (!isProtectedChild(child)) return;
    // The entry is dropped before the node is removed, while the pointer is still known to be
    // valid.
    protected_.erase(std::remove_if(protected_.begin(), protected_.end(),
                                    [&](const ProtectedEntry& e) { return e.node == child; }),
                     protected_.end());
    remove(child, cleanup);
}

bool Widget::isProtectedChild(const Node* child) const {
    // An entry can outlast its child's stay here, so the current parent is checked as well as the
    // list.
    if (!child || child->parent() != this) return false;
    for (const auto& e : protected_)
        if (e.node == child && !e.alive.expired()) return true;
    return false;
}

std::vector<Node*> Widget::userChildren() const {
    std::vector<Node*> out;
    out.reserve(children().size());
    for (Node* c : children())
        if (!isProtectedChild(c)) out.push_back(c);
    return out;
}

// --- Cloning ---

Widget* Widget::createCloneInstance() {
    // A subclass has to override this to be cloned as its own type; otherwise clone yields a plain
    // Widget.
    return Widget::create();
}

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    // Renderers are left out because the copy's own init builds them. Children that are not
    // widgets are not cloned either, and each clone keeps the z of its model.
    for (Node* child : model->userChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w) continue;
        if (Widget* c = w->clone()) add(c, w->z());
    }
}

void Widget::copyProperties(Widget* model) {
    if (!model) return;
    setName(model->name());
    setTag(model->tag());
    setUserData(model->userData());
    setPosition(model->position());
    setPositionZ(model->positionZ());
    setRotationX(model->rotationX());
    setRotationY(model->rotationY());
    setTiltX(model->tiltX());
    setTiltY(model->tiltY());
    setScaleX(model->scaleX());
    setScaleY(model->scaleY());
    setScaleZ(model->scaleZ());
    setSkewX(model->skewX());
    setSkewY(model->skewY());
    setAnchor(model->anchor());
    setIgnoresAnchorForPosition(model->ignoresAnchorForPosition());
    setVisible(model->isVisible());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setOpacity(model->opacity());
    setColor(model->color());
    setGlobalZ(model->globalZ());
    setCameraMask(model->cameraMask());

    setTouchEnabled(model->touchEnabled_);
    setSwallowTouches(model->swallow_);
    propagate_ = model->propagate_;
    setEnabled(model->enabled_);
    // Assigned directly, not through ignoreContentAdaptWithSize, so no resize happens until the
    // final setContentSize call, which reads this flag.
    ignoreSize_ = model->ignoreSize_;
    layoutParameter_ = model->layoutParameter_;
    touchCallbacks_ = model->touchCallbacks_;
    clickCallbacks_ = model->clickCallbacks_;
    copySpecialProperties(model);
    // The size last: special properties may load pictures that the size then adapts.
    setContentSize(model->customSize_);
}

// --- Life and drawing ---

void Widget::onStageEnter() {
    Node::onStageEnter();
    // Covers a widget whose touch was enabled before it entered the stage, and one that comes back
    // after its listener was dropped.
    registerListener();
}

void Widget::visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) {
    // A hidden widget returns before the dirty mark is looked at, so a pending resize waits until
    // it is shown.
    if (!isVisible()) return;
    Ptr<Widget> hold(this);
    prepareForVisit();
    if (renderersDirty_) {
        // Cleared before the call, so a size change made inside adaptRenderers marks the widget
        // again for the next visit instead of being lost.
        renderersDirty_ = false;
        adaptRenderers();
    }
    const Mat4& world = visitWorld(parentWorld);
    // Read once so that clip-begin and clip-end stay paired even if clipping is switched while the
    // children are visited.
    const bool clip = clipsChildren();
    if (clip) {
        DrawCommand c = makeCommand("clip-begin", world);
        c.text = clippingKind();
        recorder.add(std::move(c));
    }
    drawBackground(recorder, world, flags);
    Node::visit(recorder, parentWorld, flags);
    drawOverlay(recorder, world, flags);
    if (clip) recorder.add(makeCommand("clip-end", world));
}

}  // namespace engine::ui
