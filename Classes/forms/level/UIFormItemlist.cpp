#include "forms/level/UIFormItemlist.h"

#include "engine/nodes/sprite.h"
#include "forms/level/LevelFormTools.h"
#include "orvCore/component/ui/UIAniBox.h"

namespace orv {

void UIFormItemlist::initWithItem(engine::Sprite* sprite, int count, bool hideMarker) {
    if (cc::UIBase* icon = levelform::child(this, "tb1"); icon && sprite) levelform::reparent(sprite, icon);
    showCount(count, hideMarker);
}

void UIFormItemlist::initWithItem(const cc::AnimationID& icon, int count, bool hideMarker) {
    if (auto* box = dynamic_cast<cc::UIAniBox*>(levelform::child(this, "tb1"))) box->setAnimationID(icon);
    showCount(count, hideMarker);
}

void UIFormItemlist::showCount(int count, bool hideMarker) {
    levelform::setNumber(levelform::child(this, "tb2"), count);
    levelform::show(levelform::child(this, "or2"), !hideMarker);
}

}  // namespace orv
