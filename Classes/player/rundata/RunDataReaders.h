// The runtime data readers: one class per game table (the mission readers read two). Each init()
// reads its table from cc::EditorDataManager; a missing table leaves the reader empty and a missing
// cell reads as 0, "" or no animation. Reward pairs that name no item (id outside 0..6) or carry a
// count outside 1..1,000,000 are left out of the reward lists.
#pragma once

#include <map>
#include <vector>

#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

// The editor table numbers.
enum RunDataTable : int {
    RD_TABLE_ITEM = 1,
    RD_TABLE_MISSION = 2,
    RD_TABLE_HARD_MISSION = 3,
    RD_TABLE_LEVEL_BOOST = 4,
    RD_TABLE_LEVEL_PROP = 5,
    RD_TABLE_DAILY_BONUS = 6,
    RD_TABLE_RANK = 7,
    RD_TABLE_TEACH = 8,
    RD_TABLE_GUIDE = 9,
    RD_TABLE_SHOP = 10,
    RD_TABLE_WIN_STREAK = 11,
    RD_TABLE_ACHIEVEMENT = 12,
    RD_TABLE_CHALLENGE = 14,
    RD_TABLE_ICON_FLY = 15,
    RD_TABLE_TIME_MISSION = 16,
};

class RDMissionData : public RDDelegate {
public:
    bool init() override;
    std::vector<Mission> normalMissions;  // table 2
    std::vector<Mission> hardMissions;    // table 3
};

class RDDailyBonusData : public RDDelegate {
public:
    bool init() override;
    std::vector<Bonus> bonuses;  // row i = day i + 1 of the seven-day cycle
};

class RDItemData : public RDDelegate {
public:
    bool init() override;
    std::vector<ItemData> items;  // row index = item id
};

class RDRankData : public RDDelegate {
public:
    bool init() override;
    std::vector<RankData> ranks;  // row index = league level - 1
};

class RDTeachData : public RDDelegate {
public:
    bool init() override;
    std::vector<LevelTeach> teaches;
};

class RDGameGuideData : public RDDelegate {
public:
    bool init() override;
    std::vector<GuideData> guides;
};

class RDShopData : public RDDelegate {
public:
    bool init() override;
    std::vector<GoldBag> goldBags;  // products 1..goldBags.size()
    std::vector<GiftBag> giftBags;  // the products after them
};

class RDLevelBoostData : public RDDelegate {
public:
    bool init() override;
    std::vector<LevelBoost> boosts;
};

class RDLevelPropData : public RDDelegate {
public:
    bool init() override;
    std::vector<LevelProp> props;
};

class RDWinStreakData : public RDDelegate {
public:
    bool init() override;
    std::vector<WinStreak> stages;
};

class RDAchievementData : public RDDelegate {
public:
    bool init() override;
    std::vector<AchievementData> achievements;  // row index = achievement id
};

class RDChallengeData : public RDDelegate {
public:
    bool init() override;
    std::vector<ChallengeTrophy> trophies;  // row index = month index from the first challenge month
};

class RDIconFly : public RDDelegate {
public:
    bool init() override;
    const std::map<MainSceneUIType, EventConfigInfo>& getAllEventData() const { return events_; }
    // The event of the page, or null when the table has none for it.
    const EventConfigInfo* getEventDatasWithType(MainSceneUIType page) const;

private:
    std::map<MainSceneUIType, EventConfigInfo> events_;
};

class RDTMissionData : public RDDelegate {
public:
    bool init() override;
    // The list of list type 1 for 1, the other list for every other value.
    const std::vector<TMission>& getTMissionDataByType(int listType) const;
    std::vector<TMission> listType1;
    std::vector<TMission> otherList;
};

}  // namespace orv
