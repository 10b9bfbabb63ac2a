/*
 * Fills the two numbers of the coin offer: the price when the caller passes it, the player's coins
 * at opening and again on the refresh broadcast.
 */
#include "forms/level/UIFormAdd10Balls.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/UserManager.h"

namespace orv {

UIFormAdd10Balls::UIFormAdd10Balls(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // Must follow initWith, because the label is looked up among the elements built there.
    showCoins();
    // The broadcast holds a weak reference, so a call after the form is gone does nothing.
    cc::WeakNodeRef<UIFormAdd10Balls> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshGolds", this, [self] {
        if (UIFormAdd10Balls* form = self.get()) form->showCoins();
    });
}

UIFormAdd10Balls::~UIFormAdd10Balls() = default;

void UIFormAdd10Balls::showCoins() {
    levelsteps::setText(levelsteps::child(this, "tb5"), UserManager::getInstance()->getGolds());
}

void UIFormAdd10Balls::initPrice(int coins) {
    levelsteps::setText(levelsteps::child(this, "tb2"), coins);
}

void UIFormAdd10Balls::setYesButtonEndCallback(cc::UITouchCallback callback) {
    // Without the button the callback is dropped silently.
    if (cc::UIBase* button = levelsteps::child(this, "bt3")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
