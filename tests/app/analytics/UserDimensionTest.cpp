// Analytics user properties: the stored counters, what each index changes and reports, and the
// values of the nineteen properties.
#include "app/analytics/UserDimension.h"

#include <gtest/gtest.h>

#include "../../player/PlayerDataFixture.h"
#include "player/SettingsKeys.h"

namespace {

using orv_test::PlayerDataTest;
using UD = UserDimension;

class UserDimensionTest : public PlayerDataTest {};

TEST_F(UserDimensionTest, WithoutAStoredValueOneDayAndNothingElse) {
    UD::load();
    EXPECT_EQ(UD::_udd[UD::DaysPlayed], 1.0f);
    // Starts at 1 because index 0 is the day counter, the one that does not begin at zero.
    for (int i = 1; i < UD::kCounterCount; ++i)
        EXPECT_EQ(UD::_udd[static_cast<size_t>(i)], 0.0f) << i;
}

TEST_F(UserDimensionTest, StoredCountersAndTheAveragesDerivedFromThem) {
    // The pieces follow the counter indexes: 3 days, 12.5 paid, 2 payments. Counters without a
    // piece stay 0.
    writeSetting(SettingsKeys::UserDimension_AllData, "3_12.5_2_");
    user().userRef->topLevelId = 10;
    UD::load();
    EXPECT_EQ(UD::_udd[UD::DaysPlayed], 3.0f);
    EXPECT_EQ(UD::_udd[UD::PaymentTotal], 12.5f);
    EXPECT_EQ(UD::_udd[UD::PaymentCount], 2.0f);
    // 12.5 paid over 2 payments is 6.25. Below, top level 10 over 3 days gives 3.33333, in six
    // significant digits.
    EXPECT_EQ(UD::uploadValue(UD::AvgOrderPrice), "6.25");
    EXPECT_EQ(UD::uploadValue(UD::PassLevelsOneDay), "3.33333");
    EXPECT_EQ(UD::uploadValue(UD::UnlockLevels), "10");
}

TEST_F(UserDimensionTest, BadStoredTextsStillLoad) {
    struct Case {
        const char* stored;
        float days;
        float paid;
    } cases[] = {
        {"0_4_", 1.0f, 4.0f},                           // zero days reads as one
        {"-3_x_", 1.0f, 0.0f},                          // a piece that is no number reads 0
        {"nan_inf_", 1.0f, 0.0f},                       // non-finite values read 0
        {"__2__5", 2.0f, 5.0f},                         // empty pieces are dropped
        {"1_2_3_4_5_6_7_8_9_10_11_12_13", 1.0f, 2.0f},  // at most eleven counters
    };
    // Loading again on the same statics also shows that nothing of the previous text survives.
    for (const auto& c : cases) {
        writeSetting(SettingsKeys::UserDimension_AllData, c.stored);
        UD::load();
        EXPECT_EQ(UD::_udd[UD::DaysPlayed], c.days) << c.stored;
        EXPECT_EQ(UD::_udd[UD::PaymentTotal], c.paid) << c.stored;
    }
    // Reads what the last row left behind, so that row must stay last. Index 10 is the eleventh
    // piece; the 12 and 13 after it are ignored.
    EXPECT_EQ(UD::_udd[10], 11.0f);
}

TEST_F(UserDimensionTest, CountersAreStoredWithNineDigitsSoTheyReadBackExactly) {
    UD::load();
    UD::add(UD::PaymentTotal, 1234.56789f);
    // 16777215 is 2^24 - 1, close to the end of the range where a float holds every whole number.
    UD::add(UD::CoinsSpent, 16777215.0f);
    const std::string stored = readSetting(SettingsKeys::UserDimension_AllData);
    // Eleven pieces, each followed by "_". 1234.56787 is the float nearest to 1234.56789, written
    // with nine digits.
    EXPECT_EQ(stored, "1_1234.56787_0_0_0_16777215_0_0_0_0_0_");
    // A copy, because load() overwrites the array. The comparison is exact, so a digit lost in the
    // text would fail it.
    const auto before = UD::_udd;
    UD::load();
    EXPECT_EQ(UD::_udd, before);
    // The reported value keeps the six-digit form.
    EXPECT_EQ(sdk->property("all_payment"), "1234.57");
}

TEST_F(UserDimensionTest, EachIndexChangesAndReportsItsOwnThings) {
    UD::load();
    UD::add(UD::PaymentCount, 1);
    EXPECT_EQ(sdk->properties, (std::vector<std::pair<std::string, std::string>>{{"all_pay_num", "1"}}));
    sdk->properties.clear();
    // Covers the eight counters at indexes 3 to 10, which become the eight 2s in the stored text.
    for (int index = UD::InterstitialsShown; index <= UD::LevelInProp3Used; ++index) {
        UD::add(static_cast<UD::UserDimensionDataIdx>(index), 2);
    }
    // Changes no counter: the 5 appears nowhere in the stored text.
    UD::add(UD::Nothing, 5);
    EXPECT_TRUE(sdk->properties.empty());  // saved, reported only with everything
    EXPECT_EQ(readSetting(SettingsKeys::UserDimension_AllData), "1_0_1_2_2_2_2_2_2_2_2_");

    // A new day changes every per-day average, so all nineteen properties are sent. With 2 days,
    // the 2 interstitials become "1".
    UD::add(UD::DaysPlayed, 1);
    ASSERT_EQ(sdk->properties.size(), 19u);
    EXPECT_EQ(sdk->properties.front().first, "unlock_levels");
    EXPECT_EQ(sdk->properties.back().first, "use_levelin_prop3_oneday");
    EXPECT_EQ(sdk->property("inter_times_oneday"), "1");
    EXPECT_EQ(sdk->property("use_coins_oneday"), "1");
}

TEST_F(UserDimensionTest, ItemPropertiesAndSpending) {
    UserManager& u = launch();
    sdk->properties.clear();
    // Spending 150 reports -50, so the player began with 100 and the balance is not held at zero.
    // The spent counter takes the positive amount.
    u.addItem(ItemCoin, -150);
    EXPECT_EQ(sdk->properties, (std::vector<std::pair<std::string, std::string>>{{"coins", "-50"}}));
    EXPECT_EQ(UD::_udd[UD::CoinsSpent], 150.0f);

    struct Case {
        ItemType item;
        const char* property;
        UD::UserDimensionDataIdx spentCounter;
    } cases[] = {
        {ItemBomb, "levelin_prop1", UD::LevelInProp1Used},
        {ItemFireBall, "levelin_prop3", UD::LevelInProp3Used},
        {ItemThreeBall, "levelin_prop2", UD::LevelInProp2Used},
        {ItemLightning, "pre_prop2", UD::PreProp2Used},
        {ItemFiveMoves, "pre_prop1", UD::PreProp1Used},
    };
    for (const auto& c : cases) {
        sdk->properties.clear();
        u.addItem(c.item, -1);
        ASSERT_EQ(sdk->properties.size(), 1u) << c.property;
        // A new player has 3 of each of these items, so using one reports "2".
        EXPECT_EQ(sdk->properties[0], std::make_pair(std::string(c.property), std::string("2")));
        EXPECT_EQ(UD::_udd[c.spentCounter], 1.0f) << c.property;
    }
    sdk->properties.clear();
    // Neither this item nor the number 9 belongs to a property, whether the count goes down or up.
    u.addItem(ItemUnused, -1);
    u.addItem(9, 3);
    EXPECT_TRUE(sdk->properties.empty());
}

TEST_F(UserDimensionTest, ReportsBeforeLoadingDivideByOneDay) {
    // Leaves the day counter at 0, as it is before load(). The divisor is then taken as 1, so 4
    // videos report "4" instead of a division by zero.
    UD::_udd.fill(0.0f);
    UD::_udd[UD::VideosStarted] = 4;
    EXPECT_EQ(UD::uploadValue(UD::VideoTimesOneDay), "4");
}

}  // namespace
