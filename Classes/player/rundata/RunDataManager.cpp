/*
 * Creates the runtime data readers, fills them one by one and deletes them with the manager.
 */
#include "player/rundata/RunDataManager.h"

#include <memory>

#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

template <class Reader>
void add(std::vector<RDDelegate*>& datas) {
    // The unique_ptr owns the reader while init() runs, so an exception there frees it; release()
    // then hands ownership to the list.
    auto reader = std::make_unique<Reader>();
    reader->init();
    datas.push_back(reader.release());
}

}  // namespace

RunDataManager::~RunDataManager() {
    for (RDDelegate* data : datas_)
        delete data;
    datas_.clear();
}

// Call once: a second call would append another set, while findData() would still return the
// first.
bool RunDataManager::initDatas() {
    add<RDMissionData>(datas_);
    add<RDDailyBonusData>(datas_);
    add<RDItemData>(datas_);
    add<RDRankData>(datas_);
    add<RDTeachData>(datas_);
    add<RDGameGuideData>(datas_);
    add<RDShopData>(datas_);
    add<RDLevelBoostData>(datas_);
    add<RDLevelPropData>(datas_);
    add<RDWinStreakData>(datas_);
    add<RDAchievementData>(datas_);
    add<RDChallengeData>(datas_);
    add<RDIconFly>(datas_);
    add<RDTMissionData>(datas_);
    return true;
}

}  // namespace orv
