/*
 * Wires the button of a rating dialog: a tap asks the platform for the app's page by package name,
 * then closes the form.
 */
#include "forms/menu/UIFormRateus.h"

#include <utility>

#include "app/SdkCalls.h"
#include "app/sdk/BuildSettings.h"

namespace orv {

UIFormRateus::UIFormRateus(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* rate = findChildByName(kFormName, "bt1")) {
        rate->setTouchEndCallback([this](cc::UIBase*) {
            sdk::calls().getApp(BuildSettings::appPackage);
            runOutAction();
        });
    }
}

}  // namespace orv
