/*
 * Turns touches on an animated control into press, hold, double-tap, click and cancel callbacks,
 * with matching visual feedback. Each initWith fills the settings first and then installs one of
 * two listeners, chosen by multiTouch_: a single-touch one that follows touch 0, or an any-finger
 * one that follows the id in trackedTouchId_. Both paths share pressed_, pressOrigin_, the
 * feedback pair and the tap counter. A scheduled tick, started only once a callback that needs
 * time is set, reads pressed_ to repeat the touching callback and measure holds, and its count is
 * the clock for double taps.
 */
#include "orvCore/component/ui/UIButton.h"

#include <cmath>
#include <utility>

#include "engine/core/actions/act.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/ui/AnyFingerTouch.h"
#include "orvCore/component/ui/ControlManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

// Resolves the numeric file id to an animation file name and then to that file's class id, which
// is what AnimationID takes.
AnimationID editorAnimation(int fileId, int actionId, AniPlayState state) {
    const std::string& file = UIManager::getInstance()->getAniFileNameByUIAniID(fileId);
    return AnimationID(SceneCommonDataManager::getInstance()->getClassIDByAniFileName(file), actionId, 0,
                       true, state, APT_FORWARD);
}

}  // namespace

// Virtual calls made during construction resolve to UIButton's own versions, so a subclass's
// overrides play no part while the record is applied.
UIButton::UIButton(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record) {
    initWith(formName, elementName, record, true);
}

bool UIButton::initWith(const std::string& formName, const std::string& elementName,
                        const UISourceControlData& record, bool withValues) {
    const UIControlValues values(record);
    // The translate flag goes in before the base init, so whatever that init builds already sees
    // it. A record of ten values or fewer leaves the flag alone.
    if (withValues && values.size() > 10) setTranslate(values.getInt(10) == 1);
    UIAniBox::initWith(formName, elementName, record, false);
    if (!withValues) return true;

    multiTouch_ = values.getInt(5) == 1;
    pressActionId_ = values.getInt(3, -1);
    releaseActionId_ = values.getInt(4, -1);
    clickActionId_ = values.getInt(7, -1);
    // Field 9 exists only in records of at least ten values; shorter ones keep the default press
    // mode. Mode 1 plays the pressed animation once, while other non-zero modes loop it.
    if (values.size() >= 10) {
        pressMode_ = values.getInt(9);
        if (pressMode_ != 0) {
            normalAnimation_ = editorAnimation(firstAnimation_.fileId, firstAnimation_.actionId, APS_LOOP);
            pressedAnimation_ = editorAnimation(secondAnimation_.fileId, secondAnimation_.actionId,
                                                pressMode_ == 1 ? APS_ONCE : APS_LOOP);
        }
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Must follow the assignment of multiTouch_, which decides the kind of listener built.
    installListener(values.getInt(8) == 1);
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    controlStateIndex_ = values.getInt(6, -1);
    if (controlStateIndex_ >= 0) mirrorIntoControlStates(controlStateIndex_);
    return true;
}

// The button takes its size from the player's collision box and drops the box's offset: a 120 by
// 40 box at (5, 8) gives the editor rectangle (0, 0, 120, 40). If no player can be created, the
// size stays unset but the listener is still installed and the result is still true.
bool UIButton::initWith(const std::string& aniFileName, int actionId, AniPlayState state, int touchMode) {
    UIBase::init();
    if (AniPlayer* player = AniPlayer::create(aniFileName, actionId, 0, true, state, APT_FORWARD)) {
        installLanguageLookup(player);
        adoptPlayer(player);
        const engine::Rect box = player->getCollisionBox();
        setEditorRect(engine::Rect(0, 0, box.size.width, box.size.height));
        setContentSize(box.size);
    }
    multiTouch_ = touchMode == kMultiTouch;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    installListener(false);
    return true;
}

bool UIButton::initWith(int formIndex, int elementIndex, int touchMode) {
    UIAniBox::initWith(formIndex, elementIndex);
    multiTouch_ = touchMode == kMultiTouch;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    installListener(false);
    return true;
}

// The swallow argument matters only for single touch. The any-finger listener is not handed to
// setTouchListener, so getTouchListener does not return it.
void UIButton::installListener(bool swallow) {
    engine::Events* events = engine::Events::current();
    if (multiTouch_) {
        AnyFingerHandlers handlers;
        handlers.began = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesBegan(touches, event);
        };
        handlers.moved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesMoved(touches, event);
        };
        handlers.ended = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesEnded(touches, event);
        };
        // A system cancel of the tracked touch ends the press as a cancel.
        handlers.cancelled = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
            for (engine::Touch* touch : touches) {
                if (touch->id() == trackedTouchId_) endTrackedTouch(false);
            }
        };
        handlers.tracks = [this](int touchId) { return trackedTouchId_ == touchId; };
        if (events) events->add(createAnyFingerListener(std::move(handlers)), this);
        return;
    }
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(swallow);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancel(touch, event);
    };
    if (events) events->add(listener, this);
    setTouchListener(listener);
}

