// Small typed steps on the controls the menu forms find by editor name. Each one does nothing for a
// null control or one of another class, so a layout that lacks an element only loses its feature.
#pragma once

#include <string>

namespace cc {
class BaseAniPlayer;
class UIBase;
}  // namespace cc

namespace menu {

// A label's text, or its number in decimal.
void setLabel(cc::UIBase* label, const std::string& text);
void setLabel(cc::UIBase* label, int number);
// The inner player of an animation box's (or a button's) animation, or null.
cc::BaseAniPlayer* aniPlayerOf(cc::UIBase* box);
// A game progress bar's percent, with its trailing animation unless immediate.
void setBarPercent(cc::UIBase* bar, float percent, bool immediate);
// Shows or hides a control when it exists.
void setVisible(cc::UIBase* control, bool visible);
// Whether the control exists and is visible.
bool isShown(cc::UIBase* control);
// Turns the control's own reaction to the player's touches on or off when it exists.
void setUserTouch(cc::UIBase* control, bool enabled);
// The text typed into an edit box ("" for anything else), and the text put into one.
std::string editText(cc::UIBase* editBox);
void setEditText(cc::UIBase* editBox, const std::string& text);

}  // namespace menu
