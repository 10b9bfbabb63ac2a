// Remote configuration: parsing records, the defaults file, the platform's texts and every typed
// getter's own rule.
#include "app/config/RemoteConfig.h"

#include <gtest/gtest.h>

#include "../../support/RecordingSdkCalls.h"
#include "engine/services/settings.h"
#include "player/SettingsKeys.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using Ranges = std::vector<std::vector<int>>;

class RemoteConfigTest : public ::testing::Test {
protected:
    // Loads with the given defaults file text; nullptr leaves the file out.
    void loadDefaults(const char* text) {
        // With nullptr nothing is written, but a file from an earlier call in the same test stays.
        // A test that needs it missing has to remove it.
        if (text) roots.writeResource("RemoteConfigDefault.json", std::string(text));
        RemoteConfig::load();
    }
    void remote(const std::string& key, const std::string& text) { sdk->remoteTexts[key] = text; }

    // Gives the test its own resource folder, so the defaults file written here never touches the
    // shipped one.
    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
    orv_test::ScopedSdk sdk;
};

TEST(RemoteConfigKeys, ThirtySevenRegisteredKeys) {
    EXPECT_EQ(RemoteConfig::_map.size(), 37u);
    // The defaults are held by index, so their number has to match the number of keys.
    EXPECT_EQ(RemoteConfig::_remoteConfigDefault.size(), 37u);
    EXPECT_EQ(RemoteConfig::key2Idx("new_version"), 0);
    EXPECT_EQ(RemoteConfig::key2Idx("achievement_open"), 19);
    EXPECT_EQ(RemoteConfig::key2Idx("newgame"), 36);
    // The one-time gift's text is read from the platform under this key, but it is no registered
    // record, so it has no index.
    EXPECT_EQ(RemoteConfig::key2Idx("gift_content"), -1);
    EXPECT_EQ(RemoteConfig::key2Idx("NEWGAME"), -1);
    // Null is accepted and treated like an unknown name.
    EXPECT_EQ(RemoteConfig::key2Idx(nullptr), -1);
}

TEST(RemoteConfigParse, RecordsFromTexts) {
    RemoteConfigData r = RemoteConfig::parserRemoteData(R"({"show":true,"level":12})");
    EXPECT_EQ(r.show, 1);
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.times, 0);
    EXPECT_EQ(r.price, 0);
    // Parsing an object sets interval_level to 1 even when the text doesn't mention it, while a
    // fresh record has 0. Later tests use this to tell "an object was read" from "nothing was
    // read".
    EXPECT_EQ(r.interval_level, 1);

    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"show":1})").show, 0);  // only the literal true
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"time":2.5})").time, 2.5f);
    // "time" takes whole numbers as well as fractions; the integer fields do not take fractions.
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"time":7})").time, 7.0f);
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"price":30})").price, 30);
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"interval_level":4})").interval_level, 4);
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"version":"1.2.3"})").version, "1.2.3");
    // Names match exactly, and the first of two equal names counts.
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"Price":30,"price ":4})").price, 0);
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"price":5,"price":6})").price, 5);
}

TEST(RemoteConfigParse, LevelArraysFillTheRanges) {
    const RemoteConfigData r = RemoteConfig::parserRemoteData(
        R"({"show":true,"level":[{"start_level":1,"end_level":20,"moves":3},{"start_level":21},7,"x"]})");
    // A range is stored as start, end, times, moves, and fields the text leaves out are 0. The
    // first element has no "times", so it becomes {1, 20, 0, 3}.
    EXPECT_EQ(r.levelRanges, (Ranges{{1, 20, 0, 3}, {21, 0, 0, 0}}));  // elements that are no objects skipped
    // With an array under "level" the ranges are filled and the plain number stays 0.
    EXPECT_EQ(r.level, 0);

    RemoteConfigData appended;
    appended.levelRanges = {{9, 9, 9, 9}};
    rapidjson::Document doc;
    doc.Parse(R"({"level":[{"times":2}]})");
    // This overload writes into the caller's record and appends to its ranges; it does not clear
    // them first.
    RemoteConfig::parserRemoteData(doc, appended);
    EXPECT_EQ(appended.levelRanges, (Ranges{{9, 9, 9, 9}, {0, 0, 2, 0}}));
}

