/*
 * Puts one toast entry on the form, its text pieces in order and its icon.
 */
#include "forms/feature/UIFormAchievements.h"

#include <vector>

#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/Tools.h"

namespace orv {

void UIFormAchievements::initWithString(const std::pair<std::string, cc::AnimationID>& entry) {
    const std::vector<std::string> pieces = Tools::split(entry.first, "_");
    const char* labels[] = {"tb1", "tb2"};
    // Further pieces are ignored: "a_b_c" shows "a" and "b". With a single piece "tb2" keeps the
    // text it had.
    for (size_t i = 0; i < 2 && i < pieces.size(); ++i) {
        if (auto* label = dynamic_cast<cc::UILabelBase*>(findChildByName(kFormName, labels[i])))
            label->setString(pieces[i]);
    }
    if (auto* icon = dynamic_cast<cc::UIAniBox*>(findChildByName(kFormName, "tb3")))
        icon->setAnimationID(entry.second);
}

}  // namespace orv
