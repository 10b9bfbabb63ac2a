/*
 * Turns touches around a fixed centre into a direction and a strength. The core struct does the
 * geometry and the double-tap count; the base control feeds it from one of two listener kinds,
 * chosen by the touch mode, and reports through the touch callbacks; the concrete stick adds the
 * graphics and the frame update. Touch handlers set the logical thumb point at once, and the
 * update lets the drawn thumb catch up, counts frames for the double tap and repeats the touching
 * callback while a finger is down. The circle and the touch mode must be set before listening
 * starts.
 */
#include "orvCore/component/ui/UIJoyStick.h"

#include <cmath>
#include <utility>

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/AnyFingerTouch.h"
#include "orvCore/component/ui/ControlManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

// ---- The shared stick ----

float JoyStickCore::degree() const {
    const engine::Vec2 d = thumbPoint - centrePoint;
    // Passing x before y measures from straight up, clockwise. As 3.14 is slightly below pi,
    // results run a little high in size: right gives about 90.05, and left gives -90.05 + 360 =
    // 269.95, which is 269 once cast to int. A thumb at the centre gives 0, the same as up.
    float value = std::atan2(d.x, d.y) * 180 / 3.14f;
    if (value < 0) value += 360;
    return value;
}

int JoyStickCore::strength() const {
    if (radius <= 0) return 0;
    const engine::Vec2 d = thumbPoint - centrePoint;
    // Strength grows with the square of the distance: with radius 100, a thumb 50 from the centre
    // gives 2500 * 100 / 10000 = 25, not 50.
    return static_cast<int>((d.x * d.x + d.y * d.y) * 100 / (radius * radius));
}

engine::Vec2 JoyStickCore::direction() const {
    // A stick without a circle points nowhere, as its strength is 0.
    if (radius <= 0) return {};
    const engine::Vec2 d = thumbPoint - centrePoint;
    const float length = d.length();
    return length > 0 ? d / length : engine::Vec2{};
}

bool JoyStickCore::inCircle(engine::Vec2 point) const {
    const engine::Vec2 d = point - centrePoint;
    // Comparing squares needs no root, and a point exactly on the rim counts as inside.
    return d.x * d.x + d.y * d.y <= radius * radius;
}

engine::Vec2 JoyStickCore::clamp(engine::Vec2 point) const {
    if (inCircle(point)) return point;
    const engine::Vec2 d = point - centrePoint;
    const float length = d.length();
    // With the centre at (100, 100) and radius 50, a finger at (200, 100) puts the thumb at (150,
    // 100).
    return length > 0 ? centrePoint + d / length * radius : centrePoint;
}

engine::Rect JoyStickCore::square() const {
    return engine::Rect(centrePoint.x - radius, centrePoint.y - radius, 2 * radius, 2 * radius);
}

// Taps are paired. The first one stores its tick; a second one fewer than `window` ticks later
// completes the pair and resets the state, so a third tap starts a new pair. With a window of 20,
// taps at ticks 100 and 119 make a double tap, while one at 120 comes too late and becomes the
// first tap of the next pair.
bool JoyStickCore::countTap(int window) {
    if (firstTapPending) {
        lastTapTick = tickCounter;
        firstTapPending = false;
        return false;
    }
    if (tickCounter - lastTapTick < window) {
        firstTapPending = true;
        return true;
    }
    lastTapTick = tickCounter;
    return false;
}

AniPlayer* createStickPlayer(int fileId, int actionId, int sequenceId) {
    if (fileId < 0) return nullptr;
    const std::string& file = UIManager::getInstance()->getAniFileNameByUIAniID(fileId);
    const bool hold = sequenceId == -1;
    return AniPlayer::create(file, actionId, hold ? 0 : sequenceId, true, hold ? APS_HOLD : APS_LOOP,
                             APT_FORWARD);
}

// ---- The shared stick control ----

JoyStickBase::JoyStickBase(int singleTouchDoubleTapWindow, int multiTouchDoubleTapWindow,
                           bool multiTouchNeedsLayer)
    : singleTouchDoubleTapWindow_(singleTouchDoubleTapWindow),
      multiTouchDoubleTapWindow_(multiTouchDoubleTapWindow),
      multiTouchNeedsLayer_(multiTouchNeedsLayer) {}

void JoyStickBase::takeEditorValues(const std::string& formName, const std::string& elementName,
                                    const UISourceControlData& record) {
    const UIControlValues values(record);
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    core_.gamePadIndex = values.getInt(3, -1);
    setUIElementName(formName, elementName);
    // Without a game-pad index no callbacks are installed here, and nothing is written to the
    // control state store.
    if (core_.gamePadIndex >= 0) mirrorIntoControlStates();
}