TEST(RemoteConfigParse, WrongTypesCountAsAbsent) {
    // Nothing is converted between types: the text "2" is no number, and 2.0 is no integer because
    // of its fraction part. 4294967296 is 2^32, too large for an int, and so counts as absent too.
    const RemoteConfigData r = RemoteConfig::parserRemoteData(
        R"({"show":"true","level":3.5,"times":"2","time":"1","price":2.0,"interval_level":null,)"
        R"("moves":4294967296,"version":12,"start_level":true})");
    EXPECT_EQ(r.show, 0);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.times, 0);
    EXPECT_EQ(r.time, 0);
    EXPECT_EQ(r.price, 0);
    EXPECT_EQ(r.interval_level, 1);
    EXPECT_EQ(r.moves, 0);
    EXPECT_EQ(r.version, "");
    EXPECT_EQ(r.start_level, 0);
    // A number beyond the float range is cut to the largest float instead of becoming infinite.
    EXPECT_EQ(RemoteConfig::parserRemoteData(R"({"time":1e300})").time, FLT_MAX);
}

TEST(RemoteConfigParse, TextsThatAreNoObjectGiveAFreshRecord) {
    // Broken, empty, non-object, trailing comma, comment, and text after the object: the parser is
    // strict about each of these. The 0 in interval_level shows that no object was accepted.
    for (const char* text : {"{", "", "[1,2]", "42", "{\"show\":true,}", "// c\n{}", "{\"a\":1} x"}) {
        const RemoteConfigData r = RemoteConfig::parserRemoteData(text);
        EXPECT_EQ(r.interval_level, 0) << text;
        EXPECT_EQ(r.show, 0) << text;
    }
    EXPECT_EQ(RemoteConfig::parserRemoteData("{}").interval_level, 1);
    // Deep nesting parses without recursion.
    const std::string deep = "{\"level\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The outer array has one element, itself an array and no object, so it is skipped and no
    // range results.
    EXPECT_EQ(RemoteConfig::parserRemoteData(deep).levelRanges.size(), 1u - 1u);
}

TEST_F(RemoteConfigTest, AnEmptyRemoteTextGivesACopyOfTheDefault) {
    // The unknown name in the file has no index and is passed over without disturbing the key
    // beside it.
    loadDefaults(R"({"daily_challenge":{"show":true,"start_level":25,"version":"v2",)"
                 R"("level":[{"start_level":5,"end_level":9}]},"not_a_key":{"show":true}})");
    const RemoteConfigData r = RemoteConfig::getRemoteConfig("daily_challenge");
    EXPECT_EQ(r.show, 1);
    EXPECT_EQ(r.start_level, 25);
    EXPECT_EQ(r.version, "v2");
    EXPECT_EQ(r.levelRanges, (Ranges{{5, 9, 0, 0}}));
    // The default went through the same parser, which is why this is 1 here and 0 for the key
    // without a default below.
    EXPECT_EQ(r.interval_level, 1);
    // A key without a default member keeps a fresh record.
    EXPECT_EQ(RemoteConfig::getRemoteConfig("rate_open").interval_level, 0);
    // The platform is asked first, even for a key with a default; the default is used once the
    // answer turns out to be empty.
    EXPECT_EQ(sdk->remoteAsked, (std::vector<std::string>{"daily_challenge", "rate_open"}));
}

TEST_F(RemoteConfigTest, ARemoteTextWinsWhollyOverTheDefault) {
    loadDefaults(R"({"buypop_levelin":{"show":true,"price":80,"times":3}})");
    remote("buypop_levelin", R"({"show":true,"price":50})");
    const RemoteConfigData r = RemoteConfig::getRemoteConfig("buypop_levelin");
    EXPECT_EQ(r.price, 50);
    EXPECT_EQ(r.times, 0);  // no field-by-field fallback
    // A broken remote text counts as an answer as well. It gives a fresh record and a log line,
    // and the default with its price of 80 does not step in.
    remote("buypop_levelin", "{");
    EXPECT_EQ(RemoteConfig::getRemoteConfig("buypop_levelin").interval_level, 0);
    EXPECT_TRUE(logs.contains("RemoteConfig"));
}

TEST_F(RemoteConfigTest, UnregisteredKeysNeverAskThePlatform) {
    loadDefaults("{}");
    // Unknown and null keys end in a fresh record before the platform call, which the empty list
    // below confirms.
    EXPECT_EQ(RemoteConfig::getRemoteConfig("gift_content").interval_level, 0);
    EXPECT_EQ(RemoteConfig::getRemoteConfig(nullptr).interval_level, 0);
    EXPECT_TRUE(sdk->remoteAsked.empty());
}

