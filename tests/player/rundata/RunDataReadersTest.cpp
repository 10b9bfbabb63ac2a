// The runtime data readers: typed records from the game tables, the animation-reference rule, the
// three ways links become rewards, the list choices and what a missing table or cell gives.
#include "player/rundata/RunDataReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../MetaGameFixture.h"
#include "engine/services/files.h"

namespace {

using orv_test::MetaGameTest;
using namespace orv;

// A missing reader fails the test but does not stop it: the caller gets an empty reader instead of
// a null reference. That empty one is static and shared by later calls for the same type, so tests
// must not change it.
template <class Reader>
Reader& reader() {
    Reader* found = RunDataManager::find<Reader>();
    EXPECT_NE(found, nullptr);
    static Reader empty;
    return found ? *found : empty;
}

// Order counts as well as content. The sizes are compared first, so the loop can index both lists.
bool sameGoods(const std::vector<Goods>& a, const std::vector<std::pair<int, int>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].first || a[i].count != b[i].second) return false;
    }
    return true;
}

// Links point at a row's position, while the id is a cell in that row. The two agree for rows 0 to
// 6; the last row sits at position 7 but holds id 9, which lets tests tell the two apart.
const char* kItems = R"(  fields id:int icon:pair
  row 0 3,10
  row 1 3,11
  row 2 3,12
  row 3 3,13
  row 4 3,14
  row 5 3,15
  row 6 3,16
  row 9 3,19)";  // row 7 names item 9, which no one may grant

// Adds no tables of its own: each test must load its data before it asks for a reader.
class RunDataReaders : public MetaGameTest {};

TEST_F(RunDataReaders, TheManagerMakesFourteenReadersInTheirOrder) {
    tables({{1, kItems}});
    const std::vector<RDDelegate*>& datas = RunDataManager::getInstance()->getDatas();
    ASSERT_EQ(datas.size(), 14u);
    // A dynamic_cast gives null for another type, so these sampled positions fail if the order of
    // the readers shifts.
    EXPECT_NE(dynamic_cast<RDMissionData*>(datas[0]), nullptr);
    EXPECT_NE(dynamic_cast<RDItemData*>(datas[2]), nullptr);
    EXPECT_NE(dynamic_cast<RDShopData*>(datas[6]), nullptr);
    EXPECT_NE(dynamic_cast<RDAchievementData*>(datas[10]), nullptr);
    EXPECT_NE(dynamic_cast<RDIconFly*>(datas[12]), nullptr);
    EXPECT_NE(dynamic_cast<RDTMissionData*>(datas[13]), nullptr);
    // Item 9 is still read as an item. It is left out only where links are turned into rewards.
    EXPECT_EQ(reader<RDItemData>().items.size(), 8u);
    // Missing tables give empty readers.
    EXPECT_TRUE(reader<RDShopData>().goldBags.empty());
    EXPECT_TRUE(reader<RDAchievementData>().achievements.empty());
}

TEST_F(RunDataReaders, AnimationCellsNameAnAnimationOnlyWithTwoIds) {
    tables({{8, R"(  fields level:int animation:pair
  row 1 4,7
  row 3 0,0)"},
            {9, R"(  fields title:text body:text icon:int
  row "Aim" "Drag to aim." 5)"}});
    const auto& rows = reader<RDTeachData>().teaches;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].animation, cc::AnimationID(4, 7));
    // The cell holds just two numbers, so these play settings come from the code and not from the
    // table.
    EXPECT_TRUE(rows[0].animation.selfUpdate);
    EXPECT_EQ(rows[0].animation.sequenceID, 0);
    EXPECT_EQ(rows[0].animation.playState, cc::APS_LOOP);
    // Zeros are real ids. A cell that names nothing has class id -1, as the guide's icon shows
    // below.
    EXPECT_EQ(rows[1].animation, cc::AnimationID(0, 0));
    // A cell that is no integer list names no animation.
    const auto& guides = reader<RDGameGuideData>().guides;
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].body, "Drag to aim.");
    EXPECT_EQ(guides[0].icon, cc::AnimationID());
    EXPECT_EQ(guides[0].icon.classID, -1);
}