// The mirror occupies the button's ordinary callback slots. Its lambdas copy the store pointer and
// the index, so they do not depend on the button itself.
void UIButton::mirrorIntoControlStates(int index) {
    ControlManager* store = ControlManager::getInstance();
    setTouchEnterCallback(
        [store, index](UIBase*) { store->pulseButtonState(index, ControlManager::CS_TOUCH_BEGAN); });
    // Setting this callback also starts the tick, which then raises CS_TOUCHING again on each turn
    // while the button is pressed.
    setTouchingCallback(
        [store, index](UIBase*) { store->setButtonState(index, ControlManager::CS_TOUCHING, true); });
    auto released = [store, index](UIBase*) {
        store->setButtonState(index, ControlManager::CS_TOUCHING, false);
        store->pulseButtonState(index, ControlManager::CS_CLICKED);
    };
    setTouchEndCallback(released);
    setTouchCancelCallback(released);
    setTouchDoubleCallback(
        [store, index](UIBase*) { store->pulseButtonState(index, ControlManager::CS_DOUBLE_TAP); });
}

// ---- Callbacks and the tick ----

void UIButton::scheduleTick() {
    // Several setters call this, so the flag keeps it to one schedule per button.
    if (tickScheduled_) return;
    tickScheduled_ = true;
    schedule(
        kTickKey, [this](float dt) { update(dt); }, kTickSeconds);
}

void UIButton::setTouchingCallback(UITouchCallback callback) {
    UIAniBox::setTouchingCallback(std::move(callback));
    scheduleTick();
}

void UIButton::setTouchDoubleCallback(UITouchCallback callback) {
    UIAniBox::setTouchDoubleCallback(std::move(callback));
    // The tick is needed here although nothing is repeated: without it tickCount_ would stand
    // still and two taps far apart would count as a double tap.
    scheduleTick();
}

void UIButton::setTouchAndHoldCallback(UITouchCallback callback, float seconds) {
    UIAniBox::setTouchAndHoldCallback(std::move(callback), seconds);
    scheduleTick();
}

void UIButton::update(float dt) {
    // Counts while the button is up as well, because the gap between two taps spans the release.
    ++tickCount_;
    if (!pressed_) {
        holdTimer_ = 0;
        holdFired_ = false;
        return;
    }
    // A handler may remove the button, so this reference keeps it alive for the member accesses
    // that follow the callback.
    engine::Ptr<UIBase> keep(this);
    fireTouchCallback(touching_);
    holdTimer_ += dt;
    // pressed_ is tested again because the touching callback may have ended the press. With a hold
    // time of 0.5 s and ticks of 0.2 s the timer reads 0.2, 0.4, 0.6, so the hold fires on the
    // third tick, and holdFired_ stops it from repeating during the same press.
    if (pressed_ && holdTimer_ >= holdTime_ && !holdFired_) {
        holdFired_ = true;
        fireTouchCallback(touchAndHold_);
    }
}

void UIButton::setTouchEnable(bool enabled) {
    // Multi-touch buttons use a plain flag that their handlers test, instead of the base class's
    // blocking layer.
    if (multiTouch_) {
        multiTouchEnabled_ = enabled;
        return;
    }
    UIAniBox::setTouchEnable(enabled);
}

bool UIButton::isTouchEnable() {
    return multiTouch_ ? multiTouchEnabled_ : UIAniBox::isTouchEnable();
}

// ---- Feedback ----

void UIButton::pressFeedback() {
    // Ends a release effect still in progress, so that two scalings do not compete. An editor
    // action takes precedence over the animation swap, and the scale is the fallback; action id 0
    // is valid, -1 means none.
    stopActions();
    if (pressActionId_ >= 0) {
        UIEditorActions::runGameAction(this, pressActionId_);
    } else if (pressMode_ == 1 || pressMode_ == 2) {
        setAnimationID(pressedAnimation_);
    } else {
        run(engine::act::scaleTo(kFeedbackSeconds, kPressedScale));
    }
}

void UIButton::releaseFeedback() {
    // The choice is made independently of the press: a button with a press action but no release
    // action, in mode 0, scales back to 1.
    stopActions();
    if (releaseActionId_ >= 0) {
        UIEditorActions::runGameAction(this, releaseActionId_);
    } else if (pressMode_ == 1 || pressMode_ == 2) {
        setAnimationID(normalAnimation_);
    } else {
        run(engine::act::scaleTo(kFeedbackSeconds, 1.0f));
    }
}

void UIButton::countTap() {
    // firstTapPending_ is true while the next tap would be a first one. After a first tap at tick
    // 40, a second at 40 + kDoubleTapTicks still fires and one tick later starts a new pair. A
    // double tap resets the flag, so a third quick tap is a first tap again.
    if (!touchDouble_) return;
    if (firstTapPending_) {
        lastTapTick_ = tickCount_;
        firstTapPending_ = false;
    } else if (tickCount_ - lastTapTick_ > kDoubleTapTicks) {
        lastTapTick_ = tickCount_;  // too late: this is a new first tap
    } else {
        firstTapPending_ = true;
        fireTouchCallback(touchDouble_);
    }
}

