// orv::UIFormItemshop: the pop-up "itemshop" that sells one prop for coins. The pre-level form, the
// retry form and the HUD open it, fill it with the offer and decide what a purchase grants:
//
//   auto* shop = dynamic_cast<orv::UIFormItemshop*>(ui->popUpFormByName("itemshop", false));
//   shop->initWithItem(offer.price, offer.shopCaption, offer.shopIcon);
//   shop->setConfirmButtonEndCallback([=](cc::UIBase*) { if (shop->isBuySuccess(offer.price)) ... });
//
// Elements: coins "tb4" (kept current by "RefreshGolds"), price "tb5", name "tb6", icon "tb2", buy
// "bt1", leave "bt2".
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormItemshop : public cc::CreateSimpleT<UIFormItemshop, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "itemshop";

    explicit UIFormItemshop(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormItemshop() override = default;

    void initWithItem(int price, const std::string& name, const cc::AnimationID& icon);
    // Spends the price when the player has the coins (true). Otherwise opens the coin shop "shop",
    // sends the first lack-of-coins event once in the player's life, and answers false. The coins are
    // read when asked, so a purchase made elsewhere without a broadcast is seen too.
    bool isBuySuccess(int price);

    void setConfirmButtonEndCallback(cc::UITouchCallback callback);
    void setExitButtonEndCallback(cc::UITouchCallback callback);

    // The coins as last shown in "tb4".
    int getCoins() const { return coins_; }

private:
    void refreshCoins();

    int coins_ = 0;
};

}  // namespace orv
