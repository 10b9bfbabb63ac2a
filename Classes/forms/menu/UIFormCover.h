// orv::UIFormCover: the form "cover", the title screen after the preload. It loads the resources of
// "resourceConfig.json" one per frame with a bar ("or3") and a percentage ("tb1"), then shows its
// start button "bt1". A tap asks for the app-start interstitial and, 2 s later, leaves: a new player
// straight into the game scene (4), everyone else to the main menu (3, which becomes the single-map
// menu 6 while the paged menu is off). For a new player the tap also settles, once, whether the
// paged menu is used.
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormCover : public cc::CreateSimpleT<UIFormCover, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "cover";
    static constexpr int kReadyAction = 177;
    static constexpr double kRevealDelay = 0.001;
    static constexpr double kLeaveDelay = 2.0;
    static constexpr float kSceneFade = 1.0f;
    static constexpr int kGameScene = 4;
    static constexpr int kMenuScene = 3;

    explicit UIFormCover(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormCover() override;

    void initUI() {}

    // The percent label's text for a loading percentage: its whole part and "%".
    static std::string percentText(float percent);

private:
    void onLoaded();
    void onStartTapped();
    void leaveCover();
};

}  // namespace orv
