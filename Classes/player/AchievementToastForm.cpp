/*
 * Opens the achievement toast by its form name and hands it the entry through a cast to the toast
 * interface.
 */
#include "player/AchievementToastForm.h"

#include "engine/services/log.h"
#include "orvCore/component/ui/UIManager.h"

cc::UIBase* AchievementToastForm::popUp(const std::pair<std::string, cc::AnimationID>& entry) {
    cc::UIBase* shown = cc::UIManager::getInstance()->popUpFormByName(kFormName, false);
    if (!shown) {
        engine::log::warn("achievement toast: \"%s\" cannot be built", kFormName);
        return nullptr;
    }
    // The interface is not a UIBase, so only a runtime cast can reach it; a form of another class
    // stays shown but unfilled.
    if (auto* toast = dynamic_cast<AchievementToastForm*>(shown)) toast->initWithString(entry);
    return shown;
}
