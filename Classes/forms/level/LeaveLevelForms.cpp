#include "forms/level/LeaveLevelForms.h"

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIBase.h"

namespace orv::levelsteps {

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

}  // namespace orv::levelsteps
