/*
 * Passes the form's video placement and element names to the shared build step, and connects the
 * confirm and cancel buttons to the caller's callbacks.
 */
#include "forms/level/UIFormRestart.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormRestart::UIFormRestart(cc::CustomControlCreateFuncParameters&& params) {
    build(std::move(params), ADsLogic::RetryLevelIn, "bt2", "bt3", "or5");
}

UIFormRestart::~UIFormRestart() = default;

void UIFormRestart::setExitButtonEndCallback(cc::UITouchCallback callback) {
    // Either confirm button may be the visible one, so both get a copy of the callback.
    for (const char* name : {"bt2", "bt3"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormRestart::setCancelButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt1")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
