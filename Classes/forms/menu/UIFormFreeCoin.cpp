/*
 * Decides while the form is built whether to offer a video for double coins, and shows the
 * matching set of controls. The collect buttons and the video's reward event all end in
 * grantAndClose, where one flag lets only the first of them pay. The payment itself is posted to
 * the main queue and does not use the form, so it can run while the form closes.
 */
#include "forms/menu/UIFormFreeCoin.h"

#include <utility>
#include <vector>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/queue.h"
#include "forms/feature/RewardPopUp.h"
#include "forms/menu/MenuControls.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

bool UIFormFreeCoin::videoOfferAllowed() {
    if (!sdk::calls().isNetworkConnected()) return false;
    if (!sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) return false;
    // A record with level 10 and times 3 allows the offer from top level 10 on, while the counter
    // stands at 0, 1 or 2.
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("show_doublecoin_video");
    const UserManager* user = UserManager::getInstance();
    return record.show != 0 && record.level <= static_cast<float>(user->userRef->topLevelId) &&
           record.times > static_cast<float>(user->doublecoinVideoADTimes);
}

UIFormFreeCoin::UIFormFreeCoin(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));

    // The answer is kept because making the offer changes it: with times 1 and a counter of 0 the
    // video is offered, the counter becomes 1, and a second call would say no.
    _videoOffered = videoOfferAllowed();
    if (_videoOffered) {
        UserManager* user = UserManager::getInstance();
        ++user->doublecoinVideoADTimes;
        writeSetting(SettingsKeys::RemoteConfig_DoublecoinVideoADTimes, user->doublecoinVideoADTimes);
        ADsLogic::trackVideo(ADsLogic::DoubleCoin, ADsLogic::VideoShow);
    }
    menu::setVisible(findChildByName(kFormName, "or3"), !_videoOffered);
    menu::setVisible(findChildByName(kFormName, "bt3"), !_videoOffered);
    menu::setVisible(findChildByName(kFormName, "or8"), _videoOffered);
    menu::setVisible(findChildByName(kFormName, "bt4"), _videoOffered);
    menu::setVisible(findChildByName(kFormName, "bt5"), _videoOffered);

    for (const char* name : {"bt3", "bt5", "bt1"}) {
        if (cc::UIBase* button = findChildByName(kFormName, name))
            button->setTouchEndCallback([this](cc::UIBase*) { grantAndClose(1); });
    }
    if (cc::UIBase* watch = findChildByName(kFormName, "bt4"))
        watch->setTouchEndCallback([this](cc::UIBase* button) { onWatchVideo(button); });

    // The doubled reward arrives through this named refresh call, not from the watch button, so
    // starting the video alone grants nothing.
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("DoubleCoinVideoReward", this,
                                                                    [this] { grantAndClose(2); });
}

void UIFormFreeCoin::grantAndClose(int multiplier) {
    // One grant per form: a video watched after a collect button, or a button pressed after the
    // video paid, grants nothing more.
    if (_granted) return;
    _granted = true;
    getReward(multiplier);
    setTouchEnable(false);
    runOutAction();
}

void UIFormFreeCoin::onWatchVideo(cc::UIBase* button) {
    ADsLogic::trackVideo(ADsLogic::DoubleCoin, ADsLogic::VideoClick);
    menu::setVisible(findChildByName(kFormName, "or7"), true);
    // Hiding the watch button keeps it from being pressed for a second video while the form stays
    // open.
    menu::setVisible(button, false);
    UserDimension::add(UserDimension::VideosStarted, 1.0f);
    sdk::calls().showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, kVideoRewardKind);
    ADsLogic::_showAdTime = ADsLogic::now();
}

void UIFormFreeCoin::getReward(int multiplier) {
    // The task captures only the multiplier, and the pop-up's callback holds its own copy of the
    // reward list. A multiplier of 2 makes 10 coins.
    engine::MainQueue::shared().post([multiplier] {
        const std::vector<Goods> reward{{0, kCoins * multiplier}};
        feature::popUpReward(reward, 1, [reward] { UserManager::getInstance()->addItems(reward); });
    });
}

}  // namespace orv