// Occupies this stick's own enter, touching, end and double-tap callbacks; setting one of them
// again later replaces its share of the mirroring. A state that is switched off is written with
// degree and strength 0.
void JoyStickBase::mirrorIntoControlStates() {
    ControlManager* store = ControlManager::getInstance();
    const int index = core_.gamePadIndex;
    auto write = [store, index](ControlManager::ControlState state, bool on, UIBase* control) {
        // The callbacks are installed on this stick, so the control they receive is a
        // JoyStickBase.
        auto* stick = static_cast<JoyStickBase*>(control);
        store->setJoyState(index, state, on, on ? static_cast<int>(stick->getDegree()) : 0,
                           on ? stick->getStrength() : 0);
    };
    setTouchEnterCallback([write](UIBase* c) { write(ControlManager::CS_TOUCH_BEGAN, true, c); });
    setTouchingCallback([write](UIBase* c) { write(ControlManager::CS_TOUCHING, true, c); });
    setTouchEndCallback([write](UIBase* c) {
        write(ControlManager::CS_TOUCHING, false, c);
        write(ControlManager::CS_CLICKED, true, c);
    });
    setTouchDoubleCallback([write](UIBase* c) { write(ControlManager::CS_DOUBLE_TAP, true, c); });
}

bool JoyStickBase::startListening() {
    // A second start while active changes nothing, which keeps a stick from registering two sets
    // of listeners.
    if (core_.active) return false;
    core_.active = true;
    core_.trackedTouchId = JoyStickCore::kNoTouch;
    core_.tickCounter = 0;
    engine::Events* events = engine::Events::current();
    if (core_.touchMode == 1) {
        AnyFingerHandlers handlers;
        handlers.began = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesBegan(t, e);
        };
        handlers.moved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesMoved(t, e);
        };
        handlers.ended = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesEnded(t, e);
        };
        // A cancelled touch runs the same steps as a lifted one, so the stick also recentres when
        // the system takes the touch away.
        handlers.cancelled = handlers.ended;
        // Answers whether a touch id is the one this stick follows, read from the core at the time
        // of the call.
        handlers.tracks = [this](int touchId) { return core_.trackedTouchId == touchId; };
        engine::TouchListener* listener = createAnyFingerListener(std::move(handlers));
        if (events) events->add(listener, this);
        multiListener_ = listener;
        return true;
    }
    // Any touch mode other than 1 ends up here. This listener swallows the touches that
    // onTouchBegan accepts.
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    if (events) events->add(listener, this);
    setTouchListener(listener);
    return true;
}

bool JoyStickBase::stopListening() {
    if (!core_.active) return false;
    core_.active = false;
    engine::Events* events = engine::Events::current();
    // The two modes keep their listeners in different places, so both are looked at and whichever
    // exists is removed.
    if (events && multiListener_) events->remove(multiListener_.get());
    if (events && getTouchListener()) events->remove(getTouchListener());
    multiListener_.reset();
    setTouchListener(nullptr);
    return true;
}

void JoyStickBase::enter(engine::Vec2 point, int window) {
    core_.touching = true;
    core_.thumbPoint = point;
    // A callback may release the stick. The extra reference keeps it alive for the double-tap
    // check that follows.
    engine::Ptr<UIBase> keep(this);
    fireTouchCallback(touchEnter_);
    // Taps are counted only while a double-tap callback is set, since the test for it comes first.
    // The enter callback has already run by then, so a double tap reports both.
    if (touchDouble_ && core_.countTap(window)) fireTouchCallback(touchDouble_);
}

bool JoyStickBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!core_.active || !UIManager::getInstance()->admitsTouchAt(this)) return false;
    const engine::Vec2 point = toLocal(touch->location());
    // Answering false declines the touch, so a press outside the circle does not start the stick.
    if (!core_.inCircle(point)) return false;
    enter(point, singleTouchDoubleTapWindow_);
    return true;
}

void JoyStickBase::onTouchMoved(engine::Touch* touch, engine::Event*) {
    core_.thumbPoint = core_.clamp(toLocal(touch->location()));
}

void JoyStickBase::onTouchEnded(engine::Touch*, engine::Event*) {
    // The thumb is centred before the end callback, which therefore reads degree 0 and strength 0.
    core_.thumbPoint = core_.centrePoint;
    core_.touching = false;
    engine::Ptr<UIBase> keep(this);
    fireTouchCallback(touchEnd_);
}

void JoyStickBase::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!core_.active || !UIManager::getInstance()->admitsTouchAt(this)) return;
    // Sticks that ask for it take multi-touches only while bit 0 of the current touch layer mask
    // is set.
    if (multiTouchNeedsLayer_ && (UIManager::getInstance()->getCurrentTouchLayerMask() & 1) == 0) return;
    for (engine::Touch* touch : touches) {
        const engine::Vec2 point = toLocal(touch->location());
        // One finger owns the stick at a time: while an id is tracked, further touches are passed
        // over, and of several new ones the first inside the square wins.
        if (core_.trackedTouchId != JoyStickCore::kNoTouch || !core_.square().contains(point)) continue;
        core_.trackedTouchId = touch->id();
        setVisible(true);
        enter(point, multiTouchDoubleTapWindow_);
        return;
    }
}

void JoyStickBase::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touch->id() != core_.trackedTouchId || !core_.touching) continue;
        core_.thumbPoint = core_.clamp(toLocal(touch->location()));
    }
}

