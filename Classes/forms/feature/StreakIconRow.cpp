/*
 * Lays out reward icons in a centred row by copying an editor template once per icon and placing
 * each copy by its index.
 */
#include "forms/feature/StreakIconRow.h"

#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv::feature {

// Three icons stand at -130, 0 and 130, two at -65 and 65.
float streakIconX(int i, int n) {
    return -kStreakIconSpacing / 2 * static_cast<float>(n - 1) + kStreakIconSpacing * static_cast<float>(i);
}

void layStreakIcons(cc::UIBase* holder, const std::string& formName, const std::string& templateName,
                    const std::vector<cc::AnimationID>& icons) {
    if (!holder) return;
    const int n = static_cast<int>(icons.size());
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (int i = 0; i < n; ++i) {
        cc::UIBase* cell = ui->createUIControlByName(formName, templateName, true);
        if (!cell) continue;
        if (auto* icon = dynamic_cast<cc::UIAniBox*>(cell->findChildByName(formName, "tb3")))
            icon->setAnimationID(icons[static_cast<size_t>(i)]);
        holder->addChild(cell);
        // The place depends on i and the full count, so a copy that could not be built leaves a
        // gap and the others do not shift.
        cell->setPosition(streakIconX(i, n), 0);
    }
}

}  // namespace orv::feature
