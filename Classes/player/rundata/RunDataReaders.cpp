/*
 * Copies the editor's game tables into typed records. Each init() walks its table in row order,
 * reading cells through the small helpers below and following links where a row refers to other
 * rows. The vectors are appended to without being cleared, so init() is meant to run once, after
 * the editor data is loaded. Row order matters to users that treat the index as an id, a day or a
 * level.
 */
#include "player/rundata/RunDataReaders.h"

#include <climits>
#include <cstdint>
#include <string>

#include "orvCore/component/editorData/EditorDataManager.h"

namespace orv {

namespace {

cc::EditorDataManager& editor() {
    return *cc::EditorDataManager::getInstance();
}

int rowCount(int table) {
    return editor().getDataCountByType(table);
}

int value(int table, int row, int field) {
    return editor().getValue<int>(table, row, field);
}

const std::string& text(int table, int row, int field) {
    return editor().getString(table, row, field);
}

// An integer-list cell of exactly two values names an animation; any other length names none.
cc::AnimationID icon(int table, int row, int field) {
    const std::vector<int>& ids = editor().getVector<int>(table, row, field);
    if (ids.size() != 2) return {};
    return {ids[0], ids[1]};
}

// One reference from a table row to another row: the target's table and row, plus a number that
// the reward readers take as a count.
struct Link {
    int table = 0;
    int row = 0;
    int value1 = 0;
};

// Collects a row's links in link order; a row without links gives an empty list.
std::vector<Link> links(int table, int row) {
    std::vector<Link> out;
    const int count = editor().getLinkDataCount(table, row);
    for (int i = 0; i < count; ++i) {
        out.push_back({editor().getLinkDataType(table, row, i), editor().getLinkDataIndex(table, row, i),
                       editor().getLinkDataValue1(table, row, i)});
    }
    return out;
}

// Rewards whose links point at item rows: the item id is the row's field 0, the count value 1.
std::vector<Goods> goodsByTargetField(int table, int row) {
    std::vector<Goods> goods;
    for (const Link& link : links(table, row)) {
        // The id comes from the item row's own cell, unlike goodsByTargetRow(), which takes the
        // row index itself as the id.
        const Goods entry{value(RD_TABLE_ITEM, link.row, 0), link.value1};
        // Dropped entries leave no gap, so a position in the result need not match the link's
        // position.
        if (isGrantable(entry)) goods.push_back(entry);
    }
    return goods;
}

// Rewards whose links point at item rows: the item id is the row index, the count value 1.
std::vector<Goods> goodsByTargetRow(int table, int row) {
    std::vector<Goods> goods;
    for (const Link& link : links(table, row)) {
        const Goods entry{link.row, link.value1};
        if (isGrantable(entry)) goods.push_back(entry);
    }
    return goods;
}

// The leading decimal digits of a text; 0 when it starts with none, saturating at the 64-bit limit.
int64_t leadingNumber(const std::string& digits) {
    int64_t number = 0;
    for (char c : digits) {
        // Stops at the first other character, a sign included: "12a7" gives 12 and "-5" gives 0.
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580,
        // a digit 7 still fits and gives exactly INT64_MAX, while an 8 exceeds the limit and
        // saturates.
        if (number > (INT64_MAX - digit) / 10) return INT64_MAX;
        number = number * 10 + digit;
    }
    return number;
}

Mission readMission(int table, int r) {
    Mission m;
    m.text = text(table, r, 0);
    m.icon = icon(table, r, 1);
    m.target = value(table, r, 2);
    m.collectKind = value(table, r, 3);
    return m;
}

// Shared by LevelBoost and LevelProp, whose columns are laid out alike; the table number tells
// them apart.
template <class Offer>
Offer readOffer(int table, int r) {
    Offer o;
    o.name = text(table, r, 0);
    o.icon = icon(table, r, 1);
    o.shopCaption = text(table, r, 2);
    o.field3 = value(table, r, 3);
    o.field4 = value(table, r, 4);
    o.itemId = value(table, r, 5);
    o.field6 = value(table, r, 6);
    o.price = value(table, r, 7);
    o.field8 = icon(table, r, 8);
    o.shopIcon = icon(table, r, 9);
    return o;
}

template <class Bag>
Bag readBag(int r) {
    // Both kinds of pack live in the shop table, so the table is fixed here. Column 2 is not
    // stored: RDShopData::init() uses it to choose the Bag type.
    constexpr int t = RD_TABLE_SHOP;
    Bag b;
    b.icon = icon(t, r, 0);
    b.field1 = value(t, r, 1);
    b.caption = text(t, r, 3);
    b.caption2 = text(t, r, 5);
    b.price = value(t, r, 4);
    b.goods = goodsByTargetRow(t, r);
    return b;
}

}  // namespace

bool RDMissionData::init() {
    for (int r = 0; r < rowCount(RD_TABLE_MISSION); ++r)
        normalMissions.push_back(readMission(RD_TABLE_MISSION, r));
    for (int r = 0; r < rowCount(RD_TABLE_HARD_MISSION); ++r)
        hardMissions.push_back(readMission(RD_TABLE_HARD_MISSION, r));
    return true;
}

bool RDDailyBonusData::init() {
    constexpr int t = RD_TABLE_DAILY_BONUS;
    for (int r = 0; r < rowCount(t); ++r) {
        Bonus b;
        b.dayCard = icon(t, r, 0);
        b.claimedMark = icon(t, r, 1);
        b.todayMark = icon(t, r, 2);
        for (const Link& link : links(t, r)) {
            const int id = value(RD_TABLE_ITEM, link.row, 0);
            // Skips the link before either list grows, so goods[i] and goodsIds[i] keep describing
            // the same reward.
            if (!isGrantable(id, link.value1)) continue;
            b.goods.emplace_back(icon(RD_TABLE_ITEM, link.row, 1), link.value1);
            b.goodsIds.push_back(id);
        }
        // A day without valid rewards is still added; leaving it out would shift the later days to
        // wrong indices.
        bonuses.push_back(std::move(b));
    }
    return true;
}

bool RDItemData::init() {
    constexpr int t = RD_TABLE_ITEM;
    for (int r = 0; r < rowCount(t); ++r)
        items.push_back({value(t, r, 0), icon(t, r, 1)});
    return true;
}

bool RDRankData::init() {
    constexpr int t = RD_TABLE_RANK;
    // The braces fill RankData by position, so its member order must stay in step with these
    // columns.
    for (int r = 0; r < rowCount(t); ++r)
        ranks.push_back({text(t, r, 0), text(t, r, 1), icon(t, r, 2), icon(t, r, 3), icon(t, r, 4)});
    return true;
}

bool RDTeachData::init() {
    constexpr int t = RD_TABLE_TEACH;
    for (int r = 0; r < rowCount(t); ++r)
        teaches.push_back({value(t, r, 0), icon(t, r, 1)});
    return true;
}

bool RDGameGuideData::init() {
    constexpr int t = RD_TABLE_GUIDE;
    for (int r = 0; r < rowCount(t); ++r)
        guides.push_back({text(t, r, 0), text(t, r, 1), icon(t, r, 2)});
    return true;
}

bool RDShopData::init() {
    for (int r = 0; r < rowCount(RD_TABLE_SHOP); ++r) {
        // Splits one table into two lists, each in row order. If column 2 holds 0, 1, 0, rows 0
        // and 2 become goldBags and row 1 becomes giftBags, so products 1, 2 and 3 are rows 0, 2
        // and 1.
        if (value(RD_TABLE_SHOP, r, 2) == 0) {
            goldBags.push_back(readBag<GoldBag>(r));
        } else {
            giftBags.push_back(readBag<GiftBag>(r));
        }
    }
    return true;
}

bool RDLevelBoostData::init() {
    for (int r = 0; r < rowCount(RD_TABLE_LEVEL_BOOST); ++r)
        boosts.push_back(readOffer<LevelBoost>(RD_TABLE_LEVEL_BOOST, r));
    return true;
}

bool RDLevelPropData::init() {
    for (int r = 0; r < rowCount(RD_TABLE_LEVEL_PROP); ++r)
        props.push_back(readOffer<LevelProp>(RD_TABLE_LEVEL_PROP, r));
    return true;
}

bool RDWinStreakData::init() {
    constexpr int t = RD_TABLE_WIN_STREAK;
    for (int r = 0; r < rowCount(t); ++r) {
        WinStreak w;
        w.icon1 = icon(t, r, 1);
        w.icon2 = icon(t, r, 2);
        // Thresholds are stored in table order without sorting, and
        // WinStreakSystem::getStageByLevels() stops at the first one too high, so the table itself
        // must be ascending.
        w.threshold = value(t, r, 0);
        for (const Link& link : links(t, r)) {
            // The link's row index is the item id. Its value is not read; the count 1 is always
            // valid, so only the id decides: row 6 is kept and row 7 dropped.
            if (isGrantable(link.row, 1)) w.rewardIds.push_back(link.row);
        }
        stages.push_back(std::move(w));
    }
    return true;
}

bool RDAchievementData::init() {
    constexpr int t = RD_TABLE_ACHIEVEMENT;
    for (int r = 0; r < rowCount(t); ++r) {
        AchievementData a;
        a.kind = value(t, r, 4);
        a.icon2 = icon(t, r, 2);
        a.icon3 = icon(t, r, 3);
        a.title = text(t, r, 0);
        a.text = text(t, r, 1);
        a.unlockLevel = value(t, r, 5);
        // Each link leads to one stage row, and its table number comes from the link too. Every
        // stage list gets one entry per pass, even an empty reward list, so one index fits them
        // all.
        for (const Link& stage : links(t, r)) {
            const int st = stage.table;
            const int sr = stage.row;
            a.thresholds.push_back(value(st, sr, 0));
            a.stageIcons1.push_back(icon(st, sr, 1));
            a.stageIcons2.push_back(icon(st, sr, 2));
            a.stageTexts3.push_back(text(st, sr, 3));
            a.stageTexts4.push_back(text(st, sr, 4));
            a.stageIcons5.push_back(icon(st, sr, 5));
            a.stageNumbers.push_back(leadingNumber(text(st, sr, 6)));
            // A second level of links: the stage row's own links lead to the item rows of its
            // rewards.
            a.stageRewards.push_back(goodsByTargetField(st, sr));
        }
        achievements.push_back(std::move(a));
    }
    return true;
}

bool RDChallengeData::init() {
    constexpr int t = RD_TABLE_CHALLENGE;
    for (int r = 0; r < rowCount(t); ++r)
        trophies.push_back({icon(t, r, 1), icon(t, r, 0), icon(t, r, 3), icon(t, r, 2)});
    return true;
}

bool RDIconFly::init() {
    constexpr int t = RD_TABLE_ICON_FLY;
    for (int r = 0; r < rowCount(t); ++r) {
        EventConfigInfo e;
        // The enum's underlying type is int, so a cell value outside the named pages is still held
        // and simply becomes its own map key.
        e.page = static_cast<MainSceneUIType>(value(t, r, 4));
        e.flyIcon = icon(t, r, 1);
        e.labelAnimation = icon(t, r, 3);
        e.labelText = text(t, r, 0);
        const int target = value(t, r, 2);  // 1-based in the table; INT32_MIN stays put
        // A cell of 3 becomes 2, the map page, and a cell of 0 becomes -1, which names no page.
        // INT32_MIN is exempt because subtracting 1 from it would overflow.
        e.targetPage = static_cast<MainSceneUIType>(target == INT32_MIN ? target : target - 1);
        // Keyed by page, so when two rows name the same page the later one replaces the earlier.
        events_[e.page] = std::move(e);
    }
    return true;
}

// The pointer leads into the reader's own map, so it is valid only while the reader lives. find()
// is used because operator[] would insert an empty event for an unknown page.
const EventConfigInfo* RDIconFly::getEventDatasWithType(MainSceneUIType page) const {
    const auto it = events_.find(page);
    return it == events_.end() ? nullptr : &it->second;
}

bool RDTMissionData::init() {
    constexpr int t = RD_TABLE_TIME_MISSION;
    for (int r = 0; r < rowCount(t); ++r) {
        // The braces follow TMission's member order. The list type then picks the vector: 1 goes
        // to listType1, while 0, 2 or a missing cell goes to otherList.
        TMission m{text(t, r, 0), icon(t, r, 1), value(t, r, 2), value(t, r, 3)};
        (m.listType == 1 ? listType1 : otherList).push_back(std::move(m));
    }
    return true;
}

const std::vector<TMission>& RDTMissionData::getTMissionDataByType(int listType) const {
    // Must use the same test as init(), or a mission would be looked up in the list it was not
    // stored in. The result refers to the reader's own vector.
    return listType == 1 ? listType1 : otherList;
}

}  // namespace orv
