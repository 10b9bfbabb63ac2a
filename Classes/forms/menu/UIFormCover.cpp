/*
 * Runs the title screen from loading to leaving. The constructor starts the resource loader, whose
 * progress drives the bar and the percentage; its completion calls onLoaded, which swaps these for
 * the start button. A tap then leads through onStartTapped and a delay to leaveCover, which picks
 * the next scene. Both delays are actions run on the form itself.
 */
#include "forms/menu/UIFormCover.h"

#include <string>

#include "app/config/RemoteConfig.h"
#include "app/resources/LoadResourceProcessor.h"
#include "engine/core/actions/act.h"
#include "forms/menu/MenuControls.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/CommonTools.h"
#include "player/UserManager.h"

namespace orv {

namespace act = engine::act;

UIFormCover::UIFormCover(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    cc::UIBase* percent = findChildByName(kFormName, "tb1");
    cc::UIBase* bar = findChildByName(kFormName, "or3");

    LoadResourceProcessor* processor = LoadResourceProcessor::create();
    // The loading goes on for the caches; the callbacks end with this form.
    processor->setOwner(this);
    processor->setProgressCallback([percent, bar](float p) {
        menu::setBarPercent(bar, p, false);
        menu::setLabel(percent, percentText(p));
    });
    processor->setCompletedCallback([this] { onLoaded(); });

    if (cc::UIBase* start = findChildByName(kFormName, "bt1"))
        start->setTouchEndCallback([this](cc::UIBase*) { onStartTapped(); });
    // Comes last, so that the owner and both callbacks are in place before any loading is
    // reported.
    processor->start(0);
}

UIFormCover::~UIFormCover() = default;

std::string UIFormCover::percentText(float percent) {
    // The cast cuts the fraction off: 99.9 gives "99%", so the label does not read full too early.
    return std::to_string(static_cast<int>(percent)) + "%";
}

void UIFormCover::onLoaded() {
    cc::UIBase* percent = findChildByName(kFormName, "tb1");
    // Set here directly, so the label reads full whatever the last progress value was.
    menu::setLabel(percent, "100%");
    menu::setVisible(findChildByName(kFormName, "or3"), false);
    menu::setVisible(findChildByName(kFormName, "or5"), false);
    run(act::sequence({act::delay(kRevealDelay), act::call([this] {
                           menu::setVisible(findChildByName(kFormName, "tb1"), false);
                           cc::VelmActionDataManager::getInstance()->runActionByNode(
                               findChildByName(kFormName, "or4"), kReadyAction, -1);
                           menu::setVisible(findChildByName(kFormName, "bt1"), true);
                           menu::setVisible(findChildByName(kFormName, "or8"), true);
                       })}));
}

void UIFormCover::onStartTapped() {
    // Touch off first: a second tap during the wait does nothing.
    setTouchEnable(false);
    menu::setVisible(findChildByName(kFormName, "bt1"), false);
    menu::setVisible(findChildByName(kFormName, "tb2"), true);
    // Leaving is scheduled before the ad is asked for and does not wait for its outcome.
    run(act::sequence({act::delay(kLeaveDelay), act::call([this] { leaveCover(); })}));
    GameData::getInstance()->showOpenAds();
}

void UIFormCover::leaveCover() {
    UserManager* user = UserManager::getInstance();
    if (user->userRef->isNewPlayer) {
        RemoteConfig::closeUseSubfield();
        // Cleared before the scene changes, so a later pass through here goes to the menu.
        user->setNewPlayer(false);
        CommonTools::replaceScene<CommonTools::FadeTransition>(kGameScene, kSceneFade);
        return;
    }
    CommonTools::replaceScene<CommonTools::FadeTransition>(kMenuScene, kSceneFade);
}

}  // namespace orv
