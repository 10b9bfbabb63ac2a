/*
 * Presents a fixed gift and shows it in a reward pop-up when the player collects it. The button
 * adds nothing to the stock; granting and showing read the same list, so they agree.
 */
#include "forms/menu/UIFormVersionUpdateGift.h"

#include <utility>

#include "engine/core/queue.h"
#include "forms/feature/RewardPopUp.h"
#include "player/UserManager.h"

namespace orv {

UIFormVersionUpdateGift::UIFormVersionUpdateGift(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* collect = findChildByName(kFormName, "bt2")) {
        collect->setTouchEndCallback([this](cc::UIBase*) {
            setTouchEnable(false);
            // Captures nothing, so it does not need this form to exist when the queue runs it.
            engine::MainQueue::shared().post([] { showGift(); });
            runOutAction();
        });
    }
}

const std::vector<Goods>& UIFormVersionUpdateGift::gift() {
    static const std::vector<Goods> kGift{{0, 50}, {1, 1}, {2, 1}};
    return kGift;
}

void UIFormVersionUpdateGift::grantGift() {
    UserManager* user = UserManager::getInstance();
    for (const Goods& goods : gift())
        user->addItem(goods.id, goods.count);
}

void UIFormVersionUpdateGift::showGift() {
    feature::popUpReward(gift(), 1, nullptr);
}

}  // namespace orv
