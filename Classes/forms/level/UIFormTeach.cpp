/*
 * Shows one tutorial animation in the box "tb1", given as an animation id or as a ready skeleton,
 * and plays the form's out action when "bt2" is tapped.
 */
#include "forms/level/UIFormTeach.h"

#include <utility>

#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIAniBox.h"

namespace orv {

UIFormTeach::UIFormTeach(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (cc::UIBase* close = levelsteps::child(this, "bt2")) {
        close->setTouchEndCallback([this](cc::UIBase*) { runOutAction(); });
    }
}

UIFormTeach::~UIFormTeach() = default;

void UIFormTeach::initWithAni(const cc::AnimationID& animation) {
    // Stored before the box is looked up, so getAnimation answers even when "tb1" is missing or is
    // no animated box.
    animation_ = animation;
    if (auto* box = dynamic_cast<cc::UIAniBox*>(levelsteps::child(this, "tb1")))
        box->setAnimationID(animation);
}

void UIFormTeach::initWithAni(cc::Spine* skeleton) {
    cc::UIBase* box = levelsteps::child(this, "tb1");
    if (!skeleton || !box) return;
    box->addChild(skeleton);
}

}  // namespace orv
