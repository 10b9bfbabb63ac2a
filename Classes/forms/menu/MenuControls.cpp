/*
 * Narrows a control found by name to the class an operation needs and forwards one call to it.
 * dynamic_cast yields null for a null pointer as well as for a foreign class, so a single test
 * covers both and callers can pass a lookup's result straight in. The functions keep no state and
 * need no order of calls.
 */
#include "forms/menu/MenuControls.h"

#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIEditBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace menu {

void setLabel(cc::UIBase* label, const std::string& text) {
    if (auto* typed = dynamic_cast<cc::UILabelBase*>(label)) typed->setString(text);
}

void setLabel(cc::UIBase* label, int number) {
    if (auto* typed = dynamic_cast<cc::UILabelBase*>(label)) typed->setString(number);
}

cc::BaseAniPlayer* aniPlayerOf(cc::UIBase* box) {
    auto* animated = dynamic_cast<cc::UIAniBox*>(box);
    // Two levels can be missing here: the box may hold no player, and that player may hold no
    // inner one.
    cc::AniPlayer* player = animated ? animated->getAniPlayer() : nullptr;
    return player ? player->getAniPlayer() : nullptr;
}

void setBarPercent(cc::UIBase* bar, float percent, bool immediate) {
    if (auto* typed = dynamic_cast<orv::LocalProgressBar*>(bar)) typed->setPercent(percent, immediate);
}

void setVisible(cc::UIBase* control, bool visible) {
    if (control) control->setVisible(visible);
}

bool isShown(cc::UIBase* control) {
    return control && control->isVisible();
}

void setUserTouch(cc::UIBase* control, bool enabled) {
    if (control) control->setEnableUserTouch(enabled);
}

std::string editText(cc::UIBase* editBox) {
    auto* typed = dynamic_cast<cc::UIEditBox*>(editBox);
    // The inner editBox is tested apart from its wrapper, because the wrapper can exist without
    // it.
    return typed && typed->editBox ? typed->editBox->text() : std::string();
}

void setEditText(cc::UIBase* editBox, const std::string& text) {
    auto* typed = dynamic_cast<cc::UIEditBox*>(editBox);
    if (typed && typed->editBox) typed->editBox->setText(text);
}

}  // namespace menu
