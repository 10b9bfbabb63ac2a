/*
 * Turns item ids into icons and lays them out as copies of "or4" in "tb1", with both entry points
 * ending in initWithIcon.
 */
#include "forms/feature/UIFormStreakShow.h"

#include "forms/feature/FeatureLookups.h"
#include "forms/feature/StreakIconRow.h"

namespace orv {

void UIFormStreakShow::initWithIconById(const std::vector<int>& itemIds) {
    initWithIcon(feature::itemIcons(itemIds));
}

void UIFormStreakShow::initWithIcon(const std::vector<cc::AnimationID>& icons) {
    feature::layStreakIcons(findChildByName(kFormName, "tb1"), kFormName, "or4", icons);
}

}  // namespace orv
