// orv::UIFormOneTimeGift: the one-time gift offer "gift_1". "bt2" starts the purchase of the pack
// (product 12); the dialog stays open until the purchase logic reports the pack bought
// ("oneTimeGiftBuy"), then closes itself. The pack's contents are the purchase logic's. No code opens
// the dialog by name.
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormOneTimeGift : public cc::CreateSimpleT<UIFormOneTimeGift, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "gift_1";
    static constexpr int kProductId = 12;

    explicit UIFormOneTimeGift(cc::CustomControlCreateFuncParameters&& params);
};

}  // namespace orv
