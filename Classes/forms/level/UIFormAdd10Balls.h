// orv::UIFormAdd10Balls: the form "+10balls", the in-level offer of ten more shots for coins. It
// shows the price ("tb2") and the player's coins ("tb5", kept current by "RefreshGolds"); what its
// buy button "bt3" does is the HUD's.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormAdd10Balls : public cc::CreateSimpleT<UIFormAdd10Balls, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "+10balls";

    explicit UIFormAdd10Balls(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormAdd10Balls() override;

    // The price in coins, into "tb2".
    void initPrice(int coins);
    // The touch-end callback of the buy button "bt3".
    void setYesButtonEndCallback(cc::UITouchCallback callback);

private:
    void showCoins();
};

}  // namespace orv
