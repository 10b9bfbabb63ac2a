// UserDimension: running counters about the player, kept in the settings store and reported as
// analytics user properties together with per-day averages and the current item counts.
#pragma once

#include <array>
#include <string>

#include "player/ItemType.h"

class UserDimension {
public:
    // The counters, in their stored order.
    enum UserDimensionDataIdx {
        DaysPlayed = 0,
        PaymentTotal = 1,
        PaymentCount = 2,
        InterstitialsShown = 3,
        VideosStarted = 4,
        CoinsSpent = 5,
        PreProp1Used = 6,       // item 6, five extra shots
        PreProp2Used = 7,       // item 4, lightning ball
        LevelInProp1Used = 8,   // item 1, bomb
        LevelInProp2Used = 9,   // item 3, three-ball mode
        LevelInProp3Used = 10,  // item 2, fire ball
        Nothing = 11,
        ReportTopLevel = 12,
        ReportCoins = 13,
        ReportPreProp1 = 14,
        ReportPreProp2 = 15,
        ReportLevelInProp1 = 16,
        ReportLevelInProp2 = 17,
        ReportLevelInProp3 = 18,
    };

    // The reported properties, in their upload order.
    enum UserDimensionUpload {
        UnlockLevels = 0,
        PassLevelsOneDay,
        AllPayment,
        InterTimesOneDay,
        VideoTimesOneDay,
        AvgOrderPrice,
        AllPayNum,
        Coins,
        UseCoinsOneDay,
        PreProp1,
        PreProp2,
        LevelInProp1,
        LevelInProp2,
        LevelInProp3,
        UsePreProp1OneDay,
        UsePreProp2OneDay,
        UseLevelInProp1OneDay,
        UseLevelInProp2OneDay,
        UseLevelInProp3OneDay,
        UploadCount
    };

    static constexpr int kCounterCount = 11;

    // Reads "UserDimension_AllData"; days played is at least 1 afterwards. From then on the player
    // data's item changes and new days reach add().
    static void load();
    static void add(UserDimensionDataIdx index, float amount = 0.0f);
    // An item's count changed: reports its count property.
    static void add(ItemType item);
    // Items were spent: adds the amount to the item's usage counter.
    static void add(ItemType item, float amount);
    static void uploadData(UserDimensionUpload upload);
    static void uploadAll();
    static void saveData();

    // The property name and value text of one upload.
    static const char* uploadName(UserDimensionUpload upload);
    static std::string uploadValue(UserDimensionUpload upload);
    // The stored text of the counters.
    static std::string counterText();

    static std::array<float, kCounterCount> _udd;
};