bool UIButton::touchInside(const engine::Touch* touch) const {
    return getTouchRectInWorldTransform().contains(touch->location());
}

bool UIButton::movedSincePress() const {
    // Compares the button's own position, not the finger's, so a button that was scrolled away
    // under a resting finger gives no click. Each axis is judged separately, and a shift of
    // exactly kScrollCancelDistance already counts.
    if (UIManager::getInstance()->isIgnoreScrollCheck()) return false;
    const engine::Vec2 now = worldOrigin();
    return std::fabs(now.x - pressOrigin_.x) >= kScrollCancelDistance ||
           std::fabs(now.y - pressOrigin_.y) >= kScrollCancelDistance;
}

bool UIButton::baseAccepts() {
    return isShownInTree(this) && getEnableUserTouch() && isTouchAdmitted() && !isRunningEnterOrOutAction() &&
           UIManager::getInstance()->getSingleTouchCounter() <= 0;
}

// ---- Single touch ----

bool UIButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returning false declines the touch. Taps are counted on touch down, so the double-tap
    // callback fires at the second press, not at its release.
    if (!baseAccepts() || touch->id() != 0 || !touchInside(touch)) return false;
    engine::Ptr<UIBase> keep(this);
    pressed_ = true;
    pressOrigin_ = worldOrigin();
    fireTouchCallback(touchEnter_);
    pressFeedback();
    countTap();
    return true;
}

void UIButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Leaving the rectangle ends the press for good: sliding back in does not set pressed_ again,
    // so a later release inside gives no click.
    if (touchInside(touch)) return;
    engine::Ptr<UIBase> keep(this);
    if (pressed_) releaseFeedback();
    pressed_ = false;
    fireTouchCallback(touchCancel_);
}

void UIButton::onTouchCancel(engine::Touch*, engine::Event*) {
    engine::Ptr<UIBase> keep(this);
    if (pressed_) releaseFeedback();
    pressed_ = false;
    fireTouchCallback(touchCancel_);
}

void UIButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Ptr<UIBase> keep(this);
    if (pressed_) releaseFeedback();
    UIManager* ui = UIManager::getInstance();
    const bool click = !movedSincePress() && touchInside(touch);
    if (click) {
        // The counter is read again because it can have changed since the press was accepted.
        if (pressed_ && ui->getSingleTouchCounter() <= 0) {
            ui->setSingleTouchCounter(0);
            fireTouchCallback(touchEnd_);
            // Runs after releaseFeedback, whose stopActions would otherwise end this action at
            // once.
            if (clickActionId_ != -1) UIEditorActions::runGameAction(this, clickActionId_);
        }
    } else {
        fireTouchCallback(touchCancel_);
    }
    // Cleared last, since the click test above still needs to know whether the press survived
    // until the release.
    pressed_ = false;
}

// ---- Multi-touch ----

void UIButton::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // One finger owns the button at a time; further touches are ignored until trackedTouchId_ is
    // back to kNoTouch. Among touches arriving together, the first one inside wins, whatever its
    // id.
    if (!multiTouchEnabled_ || !baseAccepts() || trackedTouchId_ != kNoTouch) return;
    for (engine::Touch* touch : touches) {
        if (!touchInside(touch)) continue;
        engine::Ptr<UIBase> keep(this);
        trackedTouchId_ = touch->id();
        pressed_ = true;
        pressOrigin_ = worldOrigin();
        pressFeedback();
        fireTouchCallback(touchEnter_);
        countTap();
        return;
    }
}

void UIButton::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isShownInTree(this) || !multiTouchEnabled_ || !getEnableUserTouch()) return;
    for (engine::Touch* touch : touches) {
        if (touch->id() != trackedTouchId_ || touchInside(touch)) continue;
        engine::Ptr<UIBase> keep(this);
        if (pressed_) releaseFeedback();
        pressed_ = false;
        // Released before the callback, so the handler finds the button free and the later end of
        // this finger no longer matches.
        trackedTouchId_ = kNoTouch;
        fireTouchCallback(touchCancel_);
        return;
    }
}

void UIButton::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isShownInTree(this) || !multiTouchEnabled_ || !getEnableUserTouch()) return;
    for (engine::Touch* touch : touches) {
        if (touch->id() != trackedTouchId_ || !pressed_) continue;
        endTrackedTouch(touchInside(touch));
        return;
    }
}

// Here the callback comes before the feedback, so the handler still sees the button pressed and
// tracked. The inside flag alone picks between end and cancel; no scroll check is made.
void UIButton::endTrackedTouch(bool inside) {
    engine::Ptr<UIBase> keep(this);
    if (inside) {
        fireTouchCallback(touchEnd_);
    } else {
        fireTouchCallback(touchCancel_);
    }
    if (pressed_) releaseFeedback();
    pressed_ = false;
    trackedTouchId_ = kNoTouch;
}

}  // namespace cc
