/*
 * Decides once, while the form is built, whether it offers the video or the note, and passes the
 * button's action through from the caller.
 */
#include "forms/level/UIFormAdd3Balls.h"

#include <utility>

#include "app/SdkCalls.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/VelmSDK.h"
#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormAdd3Balls::UIFormAdd3Balls(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    // One answer drives both elements, so they cannot both show if availability changes in
    // between.
    const bool ready = sdk::calls().hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL);
    levelsteps::setShown(levelsteps::child(this, "or7"), !ready);
    levelsteps::setShown(levelsteps::child(this, "bt3"), ready);
    if (ready) ADsLogic::trackVideo(ADsLogic::RevivalLevelIn, ADsLogic::VideoShow);
}

UIFormAdd3Balls::~UIFormAdd3Balls() = default;

void UIFormAdd3Balls::setYesButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt3")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
