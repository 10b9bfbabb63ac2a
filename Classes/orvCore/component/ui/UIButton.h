// cc::UIButton: control type 1, the control behind almost every tap. An animated box that adds press
// feedback, the rules that make a touch a click, a cancel, a hold, a double tap or a continuous
// touch, and optional editor actions on press, release and click:
//
//   if (cc::UIBase* close = form->findChildByName("shop", "bt1"))
//       close->setTouchEndCallback([](cc::UIBase* button) { ... });   // the click
//
// Values (type 1 records): 0 anchor type, 1 enter action, 2 out action, 3 press action, 4 release
// action, 5 multi-touch (1), 6 control-state index (0 or more mirrors the button into
// cc::ControlManager), 7 click action, 8 the single-touch listener swallows (1), 9 press mode (1
// pressed animation once, 2 looped, other: scale to 0.7; records of 10 values or more), 10 translate
// (records longer than 10). The pressed animation is block fields 19-20, the normal one 2-3.
//
// A touch is refused while the button is hidden (or sits in a hidden parent), its user touch is off,
// its touch-layer mask is not admitted, the form manager's touch guard is up, it is not the first
// finger, or the button's enter or out action runs. A touch that ends inside is a click unless the
// button moved 20 units or more since the press (it sat in a list that scrolled) and the form
// manager does not ignore that check.
#pragma once

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIAniBox.h"

namespace cc {

class UIButton : public CreateSimpleT<UIButton, UIAniBox> {
public:
    static constexpr float kTickSeconds = 0.05f;
    static constexpr const char* kTickKey = "UIButtonTick";
    // The number of ticks within which a second tap counts as a double tap.
    static constexpr int kDoubleTapTicks = 4;
    static constexpr float kScrollCancelDistance = 20;
    static constexpr float kPressedScale = 0.7f;
    static constexpr float kFeedbackSeconds = 0.05f;

    // The touch kinds of the code-built buttons.
    static constexpr int kSingleTouch = 0;
    static constexpr int kMultiTouch = 1;

    UIButton() = default;
    UIButton(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record, bool withValues);
    // A button made in code on an animation, or from block fields only; touch mode 1 is multi-touch.
    bool initWith(const std::string& aniFileName, int actionId, AniPlayState state, int touchMode);
    bool initWith(int formIndex, int elementIndex, int touchMode);

    // Single touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancel(engine::Touch* touch, engine::Event* event);
    // Several touches at once (multi-touch buttons).
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    void update(float dt) override;
    // These three also start the button's 0.05 s tick the first time one of them is set.
    void setTouchingCallback(UITouchCallback callback) override;
    void setTouchDoubleCallback(UITouchCallback callback) override;
    void setTouchAndHoldCallback(UITouchCallback callback, float seconds) override;
    // A multi-touch button keeps the flag itself; a single-touch one lays the base control's block.
    void setTouchEnable(bool enabled) override;
    bool isTouchEnable() override;

    bool isPressed() const { return pressed_; }
    bool isMultiTouch() const { return multiTouch_; }
    int getPressMode() const { return pressMode_; }
    int getPressActionId() const { return pressActionId_; }
    int getReleaseActionId() const { return releaseActionId_; }
    int getClickActionId() const { return clickActionId_; }
    int getControlStateIndex() const { return controlStateIndex_; }
    const AnimationID& getNormalAnimation() const { return normalAnimation_; }
    const AnimationID& getPressedAnimation() const { return pressedAnimation_; }
    int getTickCount() const { return tickCount_; }

private:
    void installListener(bool swallow);
    void scheduleTick();
    void pressFeedback();
    void releaseFeedback();
    // The double-tap rule, applied to every accepted press.
    void countTap();
    bool touchInside(const engine::Touch* touch) const;
    engine::Vec2 worldOrigin() const { return toWorld({0, 0}); }
    bool movedSincePress() const;
    bool baseAccepts();
    void mirrorIntoControlStates(int index);
    void endTrackedTouch(bool inside);

    bool multiTouch_ = false;
    engine::Vec2 pressOrigin_;
    bool pressed_ = false;
    static constexpr int kNoTouch = -1;
    int trackedTouchId_ = kNoTouch;
    int tickCount_ = 0;
    int lastTapTick_ = 0;
    bool firstTapPending_ = true;
    bool tickScheduled_ = false;
    bool multiTouchEnabled_ = true;
    int pressActionId_ = -1;
    int releaseActionId_ = -1;
    int clickActionId_ = -1;
    int pressMode_ = 0;
    AnimationID normalAnimation_;
    AnimationID pressedAnimation_;
    bool holdFired_ = false;
    float holdTimer_ = 0;
    int controlStateIndex_ = -1;
};

}  // namespace cc
