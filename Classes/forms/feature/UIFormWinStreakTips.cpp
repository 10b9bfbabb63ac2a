/*
 * Wires the two buttons of the streak warning and fills its icon row. The close button is bound
 * once in the constructor, while the exit action and the icons come from the caller afterwards;
 * item ids are turned into icons first, so both fill methods end in the same layout call.
 */
#include "forms/feature/UIFormWinStreakTips.h"

#include "forms/feature/FeatureLookups.h"
#include "forms/feature/StreakIconRow.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace orv {

UIFormWinStreakTips::UIFormWinStreakTips(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* close = findChildByName(kFormName, "bt3")) {
        // The button's callback holds a weak reference, so a touch that arrives after the form is
        // gone does nothing.
        cc::WeakNodeRef<UIFormWinStreakTips> self(this);
        close->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormWinStreakTips* form = self.get()) form->runOutAction();
        });
    }
}

void UIFormWinStreakTips::setExitButtonCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* exit = findChildByName(kFormName, "bt2")) exit->setTouchEndCallback(std::move(callback));
}

void UIFormWinStreakTips::initWithIconById(const std::vector<int>& itemIds) {
    initWithIcon(feature::itemIcons(itemIds));
}

void UIFormWinStreakTips::initWithIcon(const std::vector<cc::AnimationID>& icons) {
    feature::layStreakIcons(findChildByName(kFormName, "tb2"), kFormName, "or7", icons);
}

}  // namespace orv
