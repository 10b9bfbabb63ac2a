// The touch listener of the boxes that take a tap or stand as a modal backdrop (UIAniBox,
// UIScale9SpriteBox). Both refuse touches while hidden, on another touch layer, with user touch off
// or during the enter or out action.
//
//   tap:   a touch begins only inside the touch rectangle of a visible (opacity > 0) control and
//          ends with the touch-end callback only when it ends inside;
//   modal: every touch is taken; it ends with the touch-end callback and, ended outside, runs the
//          outside editor action (when >= 0), which closes the pop-up.
#pragma once

#include "engine/core/events.h"
#include "orvCore/component/ui/UIBase.h"

namespace cc {

// A swallowing listener for the control; the caller adds it to the events and keeps it.
engine::TouchListener* createTapOrModalListener(UIBase* control, bool modal, int outsideActionId);

}  // namespace cc