TEST_F(RemoteConfigTest, APlatformWithoutTheMethodReadsAsAnEmptyObject) {
    loadDefaults(R"({"hardlevel":{"show":true}})");
    // A missing method reads as "{}", which differs from an empty text: it is an object, so it
    // wins over the default. "show" is therefore 0 although the default says true, and
    // interval_level is 1.
    sdk->missingRemoteMethod = true;
    const RemoteConfigData r = RemoteConfig::getRemoteConfig("hardlevel");
    EXPECT_EQ(r.show, 0);
    EXPECT_EQ(r.interval_level, 1);
    EXPECT_FALSE(RemoteConfig::readHardNormalStage());
}

TEST_F(RemoteConfigTest, BadDefaultsFilesLeaveEveryDefaultFreshAndSayWhy) {
    // Missing, empty, cut off, an array, and a plain string. The last two are valid JSON but not
    // an object.
    const char* files[] = {nullptr, "", "{", "[{\"hardlevel\":{\"show\":true}}]", "\"hardlevel\""};
    for (const char* file : files) {
        // Good defaults are loaded before each bad file, so the test also proves that a failed
        // load drops the earlier defaults and doesn't merely add none.
        loadDefaults(R"({"hardlevel":{"show":true}})");
        ASSERT_TRUE(RemoteConfig::readHardNormalStage());
        logs.clear();
        if (file) {
            loadDefaults(file);
        } else {
            // loadDefaults(nullptr) writes nothing and would otherwise find the good file from a
            // few lines above.
            std::remove(roots.resourcePath("RemoteConfigDefault.json").c_str());
            loadDefaults(nullptr);
        }
        const char* name = file ? file : "(missing)";
        EXPECT_FALSE(RemoteConfig::readHardNormalStage()) << name;
        EXPECT_EQ(RemoteConfig::getRemoteConfig("hardlevel").interval_level, 0) << name;
        EXPECT_TRUE(logs.contains("RemoteConfigDefault.json")) << name;
        // The stored achievement switch (on by default) is not applied either.
        EXPECT_EQ(RemoteConfig::getRemoteConfig("achievement_open").show, 0) << name;
    }
}

TEST_F(RemoteConfigTest, WronglyTypedDefaultMembersAreIgnored) {
    // Members that are not objects are skipped one at a time: "page_ui" stands between bad ones
    // and still loads.
    loadDefaults(
        R"({"hardlevel":true,"newgame":[{"show":true}],"page_ui":{"show":true},"background_ui":null})");
    EXPECT_FALSE(RemoteConfig::readHardNormalStage());
    EXPECT_FALSE(RemoteConfig::useNewGame());
    EXPECT_FALSE(RemoteConfig::showBG2());
    EXPECT_EQ(RemoteConfig::getRemoteConfig("page_ui").show, 1);
    EXPECT_TRUE(logs.contains("hardlevel"));
}

TEST_F(RemoteConfigTest, TheStoredAchievementSwitchOverridesTheDefault) {
    // Has to be stored before the load, because that is when the switch is laid over the default.
    // The stored false beats the file's true.
    writeSetting(SettingsKeys::RemoteConfig_AchievementOpen, false);
    loadDefaults(R"({"achievement_open":{"show":true}})");
    EXPECT_EQ(RemoteConfig::getRemoteConfig("achievement_open").show, 0);
    EXPECT_FALSE(RemoteConfig::getAchiRemoveConfig());

    // A remote answer is remembered and outlives the launch when the service later has no text.
    remote("achievement_open", R"({"show":true})");
    // The getter does more than read: it stores the remote answer, as the next line checks.
    EXPECT_TRUE(RemoteConfig::getAchiRemoveConfig());
    EXPECT_TRUE(readSetting(SettingsKeys::RemoteConfig_AchievementOpen));
    sdk->remoteTexts.clear();
    // Together with the emptied remote texts this acts as a later launch without the service. The
    // stored true then wins over the new default of false.
    engine::Settings::reset();
    loadDefaults(R"({"achievement_open":{"show":false}})");
    EXPECT_TRUE(RemoteConfig::getAchiRemoveConfig());
}

