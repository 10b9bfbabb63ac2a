// orv::UIFormExitGame: the quit-app dialog "exitgame" that the menus' back key opens. On its way in
// it may ask for the quit interstitial, within the daily limit of the remote record "show_quit_ads"
// and not on the first launch; the offer counts when asked for, shown or not. "bt2" ends the app.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormExitGame : public cc::CreateSimpleT<UIFormExitGame, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "exitgame";

    explicit UIFormExitGame(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
