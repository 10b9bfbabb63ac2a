/*
 * Answers yes-or-no questions from the achievement and user singletons, reading their current data
 * on each call and caching nothing.
 */
#include "forms/menu/MenuRules.h"

#include <algorithm>

#include "app/config/RemoteConfig.h"
#include "player/AchievementSystem.h"
#include "player/UserManager.h"

namespace menu {

namespace {
constexpr size_t kUnlockRowsScanned = 17;
}

bool achievementsOpen() {
    if (!RemoteConfig::getAchiRemoveConfig()) return false;
    const auto* rows = AchievementSystem::getInstance()->rows;
    if (!rows) return false;
    const int top = UserManager::getInstance()->userRef->topLevelId;
    // Shorter tables are scanned whole; the minimum keeps the index inside rows.
    const size_t scan = std::min(rows->size(), kUnlockRowsScanned);
    for (size_t i = 0; i < scan; ++i) {
        if (top >= (*rows)[i].unlockLevel) return true;
    }
    return false;
}

bool achievementRewardWaiting() {
    for (const auto& [id, archive] : AchievementSystem::getInstance()->archives) {
        // An archive at stage 3 with two rewarded stages has one reward waiting.
        if (archive.stage > static_cast<int>(archive.rewardedStages.size())) return true;
    }
    return false;
}

}  // namespace menu