TEST_F(RemoteConfigTest, LoadReadsTheRememberedSettings) {
    writeSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves, -2);
    writeSetting(SettingsKeys::UserDefault_UseSlide, true);
    writeSetting(SettingsKeys::UserDefault_UseSubfield, false);
    loadDefaults("{}");
    EXPECT_EQ(RemoteConfig::_reduceMoves, -2);
    EXPECT_TRUE(RemoteConfig::_useSlide);
    EXPECT_FALSE(RemoteConfig::_useSubfield);
    // The flag is a static that other tests read, so it is set back to true.
    RemoteConfig::_useSubfield = true;
}

TEST_F(RemoteConfigTest, TheShippedDefaultsHaveAnObjectForEveryKey) {
    const std::string text =
        engine::test::TempRoots::readFile(ORV_SOURCE_DIR "/data/config/RemoteConfigDefault.json");
    rapidjson::Document document;
    document.Parse(text.c_str());
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document.MemberCount(), 37u);
    // The file has 37 members and each of the 37 keys is found in it, so there is no room for an
    // unknown name.
    for (const auto& [key, index] : RemoteConfig::_map) {
        ASSERT_TRUE(document.HasMember(key.c_str())) << key;
        EXPECT_TRUE(document[key.c_str()].IsObject()) << key;
    }
    loadDefaults(text.c_str());
    // A clean load writes nothing to the log; a wrongly typed member would leave a line here.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(RemoteConfig::getChallengeOpenLvl(), 25);
    EXPECT_FALSE(RemoteConfig::readHardNormalStage());
}

// ---- the typed getters ----

class RemoteGettersTest : public RemoteConfigTest {
protected:
    // An empty object as defaults, so in these tests a record comes from the remote text or stays
    // fresh.
    void SetUp() override { loadDefaults("{}"); }
};

TEST_F(RemoteGettersTest, LevelSwitchesHoldBelowTheRemoteLevel) {
    using Getter = bool (*)(int);
    // These getters share one signature and one rule, so a table of function pointers runs them
    // through the same checks.
    const std::pair<const char*, Getter> getters[] = {{"open_ballcolor_level", &RemoteConfig::useAI},
                                                      {"open_highlight", &RemoteConfig::useGuideMask},
                                                      {"open_shotball", &RemoteConfig::useTargetBubbleTip}};
    for (const auto& [key, getter] : getters) {
        // The remote level is the first one where the feature is off: with 10 it holds at 9 and
        // not at 10, with 11 it holds at 10 again. "show" false switches it off at any level.
        remote(key, R"({"show":true,"level":10})");
        EXPECT_FALSE(getter(10)) << key;
        EXPECT_TRUE(getter(9)) << key;
        remote(key, R"({"show":true,"level":11})");
        EXPECT_TRUE(getter(10)) << key;
        remote(key, R"({"show":false,"level":11})");
        EXPECT_FALSE(getter(10)) << key;
    }
}

TEST_F(RemoteGettersTest, PlainSwitches) {
    using Getter = bool (*)();
    const std::pair<const char*, Getter> getters[] = {{"newgame", &RemoteConfig::useNewGame},
                                                      {"background_ui", &RemoteConfig::showBG2},
                                                      {"stage_revival", &RemoteConfig::getStageRevivalOpen},
                                                      {"hardlevel", &RemoteConfig::readHardNormalStage}};
    for (const auto& [key, getter] : getters) {
        // Checked before the remote text is set, so the change to true must come from that text.
        EXPECT_FALSE(getter()) << key;
        remote(key, R"({"show":true})");
        EXPECT_TRUE(getter()) << key;
    }
}

TEST_F(RemoteGettersTest, DifficultyOffsetTakesTheFirstMatchingRange) {
    remote("difficulty_add_moves", R"({"show":true,"level":[{"start_level":1,"end_level":20,"moves":3},)"
                                   R"({"start_level":10,"end_level":30,"moves":5}]})");
    // 15 lies in both ranges and the first gives 3. 25 is found in the second alone, and 31 in
    // neither, which means no offset.
    EXPECT_EQ(RemoteConfig::getRemainingbubbleOffset(15), 3);
    EXPECT_EQ(RemoteConfig::getRemainingbubbleOffset(25), 5);
    EXPECT_EQ(RemoteConfig::getRemainingbubbleOffset(31), 0);
    remote("difficulty_add_moves", R"({"show":false,"level":[{"start_level":1,"end_level":20,"moves":3}]})");
    EXPECT_EQ(RemoteConfig::getRemainingbubbleOffset(15), 0);
}

