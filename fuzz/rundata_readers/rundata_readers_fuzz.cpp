// Loads arbitrary bytes as "gamedata.bin", builds every runtime data reader over them and checks
// what the readers promise: rewards name items 0..6 with counts of 1..1,000,000, and an
// achievement's stage lists run in step.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// Shared by the shop and achievement checks below: traps on the first entry whose item or count
// may not be granted, and accepts an empty list.
void checkGoods(const std::vector<orv::Goods>& goods) {
    for (const orv::Goods& g : goods) {
        if (!orv::isGrantable(g)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    // Both singletons are rebuilt for each input, and the order matters: the game data has to be
    // loaded before initDatas, because the readers are built from it.
    cc::EditorDataManager::destroyInstance();
    cc::InputStream stream(data, size);
    cc::EditorDataManager::getInstance()->loadGameData(stream, "fuzz");
    orv::RunDataManager::destroyInstance();
    orv::RunDataManager::getInstance()->initDatas();

    // A reader that find does not return is skipped, here and in the three blocks below, so input
    // without that data still passes.
    if (auto* shop = orv::RunDataManager::find<orv::RDShopData>()) {
        for (const auto& bag : shop->goldBags)
            checkGoods(bag.goods);
        for (const auto& bag : shop->giftBags)
            checkGoods(bag.goods);
    }
    if (auto* bonus = orv::RunDataManager::find<orv::RDDailyBonusData>()) {
        for (const orv::Bonus& day : bonus->bonuses) {
            // The ids and the goods are parallel lists, with the id taken from one and the count
            // from the other at the same index. The sizes must be compared first, or the loop
            // could read past the end of goodsIds.
            if (day.goods.size() != day.goodsIds.size()) __builtin_trap();
            for (size_t i = 0; i < day.goods.size(); ++i) {
                if (!orv::isGrantable(day.goodsIds[i], day.goods[i].second)) __builtin_trap();
            }
        }
    }
    if (auto* achievements = orv::RunDataManager::find<orv::RDAchievementData>()) {
        for (const orv::AchievementData& a : achievements->achievements) {
            // The thresholds set the number of stages, and the seven other lists must match it: an
            // achievement with 3 thresholds needs exactly 3 entries in each, since a stage is one
            // index into all of them.
            const size_t n = a.thresholds.size();
            if (a.stageRewards.size() != n || a.stageIcons1.size() != n || a.stageIcons2.size() != n ||
                a.stageTexts3.size() != n || a.stageTexts4.size() != n || a.stageIcons5.size() != n ||
                a.stageNumbers.size() != n)
                __builtin_trap();
            for (const auto& rewards : a.stageRewards)
                checkGoods(rewards);
            for (int64_t number : a.stageNumbers) {
                if (number < 0) __builtin_trap();
            }
        }
    }
    if (auto* streak = orv::RunDataManager::find<orv::RDWinStreakData>()) {
        for (const orv::WinStreak& stage : streak->stages) {
            // Only the item ids are checked here, against the range 0 to 6; no counts are looked
            // at.
            for (int id : stage.rewardIds) {
                if (id < 0 || id > 6) __builtin_trap();
            }
        }
    }
    return 0;
}
