/*
 * Sets up the quit dialog through the shared LeaveLevelForm construction and wires its two own
 * buttons to the caller's callbacks.
 */
#include "forms/level/UIFormExit.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormExit::UIFormExit(cc::CustomControlCreateFuncParameters&& params) {
    // "bt3" is the plain button, the same one setRestartButtonEndCallback wires; the nulls mean
    // there is no alternative or waiting button.
    build(std::move(params), ADsLogic::RetryPause, "bt3", nullptr, nullptr);
}

UIFormExit::~UIFormExit() = default;

void UIFormExit::setYesButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

void UIFormExit::setRestartButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt3")) button->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