void JoyStickBase::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touch->id() != core_.trackedTouchId) continue;
        engine::Ptr<UIBase> keep(this);
        // Here the end callback runs before the thumb returns to the centre, so it still reads the
        // last degree and strength. The tracked id is also freed only afterwards, and the extra
        // reference covers these later writes.
        fireTouchCallback(touchEnd_);
        core_.trackedTouchId = JoyStickCore::kNoTouch;
        core_.thumbPoint = core_.centrePoint;
        core_.touching = false;
    }
}

void JoyStickBase::onFormReadyLogic() {
    // Expresses the global origin in the parent's space: under an unscaled parent standing at
    // (100, 50) the stick goes to (-100, -50). The base version is not called, so this placement
    // stands in for it.
    const engine::Vec2 origin = parent() ? parent()->toLocal({0, 0}) : engine::Vec2{};
    setPosition(origin);
    setHomePosition(origin);
}

// ---- The stick ----

void UIJoyStick::Active() {
    startListening();
}

void UIJoyStick::InActive() {
    if (stopListening()) stopUpdates();
}

void UIJoyStick::place(const engine::Rect& rect) {
    // The centre in whole design units, turned y up.
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    const float cx = rect.origin.x + std::trunc(rect.size.width / 2);
    const float cy = rect.origin.y + std::trunc(rect.size.height / 2);
    core_.centrePoint = {cx, designHeight - cy};
    // The radius keeps its fraction while the centre does not: a rectangle at x 20 and 101 wide
    // gives a centre x of 70 and a radius of 50.5.
    core_.radius = rect.size.width / 2;
    core_.thumbPoint = core_.centrePoint;
    if (AniPlayer* base = basePlayer_.get()) base->setPosition(core_.centrePoint);
    if (AniPlayer* thumb = thumbPlayer_.get()) thumb->setPosition(core_.centrePoint);
}

bool UIJoyStick::init(const std::string& formName, const std::string& elementName,
                      const UISourceControlData& record) {
    // Sticks built from editor records always use multi-touch (mode 1).
    if (!init(UIManager::getInstance()->getUIDataIndexByName(formName, elementName).formIndex,
              UIManager::getInstance()->getUIDataIndexByName(formName, elementName).elementIndex, 1))
        return false;
    takeEditorValues(formName, elementName, record);
    return true;
}

bool UIJoyStick::init(int formIndex, int elementIndex, int touchMode) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formIndex, elementIndex, f); };
    if (AniPlayer* base =
            createStickPlayer(field(UILayoutData::FDT_ANI_FILE), field(UILayoutData::FDT_ANI_ACTION),
                              field(UILayoutData::FDT_ANI_SEQUENCE))) {
        // The node tree holds the player; the member is only a weak reference, so its users must
        // check for null.
        add(base);
        basePlayer_ = base;
    }
    if (AniPlayer* thumb =
            createStickPlayer(field(UILayoutData::FDT_ANI2_FILE), field(UILayoutData::FDT_ANI2_ACTION),
                              field(UILayoutData::FDT_ANI2_SEQUENCE))) {
        add(thumb);
        thumbPlayer_ = thumb;
    }
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    const engine::Rect rect(field(UILayoutData::FDT_X), field(UILayoutData::FDT_Y),
                            field(UILayoutData::FDT_WIDTH), field(UILayoutData::FDT_HEIGHT));
    setEditorRect(rect);
    // Sets circle and graphics together, so it has to follow the creation of the players and
    // precede Active, after which touches can arrive.
    place(rect);
    core_.touchMode = touchMode;
    Active();
    startUpdates();
    setContentSize({2 * core_.radius, 2 * core_.radius});
    return true;
}

bool UIJoyStick::init(engine::Sprite* base, engine::Sprite* thumb, engine::Vec2 centre, engine::Size size,
                      int touchMode) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The centre is taken as given, in the stick's own space with y up; unlike an editor rectangle
    // it is not flipped.
    core_.centrePoint = centre;
    core_.thumbPoint = centre;
    core_.radius = size.width / 2;
    core_.touchMode = touchMode;
    if (base) {
        base->setPosition(centre);
        add(base);
        baseSprite_ = base;
    }
    if (thumb) {
        thumb->setPosition(centre);
        add(thumb);
        thumbSprite_ = thumb;
    }
    Active();
    startUpdates();
    setContentSize({2 * core_.radius, 2 * core_.radius});
    return true;
}

void UIJoyStick::update(float dt) {
    ++core_.tickCounter;
    auto follow = [this](engine::Node* node) {
        // Each frame covers half of the remaining distance: a thumb 40 away moves 20, then 10,
        // then 5. dt plays no part, so the speed follows the frame rate. Degree and strength come
        // from thumbPoint and do not lag.
        if (node) node->setPosition(node->position() + (core_.thumbPoint - node->position()) / 2);
    };
    follow(thumbPlayer_.get());
    follow(thumbSprite_.get());
    engine::Ptr<UIBase> keep(this);
    // Fires every frame while the finger is down, even if it rests, which keeps a mirrored
    // touching state fresh.
    if (core_.touching) fireTouchCallback(touching_);
}

}  // namespace cc
