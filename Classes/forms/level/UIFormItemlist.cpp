/*
 * Fills one item cell: a sprite is moved into "tb1", or an icon is set on it, and both ways end in
 * showCount for the number and the marker.
 */
#include "forms/level/UIFormItemlist.h"

#include "engine/core/counted.h"
#include "engine/nodes/sprite.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIAniBox.h"

namespace orv {

void UIFormItemlist::initWithItem(engine::Sprite* sprite, int count, bool hideMarker) {
    cc::UIBase* icon = levelsteps::child(this, "tb1");
    // Without a place or a sprite the count and marker are still written, and a sprite passed in
    // stays with its parent.
    if (!icon || !sprite) {
        showCount(count, hideMarker);
        return;
    }
    // The sprite may sit elsewhere: it moves here, kept alive across the move.
    engine::Ptr<engine::Node> keep(sprite);
    if (sprite->parent()) sprite->detach(false);
    icon->addChild(sprite);
    showCount(count, hideMarker);
}

void UIFormItemlist::initWithItem(const cc::AnimationID& icon, int count, bool hideMarker) {
    if (auto* box = dynamic_cast<cc::UIAniBox*>(levelsteps::child(this, "tb1"))) box->setAnimationID(icon);
    showCount(count, hideMarker);
}

void UIFormItemlist::showCount(int count, bool hideMarker) {
    levelsteps::setText(levelsteps::child(this, "tb2"), count);
    levelsteps::setShown(levelsteps::child(this, "or2"), !hideMarker);
}

}  // namespace orv
