#include "forms/level/UIFormExit.h"

#include <utility>

#include "forms/level/LeaveLevelForms.h"
#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormExit::UIFormExit(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    layoutChoice_ = levelsteps::buildLeaveLevelForm(this, ADsLogic::RetryPause, "bt3", nullptr, nullptr);
}

UIFormExit::~UIFormExit() = default;

void UIFormExit::setYesButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt2")) button->setTouchEndCallback(std::move(callback));
}

void UIFormExit::setRestartButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt3")) button->setTouchEndCallback(std::move(callback));
}

void UIFormExit::setVideoButtonEndCallback(cc::UITouchCallback callback) {
    for (const char* name : {"bt4", "bt5"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormExit::initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    levelsteps::layOutItemRow(levelsteps::child(this, "tb3"), levelsteps::child(this, "tb6"), false, cells,
                              badge);
}

void UIFormExit::initLabel(int difficulty, bool) {
    levelsteps::colourLabels(this, difficulty, "tb5", {"tb4"}, {"tb6"});
}

}  // namespace orv
