// The typed records of the game tables in "gamedata.bin", as the runtime data readers fill them.
// Field numbers in the comments are the editor columns of each table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/component/editorData/AnimationID.h"
#include "player/Goods.h"
#include "player/rundata/MainSceneUIType.h"

namespace orv {

// Item table (1); row index = item id.
struct ItemData {
    int id = 0;            // 0
    cc::AnimationID icon;  // 1
};

// Normal (2) and hard (3) missions.
struct Mission {
    std::string text;      // 0, the description
    cc::AnimationID icon;  // 1
    int target = 0;        // 2
    int collectKind = 0;   // 3; 200 and 201 choose the mission panel's target formula
};

// Pre-level (4) and in-level (5) prop offers.
struct PropOffer {
    std::string name;         // 0
    cc::AnimationID icon;     // 1
    std::string shopCaption;  // 2
    int field3 = 0;
    int field4 = 0;
    int itemId = 0;  // 5
    int field6 = 0;
    int price = 0;  // 7, in coins
    cc::AnimationID field8;
    cc::AnimationID shopIcon;  // 9
};
struct LevelBoost : PropOffer {};
struct LevelProp : PropOffer {};

// Daily-bonus day (6); row i is day i + 1 of the cycle.
struct Bonus {
    cc::AnimationID dayCard;                             // 0
    cc::AnimationID claimedMark;                         // 1
    cc::AnimationID todayMark;                           // 2
    std::vector<std::pair<cc::AnimationID, int>> goods;  // (item icon, count), one per reward link
    std::vector<int> goodsIds;                           // the item id of each, in the same order
};

// League tier (7); row i describes league level i + 1.
struct RankData {
    std::string name;        // 0, label "tb8"
    std::string note;        // 1, label "tb3"
    cc::AnimationID badge1;  // 2, "or28"
    cc::AnimationID badge2;  // 3, "or5"
    cc::AnimationID badge3;  // 4, "or18"
};

// Tutorial by level (8).
struct LevelTeach {
    int level = 0;              // 0
    cc::AnimationID animation;  // 1
};

// Guide page (9).
struct GuideData {
    std::string title;     // 0
    std::string body;      // 1
    cc::AnimationID icon;  // 2
};

// Shop packs (10): field 2 is 0 for coin packs, anything else for gift packs.
struct ShopBag {
    cc::AnimationID icon;  // 0
    int field1 = 0;
    std::string caption;   // 3, label "tb1"
    std::string caption2;  // 5, label "tb2" of gift packs
    int price = 0;         // 4, what the analytics payment total gains
    std::vector<Goods> goods;
};
struct GoldBag : ShopBag {};
struct GiftBag : ShopBag {};

// Win-streak stage (11), in ascending threshold order.
struct WinStreak {
    cc::AnimationID icon1;  // 1
    cc::AnimationID icon2;  // 2
    int threshold = 0;      // 0, consecutive won levels that reach the stage
    std::vector<int> rewardIds;
};

// Achievement (12) with its stage rows; every stage list has one entry per stage, in link order.
struct AchievementData {
    int kind = 0;  // 4, the accumulation rule
    std::vector<int> thresholds;
    std::vector<std::vector<Goods>> stageRewards;
    cc::AnimationID icon2;                     // 2
    cc::AnimationID icon3;                     // 3
    std::string title;                         // 0
    std::string text;                          // 1
    std::vector<cc::AnimationID> stageIcons2;  // stage field 2
    std::vector<cc::AnimationID> stageIcons1;  // stage field 1
    std::vector<std::string> stageTexts3;      // stage field 3
    std::vector<std::string> stageTexts4;      // stage field 4
    int unlockLevel = 0;                       // 5
    std::vector<cc::AnimationID> stageIcons5;  // stage field 5
    std::vector<int64_t> stageNumbers;         // stage field 6, a decimal text
};

// Monthly trophy (14); row i is the i-th month from the daily challenge's first month.
struct ChallengeTrophy {
    cc::AnimationID icon1;  // 1
    cc::AnimationID icon0;  // 0
    cc::AnimationID icon3;  // 3
    cc::AnimationID icon2;  // 2
};

// Time-limit mission (16).
struct TMission {
    std::string text;      // 0
    cc::AnimationID icon;  // 1
    int target = 0;        // 2
    int listType = 0;      // 3; 1 is the first list, anything else the second
};

// Main-menu icon-fly event (15).
struct EventConfigInfo {
    MainSceneUIType page = MAIN_SCENE_UI_SHOP;        // 4
    cc::AnimationID flyIcon;                          // 1
    cc::AnimationID labelAnimation;                   // 3
    std::string labelText;                            // 0
    MainSceneUIType targetPage = MAIN_SCENE_UI_SHOP;  // field 2 minus 1
};

}  // namespace orv
