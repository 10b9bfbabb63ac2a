/*
 * Wires one button of an update notice to the platform's rating flow; the tap itself leaves the
 * form open.
 */
#include "forms/menu/UIFormVersionUpdateTips.h"

#include <utility>

#include "app/SdkCalls.h"

namespace orv {

UIFormVersionUpdateTips::UIFormVersionUpdateTips(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* store = findChildByName(kFormName, "bt3"))
        store->setTouchEndCallback([](cc::UIBase*) { sdk::calls().rateUs(); });
}

}  // namespace orv