TEST_F(RemoteGettersTest, NewSectionChecks) {
    const char* key = "show_victory_ads";
    // The result is true when the record is off, or when the level is exactly the start of a
    // range. Level 5 matches a range from 5 to 9 but not one from 6 to 9, and a record that is on
    // without ranges starts no section.
    remote(key, R"({"show":false})");
    EXPECT_TRUE(RemoteConfig::checkNewSection(key, 5));
    remote(key, R"({"show":true,"level":[{"start_level":5,"end_level":9}]})");
    EXPECT_TRUE(RemoteConfig::checkNewSection(key, 5));
    remote(key, R"({"show":true,"level":[{"start_level":6,"end_level":9}]})");
    EXPECT_FALSE(RemoteConfig::checkNewSection(key, 5));
    remote(key, R"({"show":true})");
    EXPECT_FALSE(RemoteConfig::checkNewSection(key, 5));
    EXPECT_TRUE(RemoteConfig::checkNewSection("not_registered", 5));  // fresh record: show 0
}

TEST_F(RemoteGettersTest, PricesTimesAndLevels) {
    remote("buypop_levelin", R"({"show":false,"price":90})");
    // Switched off, the price reads -1, while the number of fail times further down reads 0.
    // Callers have to know which value means "off".
    EXPECT_EQ(RemoteConfig::getLevelInAdd10BallPrice(), -1);
    remote("buypop_levelin", R"({"show":true,"price":90})");
    EXPECT_EQ(RemoteConfig::getLevelInAdd10BallPrice(), 90);
    remote("daily_challenge_inter", R"({"show":true,"times":2})");
    EXPECT_EQ(RemoteConfig::getDailyChallengeFailTimes(), 2);
    remote("daily_challenge_inter", R"({"show":false,"times":2})");
    EXPECT_EQ(RemoteConfig::getDailyChallengeFailTimes(), 0);
    // These two ignore "show".
    remote("daily_challenge", R"({"show":false,"start_level":30,"level":99})");
    // The opening level comes from "start_level"; the 99 in "level" plays no part.
    EXPECT_EQ(RemoteConfig::getChallengeOpenLvl(), 30);
    remote("challenge_addmove", R"({"show":false,"moves":4})");
    EXPECT_EQ(RemoteConfig::getChallengeAddMoves(), 4);
    remote("challenge_addmove", R"({"moves":2147483647})");  // beyond a float's exact range
    // The largest int comes back unchanged, so the value must not pass through a float on its way.
    EXPECT_EQ(RemoteConfig::getChallengeAddMoves(), INT_MAX);
}

TEST_F(RemoteGettersTest, WinStreakAdjustmentOnlyMovesDownWhileTheStreakIsOpen) {
    // Two steps: a streak of 5 takes the -3, and streaks of 2 and 3 take the -1.
    remote("streak_reduce_moves", R"({"streak2_moves":-1,"streak4_moves":-3})");
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(5, true, false), -3);
    EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves), -3);
    // A streak of 2 would give -1, but the remembered -3 is lower and stays. So it does for a
    // streak of 1, and when the second argument is false.
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(2, true, false), -3);
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(1, true, false), -3);
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(2, false, false), -3);
    // The third argument resets the value to 0 and stores that. The next call can then settle at
    // -1, which the kept -3 would have prevented.
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(2, false, true), 0);
    EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves), 0);
    EXPECT_EQ(RemoteConfig::getWSReduceMoves(3, true, false), -1);
}

TEST_F(RemoteGettersTest, ThePagedMenuIsSwitchedOffForGood) {
    remote("page_ui", R"({"show":true})");
    RemoteConfig::closeUseSubfield();
    EXPECT_TRUE(RemoteConfig::_useSubfield);
    // As long as the menu stays on nothing is written, so the setting is not even present.
    EXPECT_FALSE(engine::Settings::instance().has("UserDefault_UseSubfield"));
    remote("page_ui", R"({"show":false})");
    // A single remote "off" clears the flag for good. The later "on" doesn't bring it back, and
    // load() reads the same false from the settings.
    RemoteConfig::closeUseSubfield();
    EXPECT_FALSE(RemoteConfig::_useSubfield);
    remote("page_ui", R"({"show":true})");
    RemoteConfig::closeUseSubfield();
    EXPECT_FALSE(RemoteConfig::_useSubfield);
    RemoteConfig::load();
    EXPECT_FALSE(RemoteConfig::_useSubfield);
    // Puts the shared static back for the tests that follow.
    RemoteConfig::_useSubfield = true;
}

}  // namespace
