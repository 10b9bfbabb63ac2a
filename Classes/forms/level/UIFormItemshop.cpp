/*
 * Shows one offer and takes its price from the player's coins. The constructor fills the coin
 * label and registers refreshCoins for the "RefreshGolds" broadcast; the opener then sets the
 * offer and the two button callbacks. The confirm callback is expected to call isBuySuccess, which
 * decides on a fresh balance and either spends or leads to the coin shop. What was bought is
 * granted by the caller.
 */
#include "forms/level/UIFormItemshop.h"

#include <cstdio>

#include "app/SdkCalls.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

UIFormItemshop::UIFormItemshop(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    refreshCoins();
    // The registered function holds a weak reference, so a broadcast that comes after the form is
    // gone does nothing.
    cc::WeakNodeRef<UIFormItemshop> self(this);
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshGolds", this, [self] {
        if (UIFormItemshop* shop = self.get()) shop->refreshCoins();
    });
}

void UIFormItemshop::refreshCoins() {
    coins_ = UserManager::getInstance()->getGolds();
    levelsteps::setText(levelsteps::child(this, "tb4"), coins_);
}

void UIFormItemshop::initWithItem(int price, const std::string& name, const cc::AnimationID& icon) {
    levelsteps::setText(levelsteps::child(this, "tb5"), price);
    levelsteps::setText(levelsteps::child(this, "tb6"), name);
    if (auto* box = dynamic_cast<cc::UIAniBox*>(levelsteps::child(this, "tb2"))) box->setAnimationID(icon);
}

bool UIFormItemshop::isBuySuccess(int price) {
    UserManager* user = UserManager::getInstance();
    coins_ = user->getGolds();
    // Coins equal to the price are enough: with 50 coins a price of 50 passes and 51 fails.
    if (coins_ < price) {
        if (user->isFirstLackCoin) {
            char data[48];
            std::snprintf(data, sizeof data, "level,level_%d", user->userRef->topLevelId);
            sdk::calls().trackEvent("firstlackcoin_passlevels", data);
            // Cleared in memory for this run and in the settings for later ones, so the event is
            // not sent twice.
            user->isFirstLackCoin = false;
            writeSetting(SettingsKeys::UserDefault_IsFirstLackCoin, false);
        }
        cc::UIManager::getInstance()->popUpFormByName("shop", false);
        return false;
    }
    // Coins are item 0, so spending adds a negative count. Every successful call spends again:
    // call it once per purchase.
    user->addItem(0, -price);
    return true;
}

void UIFormItemshop::setConfirmButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* buy = levelsteps::child(this, "bt1")) buy->setTouchEndCallback(std::move(callback));
}

void UIFormItemshop::setExitButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* leave = levelsteps::child(this, "bt2")) leave->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
