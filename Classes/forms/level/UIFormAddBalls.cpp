/*
 * Builds the confirmation from its layout and hands the caller's two callbacks to its buttons; it
 * takes no decision of its own.
 */
#include "forms/level/UIFormAddBalls.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormAddBalls::UIFormAddBalls(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
}

UIFormAddBalls::~UIFormAddBalls() = default;

void UIFormAddBalls::setConfirmButtonEndCallback(cc::UITouchCallback callback) {
    // A layout without this button ignores the callback, and the form still opens.
    if (cc::UIBase* button = levelsteps::child(this, "bt1")) button->setTouchEndCallback(std::move(callback));
}

void UIFormAddBalls::setCancelButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