TEST_F(RunDataReaders, ShopPacksSplitByTheirListAndRewardByTargetRow) {
    // The list cell decides the split: 0 goes to the gold bags, while 7 and -1 both go to the gift
    // bags. In the links, the last number is the count, so "link 1 0 500" grants 500 of item 0.
    tables({{1, kItems}, {10, R"(  fields icon:pair f1:int list:int caption:text price:int caption2:text
  row 1,1 0 0  "500 coins" 199 "" link 1 0 500
  row 1,2 0 7  "Gift A"    499 "best" link 1 0 1000 link 1 1 2 link 1 9 3 link 1 2 0
  row 1,3 0 -1 "Gift B"    999 "" link 1 6 2
  row 1,4 0 0  "900 coins" 299 "")"}});
    const RDShopData& shop = reader<RDShopData>();
    ASSERT_EQ(shop.goldBags.size(), 2u);
    ASSERT_EQ(shop.giftBags.size(), 2u);
    EXPECT_EQ(shop.goldBags[0].caption, "500 coins");
    // This is the fourth row of the table but the second gold bag: each list keeps the table's
    // order and closes up over the rows of the other.
    EXPECT_EQ(shop.goldBags[1].caption, "900 coins");
    EXPECT_EQ(shop.giftBags[0].caption2, "best");
    EXPECT_EQ(shop.giftBags[0].price, 499);
    EXPECT_TRUE(sameGoods(shop.goldBags[0].goods, {{0, 500}}));
    // Row 9 names no item and a count of 0 grants nothing: both links are left out.
    EXPECT_TRUE(sameGoods(shop.giftBags[0].goods, {{0, 1000}, {1, 2}}));
    EXPECT_TRUE(sameGoods(shop.giftBags[1].goods, {{6, 2}}));
}

TEST_F(RunDataReaders, DailyBonusRewardsByTargetFieldKeepIconsAndIdsInStep) {
    // Here the reward's id and icon are read from the cells of the linked row. "link 1 4 1" leads
    // to the row with id 4 and icon 3,14, with a count of 1.
    tables({{1, kItems}, {6, R"(  fields card:pair claimed:pair today:pair
  row 5,1 5,2 5,3 link 1 0 50 link 1 7 9 link 1 4 1)"}});
    const auto& days = reader<RDDailyBonusData>().bonuses;
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].todayMark, cc::AnimationID(5, 3));
    // The link at row 7 names item 9: left out of both lists.
    ASSERT_EQ(days[0].goods.size(), 2u);
    // The two lists are matched by index. Were the link to item 9 dropped from one list only,
    // index 1 would mean different items in each.
    EXPECT_EQ(days[0].goodsIds, (std::vector<int>{0, 4}));
    EXPECT_EQ(days[0].goods[0].first, cc::AnimationID(3, 10));
    EXPECT_EQ(days[0].goods[1].second, 1);
}

TEST_F(RunDataReaders, AchievementsFollowStageLinksTwoLevelsDeep) {
    // Links in table 12 lead to stages in table 13, and links in table 13 lead on to items in
    // table 1. The second achievement has no links, so it never reaches a stage.
    tables({{1, kItems},
            {12, R"(  fields title:text text:text icon2:pair icon3:pair kind:int unlock:int
  row "Burster" "Burst" 1,2 1,3 0 5 link 13 0 0 link 13 1 0 link 13 2 0
  row "Empty"   ""      -1,-1   -1,-1   4 0)"},
            {13, R"(  fields threshold:int i1:pair i2:pair t3:text t4:text i5:pair number:text
  row 10  2,1 2,2 "Ten"     "Stage 1" 2,5 "12abc" link 1 0 50
  row 50  -1,-1 2,2 "Fifty"   "Stage 2" -1,-1   ""      link 1 1 2 link 1 2 3
  row 100 -1,-1 -1,-1   "Hundred" "Stage 3" -1,-1   "99999999999999999999")"}});
    const auto& rows = reader<RDAchievementData>().achievements;
    ASSERT_EQ(rows.size(), 2u);
    const AchievementData& a = rows[0];
    EXPECT_EQ(a.unlockLevel, 5);
    EXPECT_EQ(a.thresholds, (std::vector<int>{10, 50, 100}));
    EXPECT_EQ(a.stageTexts3[1], "Fifty");
    EXPECT_EQ(a.stageTexts4[2], "Stage 3");
    EXPECT_EQ(a.stageIcons1[0], cc::AnimationID(2, 1));
    // A stage without an icon still takes its place in the list, so that the same index means the
    // same stage everywhere.
    EXPECT_FALSE(a.stageIcons1[1].hasIds());
    // The number is parsed from text: "12abc" gives its leading digits, an empty text gives 0, and
    // a value too large for 64 bits stops at the maximum.
    EXPECT_EQ(a.stageNumbers, (std::vector<int64_t>{12, 0, INT64_MAX}));
    ASSERT_EQ(a.stageRewards.size(), 3u);
    EXPECT_TRUE(sameGoods(a.stageRewards[1], {{1, 2}, {2, 3}}));
    // The third stage has no links, yet it keeps an empty entry; the sizes checked next depend on
    // that.
    EXPECT_TRUE(a.stageRewards[2].empty());
    for (size_t n : {a.stageIcons2.size(), a.stageIcons5.size(), a.stageTexts3.size(), a.stageNumbers.size()})
        EXPECT_EQ(n, 3u);
    // No stage links: every stage list is empty.
    EXPECT_EQ(rows[1].kind, 4);
    EXPECT_TRUE(rows[1].thresholds.empty() && rows[1].stageRewards.empty() && rows[1].stageTexts4.empty());
}

TEST_F(RunDataReaders, IconFlyKeepsTheLastRowOfAPage) {
    tables({{15, R"(  fields text:text icon:pair target:int label:pair page:int
  row "first"  1,1 1 -1,-1   2
  row "second" 1,2 5 3,3 2
  row "shop"   -1,-1   1 -1,-1   0)"}});
    const RDIconFly& fly = reader<RDIconFly>();
    // Three rows give two entries because the page is the key. The second row for page 2 replaces
    // the first one whole, with its text, target and label.
    EXPECT_EQ(fly.getAllEventData().size(), 2u);
    const EventConfigInfo* map = fly.getEventDatasWithType(MAIN_SCENE_UI_MAP);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->labelText, "second");
    EXPECT_EQ(map->targetPage, MAIN_SCENE_UI_CHALLENGE);
    EXPECT_EQ(map->labelAnimation, cc::AnimationID(3, 3));
    // A page without a row gives null, so callers must check the pointer before they use it.
    EXPECT_EQ(fly.getEventDatasWithType(MAIN_SCENE_UI_LEADERBOARD), nullptr);
}

TEST_F(RunDataReaders, TimeLimitMissionsOfListTypeOneGoFirst) {
    // Only list 1 has its own list, which gets "a" and "d" in table order. Values 2 and 0 share
    // the other one, so "b" and "c" end up together.
    tables({{16, R"(  fields text:text icon:pair target:int list:int
  row "a" -1,-1 5 1
  row "b" -1,-1 1 2
  row "c" -1,-1 1 0
  row "d" -1,-1 3 1)"}});
    const RDTMissionData& t = reader<RDTMissionData>();
    ASSERT_EQ(t.getTMissionDataByType(1).size(), 2u);
    EXPECT_EQ(t.getTMissionDataByType(1)[1].text, "d");
    // The addresses are compared, not the contents: types 0 and 5 return the very same list.
    EXPECT_EQ(&t.getTMissionDataByType(0), &t.getTMissionDataByType(5));
    EXPECT_EQ(t.getTMissionDataByType(0).size(), 2u);
}

TEST_F(RunDataReaders, RowsKeepTheirCellsAndMissingCellsReadEmpty) {
    // Each table has a row or two with its own trait to check. Table 3 has no icon or target field
    // at all, and table 11 has one stage with links and one without.
    tables(
        {{2, R"(  fields text:text icon:pair target:int collect:int
  row "Burst 30" 1,1 30 200)"},
         {3, R"(  fields text:text
  row "short row")"},
         {5,
          R"(  fields name:text icon:pair caption:text f3:int f4:int item:int f6:int price:int f8:pair shop:pair
  row "Bomb" -1,-1 "Bomb!" 0 0 1 0 -200 -1,-1 6,6)"},
         {7, R"(  fields name:text note:text b1:pair b2:pair b3:pair
  row "Bronze" "Tier 1" 1,1 1,2 1,3)"},
         {11, R"(  fields threshold:int i1:pair i2:pair
  row 3 -1,-1 -1,-1 link 1 2 0 link 1 8 0
  row 6 -1,-1 -1,-1)"},
         {14, R"(  fields i0:pair i1:pair i2:pair i3:pair
  row 0,0 0,1 0,2 0,3)"}});
    const RDMissionData& m = reader<RDMissionData>();
    ASSERT_EQ(m.normalMissions.size(), 1u);
    EXPECT_EQ(m.normalMissions[0].collectKind, 200);
    ASSERT_EQ(m.hardMissions.size(), 1u);
    // Hard missions come from table 3, whose row has only a text. The missing number reads as 0
    // and the missing icon has no ids.
    EXPECT_EQ(m.hardMissions[0].target, 0);  // absent field
    EXPECT_FALSE(m.hardMissions[0].icon.hasIds());
    const auto& props = reader<RDLevelPropData>().props;
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].price, -200);  // values are kept as they are
    EXPECT_EQ(props[0].shopIcon, cc::AnimationID(6, 6));
    EXPECT_EQ(reader<RDRankData>().ranks[0].badge3, cc::AnimationID(1, 3));
    const auto& streak = reader<RDWinStreakData>().stages;
    ASSERT_EQ(streak.size(), 2u);
    // The link to row 2 has a count of 0 and still counts as a reward, unlike in a shop pack,
    // since a stage keeps ids only.
    EXPECT_EQ(streak[0].rewardIds, std::vector<int>{2});  // row 8 is no item
    const ChallengeTrophy& trophy = reader<RDChallengeData>().trophies.at(0);
    // The icon numbers count from zero: icon1 is the cell of field i1, the second in the row, not
    // the first.
    EXPECT_EQ(trophy.icon1, cc::AnimationID(0, 1));
    EXPECT_EQ(trophy.icon2, cc::AnimationID(0, 2));
}

TEST_F(RunDataReaders, TheSampleDataFillsEveryReader) {
    // A copy is needed, because the search paths are replaced next. With the sample directory as
    // the only path, no other gamedata.bin can be picked up.
    const std::vector<std::string> previous = engine::Files::instance().searchPaths();
    engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
    cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
    engine::Files::instance().setSearchPaths(previous);
    // The readers take their records from the loaded tables, so this has to follow the loading of
    // the file. The search paths are already restored by then, so a failed check below cannot
    // leave them changed.
    RunDataManager::getInstance()->initDatas();

    EXPECT_EQ(reader<RDItemData>().items.size(), 7u);
    EXPECT_FALSE(reader<RDMissionData>().normalMissions.empty());
    EXPECT_FALSE(reader<RDMissionData>().hardMissions.empty());
    EXPECT_EQ(reader<RDDailyBonusData>().bonuses.size(), 7u);
    EXPECT_FALSE(reader<RDRankData>().ranks.empty());
    EXPECT_FALSE(reader<RDShopData>().goldBags.empty());
    EXPECT_FALSE(reader<RDShopData>().giftBags.empty());
    EXPECT_FALSE(reader<RDWinStreakData>().stages.empty());
    // One achievement per id with analytics, each with its stages; two hard missions at least, so a
    // hard kind can always differ from the normal one.
    const auto& achievements = reader<RDAchievementData>().achievements;
    ASSERT_EQ(achievements.size(), 16u);
    // Stages are counted by the thresholds reached, so each achievement needs its three in rising
    // order. The title in the message tells which row is wrong.
    for (const AchievementData& a : achievements) {
        EXPECT_EQ(a.thresholds.size(), 3u) << a.title;
        EXPECT_TRUE(std::is_sorted(a.thresholds.begin(), a.thresholds.end())) << a.title;
    }
    EXPECT_GE(reader<RDMissionData>().hardMissions.size(), 2u);
    EXPECT_FALSE(reader<RDChallengeData>().trophies.empty());
    // The lookup gives null for a page without a row, so this proves that the sample data has one
    // for the map.
    EXPECT_NE(reader<RDIconFly>().getEventDatasWithType(MAIN_SCENE_UI_MAP), nullptr);
    EXPECT_FALSE(reader<RDTMissionData>().listType1.empty());
}

}  // namespace
