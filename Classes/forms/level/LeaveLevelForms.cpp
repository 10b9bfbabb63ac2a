#include "forms/level/LeaveLevelForms.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIBase.h"

namespace orv {
namespace levelsteps {

namespace {

cc::UIBase* optionalChild(cc::UIBase* form, const char* name) {
    return name ? child(form, name) : nullptr;
}

}  // namespace

int buildLeaveLevelForm(cc::UIBase* form, ADsLogic::VideoTrackType videoKind, const char* plain,
                        const char* alternative, const char* waiting) {
    const bool challenge = isChallenge();
    const int choice = drawLayoutChoice();
    cc::UIBase* video = child(form, choice == 1 ? "bt4" : "bt5");
    setShown(child(form, choice == 1 ? "bt5" : "bt4"), false);
    ADsLogic::adBtnVisibleLogic(videoKind, optionalChild(form, plain), video, optionalChild(form, waiting),
                                optionalChild(form, alternative), !challenge);
    setText(child(form, "tb5"), levelTitle());
    setShown(child(form, "tb6"), true);
    const int d = difficulty();
    showBoard(form, d, {7, 12});
    colourLabels(form, d, "tb5", {"tb4"}, {"tb6"});
    return choice;
}

}  // namespace levelsteps

void LeaveLevelForm::build(cc::CustomControlCreateFuncParameters&& params, ADsLogic::VideoTrackType videoKind,
                           const char* plain, const char* alternative, const char* waiting) {
    initWith(std::move(params));
    layoutChoice_ = levelsteps::buildLeaveLevelForm(this, videoKind, plain, alternative, waiting);
}

void LeaveLevelForm::setVideoButtonEndCallback(cc::UITouchCallback callback) {
    for (const char* name : {"bt4", "bt5"}) {
        if (cc::UIBase* button = levelsteps::child(this, name)) button->setTouchEndCallback(callback);
    }
}

void LeaveLevelForm::initWithItemList(const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    levelsteps::layOutItemRow(levelsteps::child(this, "tb3"), levelsteps::child(this, "tb6"), false, cells,
                              badge);
}

void LeaveLevelForm::initLabel(int difficulty, bool) {
    levelsteps::colourLabels(this, difficulty, "tb5", {"tb4"}, {"tb6"});
}

}  // namespace orv
