/*
 * Provides the shared set-up of forms for leaving a level. A derived form passes its control names
 * to build, which draws a layout choice, hands the buttons to the ad logic and fills the title and
 * board; the button callback and item row are set separately.
 */
#include "forms/level/LeaveLevelForms.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIBase.h"

namespace orv {

namespace {

// A null name means the form has no such control, and the null result is passed on to the ad
// logic.
cc::UIBase* optionalChild(cc::UIBase* form, const char* name) {
    return name ? levelsteps::child(form, name) : nullptr;
}

}  // namespace

void LeaveLevelForm::build(cc::CustomControlCreateFuncParameters&& params, ADsLogic::VideoTrackType videoKind,
                           const char* plain, const char* alternative, const char* waiting) {
    initWith(std::move(params));
    layoutChoice_ = levelsteps::drawLayoutChoice();
    // Choice 1 uses "bt4" as the video button and any other choice "bt5"; the one not chosen is
    // hidden.
    cc::UIBase* video = levelsteps::child(this, layoutChoice_ == 1 ? "bt4" : "bt5");
    levelsteps::setShown(levelsteps::child(this, layoutChoice_ == 1 ? "bt5" : "bt4"), false);
    ADsLogic::adBtnVisibleLogic(videoKind, optionalChild(this, plain), video, optionalChild(this, waiting),
                                optionalChild(this, alternative), !levelsteps::isChallenge());
    levelsteps::setText(levelsteps::child(this, "tb5"), levelsteps::levelTitle());
    levelsteps::setShown(levelsteps::child(this, "tb6"), true);
    const int d = levelsteps::difficulty();
    levelsteps::showBoard(this, d, {7, 12});
    initLabel(d, false);
}

void LeaveLevelForm::setVideoButtonEndCallback(const cc::UITouchCallback& callback) {
    // Both buttons get the callback, so it works whichever layout was drawn.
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
