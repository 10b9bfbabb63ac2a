/*
 * Builds the quit dialog: the constructor loads the layout, may ask for a full-screen ad, then
 * wires the button that ends the app.
 */
#include "forms/menu/UIFormExitGame.h"

#include <utility>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/VelmSDK.h"
#include "engine/view/application.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

namespace orv {

UIFormExitGame::UIFormExitGame(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));

    UserManager* user = UserManager::getInstance();
    const int limit = ADsLogic::getExitGameOpenLevel();
    // With a limit of 3, counts 0, 1 and 2 pass and 3 does not; a limit of -1 switches the offer
    // off. The count is raised and saved before the ad is asked for.
    if (sdk::calls().hasFullAd(VelmSDK::AD_GAME_PASSLEVEL) && limit != -1 && user->exitADTimes < limit &&
        user->enterGameTimes >= 2) {
        ++user->exitADTimes;
        writeSetting(SettingsKeys::RemoteConfig_ExitADTimes, user->exitADTimes);
        ADsLogic::showFullAd(FULL_AD_EXIT, VelmSDK::AD_GAME_PASSLEVEL);
    }

    if (cc::UIBase* quit = findChildByName(kFormName, "bt2")) {
        quit->setTouchEndCallback([](cc::UIBase*) {
            if (engine::Application* app = engine::Application::instance()) app->requestExit();
        });
    }
}

}  // namespace orv
