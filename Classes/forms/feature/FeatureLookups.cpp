/*
 * Bounds-checked access to the item table and the time-limited mission list. Anything outside them
 * comes back as null or an empty animation, so the forms need no range checks.
 */
#include "forms/feature/FeatureLookups.h"

#include "player/MissionSystem.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv::feature {

const ItemData* itemRow(int itemId) {
    const RDItemData* table = RunDataManager::find<RDItemData>();
    if (!table || itemId < 0 || static_cast<size_t>(itemId) >= table->items.size()) return nullptr;
    // Points into the table itself, not to a copy.
    return &table->items[static_cast<size_t>(itemId)];
}

std::vector<cc::AnimationID> itemIcons(const std::vector<int>& itemIds) {
    std::vector<cc::AnimationID> icons;
    icons.reserve(itemIds.size());
    for (int id : itemIds) {
        const ItemData* row = itemRow(id);
        // A missing row still takes its place, so icon i always belongs to id i.
        icons.push_back(row ? row->icon : cc::AnimationID());
    }
    return icons;
}

const TMission* timeLimitRecord() {
    const MissionSystem* missions = MissionSystem::getInstance();
    const std::vector<TMission>& list = missions->timeLimitList();
    if (missions->tIndex < 0 || static_cast<size_t>(missions->tIndex) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(missions->tIndex)];
}

}  // namespace orv::feature
