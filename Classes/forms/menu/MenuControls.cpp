#include "forms/menu/MenuControls.h"

#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILabelBase.h"

namespace menu {

void setLabel(cc::UIBase* label, const std::string& text) {
    if (auto* typed = dynamic_cast<cc::UILabelBase*>(label)) typed->setString(text);
}

void setLabel(cc::UIBase* label, int number) {
    if (auto* typed = dynamic_cast<cc::UILabelBase*>(label)) typed->setString(number);
}

cc::BaseAniPlayer* aniPlayerOf(cc::UIBase* box) {
    auto* animated = dynamic_cast<cc::UIAniBox*>(box);
    cc::AniPlayer* player = animated ? animated->getAniPlayer() : nullptr;
    return player ? player->getAniPlayer() : nullptr;
}

void setBarPercent(cc::UIBase* bar, float percent, bool immediate) {
    // The game's progress bar (orv::LocalProgressBar::setPercent) takes the percent here.
}

void setVisible(cc::UIBase* control, bool visible) {
    if (control) control->setVisible(visible);
}

}  // namespace menu
