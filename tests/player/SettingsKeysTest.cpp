// The key table: every stored value has one key with one type and one reader default.
#include "player/SettingsKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/services/settings.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

// Checks the key table from three sides: the whole list for its size, unique names and prefixes;
// chosen entries for spelling, default and type; and readSetting() and writeSetting() against a
// settings store. The tests that reach the store create TempRoots first, so they work in temporary
// folders. They call engine::Settings::reset() before the reads that have to come from the file.
TEST(SettingsKeys, SeventySixUniqueKeysWithTheirPrefixes) {
    const auto& keys = SettingsKeys::all();
    ASSERT_EQ(keys.size(), 76u);
    std::set<std::string> names;
    const char* prefixes[] = {"UserDefault_",  "RemoteConfig_",  "Achievement_", "Challenge_", "DailyBonus",
                              "DailyMission_", "UserDimension_", "WinStreak_",   "Rank_"};
    for (const auto& key : keys) {
        // insert() reports false for a name already in the set, so a key listed twice fails here
        // and prints its name.
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        const std::string name = key.name;
        bool prefixed = false;
        // rfind() with position 0 can match at the start of the name and nowhere else, so a prefix
        // in the middle of a name does not count.
        for (const char* prefix : prefixes)
            prefixed |= name.rfind(prefix, 0) == 0;
        if (!prefixed) EXPECT_TRUE(name == "FirstPopNickName" || name == "NumberLastTime") << name;
    }
}

// The names are compared as text because they are what the store is searched by: a corrected
// spelling would no longer find values saved under the old one.
TEST(SettingsKeys, TypesAndDefaultsOfKeysWithOddSpellingsOrDefaults) {
    EXPECT_STREQ(SettingsKeys::UserDefault_isFirstTimeEnterPreDirect.name,
                 "UserDefault_isFirstTimeEnterPreDirect");
    EXPECT_STREQ(SettingsKeys::RemoteConfig_ChallangeAwardVideoADTimes.name,
                 "RemoteConfig_ChallangeAwardVideoADTimes");
    EXPECT_EQ(SettingsKeys::UserDefault_Golds.fallback, 100);
    EXPECT_EQ(SettingsKeys::UserDefault_FirstPlayDay.fallback, -1);
    EXPECT_EQ(SettingsKeys::UserDefault_UnlockMissionPro.fallback, 1);
    EXPECT_STREQ(SettingsKeys::UserDefault_Props.fallback, "1_3,2_3,3_3,4_3,6_3");
    EXPECT_STREQ(SettingsKeys::Challenge_CurPage.fallback, "0-0-0");
    EXPECT_STREQ(SettingsKeys::WinStreak_LevelsWithTimeStamp.fallback, "0_0");
    EXPECT_TRUE(SettingsKeys::RemoteConfig_AchievementOpen.fallback);
    EXPECT_FALSE(SettingsKeys::UserDefault_UseSlide.fallback);

    // Collected from all() rather than from the constants, so the entries of the list are checked
    // for their type as well.
    std::map<std::string, SettingsKeyType> types;
    for (const auto& key : SettingsKeys::all())
        types[key.name] = key.type;
    EXPECT_EQ(types["UserDefault_OneTimeGiftLastTime"], SettingsKeyType::Float);
    EXPECT_EQ(types["DailyBonusLastTime"], SettingsKeyType::Float);
    EXPECT_EQ(types["NumberLastTime"], SettingsKeyType::Float);
    EXPECT_EQ(types["DailyBonusNextTime"], SettingsKeyType::Int);
    EXPECT_EQ(types["UserDimension_AllData"], SettingsKeyType::String);
    EXPECT_EQ(types["FirstPopNickName"], SettingsKeyType::Bool);
}

TEST(SettingsKeys, ReadsGiveTheDefaultUntilWrittenAndSurviveAReopen) {
    engine::test::TempRoots roots;
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_TopLevelId), 1);
    // A default given by the caller wins over the key's own. Getting 7 here also shows that the
    // read before it did not store its 1.
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_TopLevelId, 7), 7);
    writeSetting(SettingsKeys::UserDefault_TopLevelId, 42);
    // Floats near 1.7e9 lie 128 apart, so the value must come back as the same float to equal the
    // same literal below.
    writeSetting(SettingsKeys::NumberLastTime, 1.7e9f);
    writeSetting(SettingsKeys::UserDefault_UserNickName, "Ann");
    writeSetting(SettingsKeys::Rank_FirstOpen, false);
    // Without this the reads below could be answered from memory and would prove nothing about
    // what was saved.
    engine::Settings::reset();
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_TopLevelId), 42);
    EXPECT_EQ(readSetting(SettingsKeys::NumberLastTime), 1.7e9f);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_UserNickName), "Ann");
    EXPECT_FALSE(readSetting(SettingsKeys::Rank_FirstOpen));
}

TEST(SettingsKeys, AStoreThatIsNotADatabaseReadsDefaults) {
    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
    // The bad file is in place before reset(), so the next access has to open it.
    engine::test::TempRoots::writeFile(roots.writablePath("settings.sqlite"),
                                       "this is not a database at all");
    engine::Settings::reset();
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_Golds), 100);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_Props), "1_3,2_3,3_3,4_3,6_3");
    // Falling back to the defaults must leave at least one line in the log.
    EXPECT_FALSE(logs.lines().empty());
}

}  // namespace
