#include "forms/level/UIFormRestart.h"

#include <utility>

#include "forms/level/LeaveLevelForms.h"
#include "forms/level/LevelFormSteps.h"

namespace orv {

UIFormRestart::UIFormRestart(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    layoutChoice_ = levelsteps::buildLeaveLevelForm(this, ADsLogic::RetryLevelIn, "bt2", "bt3", "or5");
}

UIFormRestart::~UIFormRestart() = default;

void UIFormRestart::setExitButtonEndCallback(cc::UITouchCallback callback) {
    for (const char* name : {"bt2", "bt3"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormRestart::setCancelButtonEndCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* button = levelsteps::child(this, "bt1")) button->setTouchEndCallback(std::move(callback));
}

void UIFormRestart::setVideoButtonEndCallback(cc::UITouchCallback callback) {
    for (const char* name : {"bt4", "bt5"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void UIFormRestart::initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    levelsteps::layOutItemRow(levelsteps::child(this, "tb3"), levelsteps::child(this, "tb6"), false, cells,
                              badge);
}

void UIFormRestart::initLabel(int difficulty, bool) {
    levelsteps::colourLabels(this, difficulty, "tb5", {"tb4"}, {"tb6"});
}

}  // namespace orv
