// cc::UIJoyStick: control type 10, the analogue stick of the framework's game-pad controls. A base
// and a thumb animation stand at the centre of the editor rectangle; a touch within the circle
// (single touch) or the square (multi-touch) around it moves the thumb, which follows the finger to
// the rim at most. It reports through the base control's touch callbacks and, with a game-pad index,
// also into the control state store:
//
//   degree   = atan2(dx, dy) * 180 / 3.14 (+360 when negative): 0 up, growing clockwise
//   strength = truncation of |thumb - centre|^2 * 100 / radius^2: 0 at the centre, 100 at the rim
//
// Values (type 10 records): 1 enter action, 2 out action, 3 game-pad index (-1 none). Block fields
// 2-4 the base animation, 19-21 the thumb animation (a sequence of -1 holds sequence 0; another
// sequence loops), 9-12 the rectangle (radius = width / 2), 1 the z-order. The control itself stays
// at the origin; the stick's points are in its own space.
//
// A second tap within 20 frames (single touch) or 16 (multi-touch) of the first is a double tap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

// What both sticks share: the circle, the thumb, the touch tracking and the double-tap count.
struct JoyStickCore {
    static constexpr int kNoTouch = -1;

    int trackedTouchId = kNoTouch;
    float radius = 0;
    bool active = false;
    bool touching = false;
    engine::Vec2 thumbPoint;
    engine::Vec2 centrePoint;
    int touchMode = 1;  // 1 multi-touch, 0 single touch
    int tickCounter = 0;
    int lastTapTick = 0;
    bool firstTapPending = true;
    int gamePadIndex = -1;

    float degree() const;
    int strength() const;
    engine::Vec2 direction() const;
    // The point, or the point on the rim in its direction when it lies outside the circle.
    engine::Vec2 clamp(engine::Vec2 point) const;
    bool inCircle(engine::Vec2 point) const;
    // The square the multi-touch handlers accept touches in.
    engine::Rect square() const;
    // Applies the double-tap rule; answers whether this tap completed a double tap.
    bool countTap(int window);
};

// An animation player of (UI animation file id, action, sequence): -1 holds sequence 0, another
// sequence loops; null for a negative file id or missing data.
AniPlayer* createStickPlayer(int fileId, int actionId, int sequenceId);

// The control both sticks are: the touch handlers and listeners, the double tap and the mirror into
// the control state store. A stick gives its double-tap windows and whether a multi-touch must come
// on the first touch layer.
class JoyStickBase : public UIBase {
public:
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    bool isActive() const { return core_.active; }
    float getDegree() const { return core_.degree(); }
    int getStrength() const { return core_.strength(); }
    engine::Vec2 getDirection() const { return core_.direction(); }
    bool isTouching() const { return core_.touching; }
    engine::Vec2 getThumbPoint() const { return core_.thumbPoint; }
    engine::Vec2 getCentrePoint() const { return core_.centrePoint; }
    int getGamePadIndex() const { return core_.gamePadIndex; }

    // The stick's points are design coordinates: it keeps its origin on the design origin, wherever
    // its form stands.
    void onFormReadyLogic() override;

protected:
    JoyStickBase(int singleTouchDoubleTapWindow, int multiTouchDoubleTapWindow, bool multiTouchNeedsLayer);

    // Listens to touches (multi-touch or single touch by the touch mode); the tick restarts. False
    // when already active.
    bool startListening();
    // Removes the listeners; false when not active.
    bool stopListening();
    // Values 1 enter action, 2 out action, 3 game-pad index (>= 0 mirrors into the control states),
    // and the element's name.
    void takeEditorValues(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record);

    JoyStickCore core_;

private:
    void mirrorIntoControlStates();
    void enter(engine::Vec2 point, int window);

    int singleTouchDoubleTapWindow_;
    int multiTouchDoubleTapWindow_;
    bool multiTouchNeedsLayer_;
    engine::Ptr<engine::TouchListener> multiListener_;
};

class UIJoyStick : public CreateT<UIJoyStick, JoyStickBase> {
public:
    static constexpr int kSingleTouchDoubleTapFrames = 20;
    static constexpr int kMultiTouchDoubleTapFrames = 16;

    UIJoyStick() : CreateT(kSingleTouchDoubleTapFrames, kMultiTouchDoubleTapFrames, true) {}
    // From the editor data.
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    // From code: two sprites (base, thumb) at the centre, the size's width as the diameter.
    bool init(engine::Sprite* base, engine::Sprite* thumb, engine::Vec2 centre, engine::Size size,
              int touchMode);
    // From block fields only.
    bool init(int formIndex, int elementIndex, int touchMode);

    // Listens to touches (multi-touch or single touch by the touch mode); the tick restarts.
    void Active();
    // Stops the update and removes the listeners.
    void InActive();

    float getRadius() const { return core_.radius; }
    int getTouchMode() const { return core_.touchMode; }
    int getTickCounter() const { return core_.tickCounter; }
    AniPlayer* getBasePlayer() const { return basePlayer_.get(); }
    AniPlayer* getThumbPlayer() const { return thumbPlayer_.get(); }

    void update(float dt) override;

private:
    void place(const engine::Rect& rect);

    WeakNodeRef<AniPlayer> basePlayer_;
    WeakNodeRef<AniPlayer> thumbPlayer_;
    WeakNodeRef<engine::Sprite> baseSprite_;
    WeakNodeRef<engine::Sprite> thumbSprite_;
};

}  // namespace cc
