#include "forms/menu/MenuControls.h"

#include "engine/nodes/label.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIBase.h"

namespace menu {

namespace {

// The first direct child of that class.
template <class T>
T* childOf(cc::UIBase* control) {
    if (!control) return nullptr;
    for (engine::Node* child : control->children()) {
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    }
    return nullptr;
}

}  // namespace

void setLabel(cc::UIBase* label, const std::string& text) {
    if (engine::Label* inner = childOf<engine::Label>(label)) inner->setText(text);
}

void setLabel(cc::UIBase* label, int number) {
    setLabel(label, std::to_string(number));
}

cc::BaseAniPlayer* aniPlayerOf(cc::UIBase* box) {
    auto* animated = dynamic_cast<cc::UIAniBox*>(box);
    cc::AniPlayer* player = animated ? animated->getAniPlayer() : nullptr;
    return player ? player->getAniPlayer() : nullptr;
}

void setBarPercent(cc::UIBase* bar, float percent, bool immediate) {}

void setVisible(cc::UIBase* control, bool visible) {
    if (control) control->setVisible(visible);
}

}  // namespace menu
