/*
 * Builds the one swallowing touch listener that serves both a tap control and a modal backdrop. A
 * touch must first pass acceptsTouch; in tap mode it must also hit the rectangle of a control with
 * non-zero opacity. Where the touch ends then decides between the end callback, the outside
 * action, both or neither. The lambdas hold the raw control pointer, so the listener must not
 * outlive the control.
 */
#include "orvCore/component/ui/TapOrModalTouch.h"

#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"

namespace cc {
namespace {

bool acceptsTouch(UIBase* control) {
    // Also refused while the enter or out action runs, as every touch-handling control does.
    return isShownInTree(control) && control->isTouchAdmitted() && control->getEnableUserTouch() &&
           !control->isRunningEnterOrOutAction();
}

bool touchInside(const UIBase* control, const engine::Touch* touch) {
    return control->getTouchRectInWorldTransform().contains(touch->location());
}

}  // namespace

engine::TouchListener* createTapOrModalListener(UIBase* control, bool modal, int outsideActionId) {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [control, modal](engine::Touch* touch, engine::Event*) {
        if (!acceptsTouch(control)) return false;
        if (!modal && (control->opacity() == 0 || !touchInside(control, touch))) return false;
        control->fireTouchCallback(control->getTouchEnterCallback());
        return true;
    };
    listener->onEnded = [control, modal, outsideActionId](engine::Touch* touch, engine::Event*) {
        // Holds the control through both steps, since the callback may release it before
        // runGameAction uses it.
        engine::Ptr<UIBase> keep(control);
        const bool inside = touchInside(control, touch);
        if (!modal) {
            if (inside) control->fireTouchCallback(control->getTouchEndCallback());
            return;
        }
        control->fireTouchCallback(control->getTouchEndCallback());
        if (!inside && outsideActionId >= 0) UIEditorActions::runGameAction(control, outsideActionId);
    };
    return listener;
}

}  // namespace cc
