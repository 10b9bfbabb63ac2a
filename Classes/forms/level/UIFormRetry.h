// orv::UIFormRetry: the form "retry", shown once a level is lost for good. It repeats the level's
// title and board, offers the two pre-level props for the next try (prop 6, five extra shots, in
// "bt5"; prop 4, lightning ball, in "bt6"), which can be bought on the spot, and offers a retry
// ("bt4", or "bt3" beside a video offer), a retry through a rewarded video (one of "bt1" / "bt7" by
// the layout choice, with the waiting note "or16") and leaving ("bt2"). The form asks for the video
// itself; its reward reaches the HUD as "FailRetryVideoReward". The HUD wires the rest:
//
//   auto* retry = dynamic_cast<orv::UIFormRetry*>(ui->popUpFormByName("retry", false));
//   retry->setRetryButtonEndCallback([=](cc::UIBase*) { retry->updatePropNum(); ... });
//   retry->setExitButtonEndCallback(...);
//   videoGivesBomb = retry->getLayoutChoice() == 1;
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormRetry : public cc::CreateSimpleT<UIFormRetry, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "retry";
    // The props the form offers for the next try.
    static constexpr int kExtraShotsProp = 6;
    static constexpr int kLightningProp = 4;
    // What a bought prop box adds.
    static constexpr int kBoughtProps = 3;
    // The reward kind of the form's rewarded video ("FailRetryVideoReward").
    static constexpr int kVideoRewardKind = 6;

    // Fills the whole form; there is no separate initialisation call.
    explicit UIFormRetry(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormRetry() override;

    // Both retry buttons, "bt4" and "bt3".
    void setRetryButtonEndCallback(cc::UITouchCallback callback);
    // "bt2".
    void setExitButtonEndCallback(cc::UITouchCallback callback);
    // Takes the props whose boxes are checked for the next attempt: one of each from the player and
    // its game-data flag set. Props are taken once per form, and only while the player has one.
    void updatePropNum();

    // The title "tb3" and, by difficulty, the outline of "tb3" and the text colour of "tb1".
    void initLabel(int difficulty, bool challenge);
    // The marks and counts of the two prop boxes from the form's stocks.
    void initProp();
    // The taps of the two prop boxes.
    void initCallBack();

    // 1: the video button is "bt1" (a video retry gives the free bomb); 0: "bt7" (the fire ball).
    int getLayoutChoice() const { return layoutChoice_; }
    int getLightningStock() const { return lightningStock_; }
    int getExtraShotsStock() const { return extraShotsStock_; }

private:
    void readStocks();
    void initVideoOffer(bool challenge);
    void onVideoButton(cc::UIBase* pressed);
    // The tap of a prop box: its prop, the box, its badge shown when it is in stock and unchecked.
    void onPropBox(int prop, cc::UIBase* box, const char* badge);
    void openItemShop(int prop);
    int& stockOf(int prop) { return prop == kLightningProp ? lightningStock_ : extraShotsStock_; }

    int lightningStock_ = 0;   // prop 4
    int extraShotsStock_ = 0;  // prop 6
    int layoutChoice_ = 0;
    bool propsTaken_ = false;
};

}  // namespace orv
