/*
 * Wires a gift offer whose buy button only starts a payment; the form closes when the refresh
 * function it registered under "oneTimeGiftBuy" is called.
 */
#include "forms/menu/UIFormOneTimeGift.h"

#include <utility>

#include "app/SdkCalls.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

UIFormOneTimeGift::UIFormOneTimeGift(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("oneTimeGiftBuy", this,
                                                                    [this] { runOutAction(); });
    if (cc::UIBase* buy = findChildByName(kFormName, "bt2"))
        buy->setTouchEndCallback([](cc::UIBase*) { sdk::calls().pay(kProductId); });
}

}  // namespace orv
