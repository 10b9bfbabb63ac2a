// Level statistics: the 52-key record, the attempt's life from start to upload, and the upload as the
// statistics server receives it.
#include <gtest/gtest.h>

#include <map>

#include "app/net/DcUtil.h"
#include "app/net/LevelInfo.h"
#include "app/sdk/SDKConfig.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/service/FormEncoding.h"
#include "testing/harness.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;

// The order here is part of the expectation, because the fresh-record test compares names index by
// index. The other tests look values up by name and do not depend on the order.
const std::vector<std::string> kKeys = {"level_id",
                                        "win_times",
                                        "fail_times",
                                        "exit_times",
                                        "golden_mark",
                                        "avg_time",
                                        "star_1",
                                        "star_2",
                                        "star_3",
                                        "first_move_0",
                                        "avg_moves_revival_0",
                                        "avg_target_revival_0",
                                        "revival_video_times",
                                        "revival_coin_times",
                                        "revival_discount_times",
                                        "revival_iap_times",
                                        "revival_secondprompt_times",
                                        "revival_props_times",
                                        "props1",
                                        "props2",
                                        "props3",
                                        "props4",
                                        "props5",
                                        "props1_limited",
                                        "props2_limited",
                                        "props3_limited",
                                        "props4_limited",
                                        "props5_limited",
                                        "standby_props1",
                                        "standby_props2",
                                        "standby_props3",
                                        "standby_props1_limited",
                                        "standby_props2_limited",
                                        "standby_props3_limited",
                                        "success_revival_0",
                                        "success_revival_1",
                                        "success_revival_2",
                                        "success_revival_more2",
                                        "fail_revival_0",
                                        "fail_revival_1",
                                        "fail_revival_2",
                                        "fail_revival_more2",
                                        "streak_1",
                                        "streak_2",
                                        "streak_3",
                                        "streak_4",
                                        "streak_5",
                                        "streak_6",
                                        "streak_7",
                                        "streak_8",
                                        "streak_9",
                                        "streak_10"};

// The record's members in order; fails the test unless the text is an array of one object of ints.
std::vector<std::pair<std::string, int>> members(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    std::vector<std::pair<std::string, int>> out;
    EXPECT_FALSE(doc.HasParseError()) << json;
    // The checks run from left to right, so doc[0] is reached only for an array of one element. On
    // bad text the caller gets an empty list along with the recorded failure.
    if (doc.HasParseError() || !doc.IsArray() || doc.Size() != 1 || !doc[0].IsObject()) {
        ADD_FAILURE() << "not an array of one object: " << json;
        return out;
    }
    const rapidjson::Value& record = doc[0];
    for (rapidjson::SizeType i = 0; i < record.MemberCount(); ++i) {
        // Members are walked by position rather than looked up by name, which keeps their order
        // and any repeated name visible to the caller.
        const auto& m = *(record.MemberBegin() + i);
        EXPECT_TRUE(m.value.IsInt()) << m.name.GetString();
        // A value that is not an int fails the test but is still listed as 0, so the number of
        // members and their positions stay right.
        out.emplace_back(m.name.GetString(), m.value.IsInt() ? m.value.GetInt() : 0);
    }
    return out;
}

std::map<std::string, int> asMap(const std::vector<std::pair<std::string, int>>& m) {
    // Building the map keeps the first of two equal names and loses the order, so counting and
    // order checks have to use the list.
    return std::map<std::string, int>(m.begin(), m.end());
}

std::string decodeFormValue(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // An escape needs two characters after the "%", so a "%" or "%2" at the end of the text is
        // copied as it stands. A "+" is copied too, since the encoder writes a space as "%20".
        if (v[i] == '%' && i + 2 < v.size()) {
            // "%7B" gives 0x7B, which is "{". The digits are not checked first: std::stoi throws
            // if the first of them is not hexadecimal.
            out.push_back(static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16)));
            // Together with the loop's own step this passes over all three characters of the
            // escape.
            i += 2;
        } else {
            out.push_back(v[i]);
        }
    }
    return out;
}

// "&a=1&b=2" -> names and decoded values, in order.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    // The body is split before anything is decoded. An "&" inside a value travels as "%26", so
    // decoding first would cut that value in two.
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('&', at);
        // The last field has no "&" after it and ends with the body.
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(at, end - at);
        // The leading "&" of the upload yields an empty piece at the start, which is not a field.
        if (!field.empty()) {
            const size_t eq = field.find('=');
            // Without an "=" the position is npos, so substr takes the whole piece as the name and
            // the value is empty.
            fields.emplace_back(field.substr(0, eq),
                                eq == std::string::npos ? "" : decodeFormValue(field.substr(eq + 1)));
        }
        // After the last field this is one past the body's size, which ends the loop.
        at = end + 1;
    }
    return fields;
}

TEST(LevelInfoRecord, FiftyTwoKeysInOrderAndTheValuesOfAFreshRecord) {
    const LevelInfo fresh;
    const auto m = members(fresh.convertToLevelInfoString());
    // This has to be an ASSERT: the loop below indexes the list by the 52 expected names and would
    // read past the end of a shorter one.
    ASSERT_EQ(m.size(), 52u);
    for (size_t i = 0; i < kKeys.size(); ++i)
        EXPECT_EQ(m[i].first, kKeys[i]);
    const auto values = asMap(m);
    EXPECT_EQ(values.at("avg_moves_revival_0"), -1);
    EXPECT_EQ(values.at("avg_target_revival_0"), -1);
    for (const auto& [key, value] : m) {
        if (key != "avg_moves_revival_0" && key != "avg_target_revival_0") EXPECT_EQ(value, 0) << key;
    }
    const std::string text = fresh.convertToLevelInfoString();
    // Both ends are compared as raw text, because the parsed form would not show extra whitespace
    // or a different bracket layout. Each piece is 16 characters long.
    EXPECT_EQ(text.substr(0, 16), "[{\"level_id\":0,\"");
    EXPECT_EQ(text.substr(text.size() - 16), ",\"streak_10\":0}]");
    EXPECT_EQ(text.find(' '), std::string::npos);
}

// The revival counters are added up to choose one bucket: 0, 1, 2 or more than 2, under "success"
// for a win and "fail" for a loss. Each case lists only the keys it is about.
TEST(LevelInfoRecord, DerivedValues) {
    struct Case {
        const char* name;
        LevelInfo record;
        std::map<std::string, int> expected;
    };
    auto won = [](int revivalsByVideo, int stars) {
        LevelInfo r;
        r.winTimes = 1;
        r.stars = stars;
        r.revivalVideo = revivalsByVideo;
        // Reported as the average moves only for a win with no revival, so the case with two video
        // revivals expects -1 although 4 is stored.
        r.movesWithoutRevival = 4;
        r.startTime = 10;
        // The time is the difference of the two stamps: 75 - 10 = 65.
        r.endTime = 75;
        return r;
    };
    auto failed = [](int coins, int props) {
        LevelInfo r;
        r.failTimes = 1;
        // Revivals of different kinds count together: 3 by coin and 1 by props make 4, which lands
        // in "fail_revival_more2".
        r.revivalCoin = coins;
        r.revivalProps = props;
        r.movesWithoutRevival = 9;  // ignored without a win
        return r;
    };
    LevelInfo streaked;
    // A streak of 10 sets its own key and no lower one. This record has neither a win nor a loss,
    // so the streak does not depend on the result.
    streaked.streak = 10;
    const std::vector<Case> cases = {
        {"win without revival",
         won(0, 3),
         {{"star_3", 1},
          {"star_1", 0},
          {"avg_time", 65},
          {"avg_moves_revival_0", 4},
          {"success_revival_0", 1},
          {"fail_revival_0", 0}}},
        {"win after two revivals",
         won(2, 1),
         {{"star_1", 1},
          {"avg_moves_revival_0", -1},
          {"success_revival_0", 0},
          {"success_revival_2", 1},
          {"revival_video_times", 2}}},
        {"loss after four revivals",
         failed(3, 1),
         {{"fail_revival_more2", 1},
          {"fail_revival_2", 0},
          {"success_revival_more2", 0},
          {"avg_moves_revival_0", -1},
          {"revival_coin_times", 3},
          {"revival_props_times", 1}}},
        {"loss without revival", failed(0, 0), {{"fail_revival_0", 1}, {"success_revival_0", 0}}},
        {"streak 10", streaked, {{"streak_10", 1}, {"streak_1", 0}}},
    };
    for (const Case& c : cases) {
        // The trace names the case in failures raised inside members as well, where the case is
        // not otherwise known.
        SCOPED_TRACE(c.name);
        const auto values = asMap(members(c.record.convertToLevelInfoString()));
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(values.at(key), value) << key;
    }
}

TEST(FormEncoding, OnlyUnreservedBytesStayAsTheyAre) {
    // Encoding works on bytes, not characters: the two UTF-8 bytes C3 A9 become two escapes. The
    // string with a zero byte needs its length given, since a plain literal would end at that
    // byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d+e", "a%20b%26c%3Dd%2Be"},
        {"[{\"level_id\":3}]", "%5B%7B%22level_id%22%3A3%7D%5D"},
        {"%", "%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const auto& [raw, encoded] : cases)
        EXPECT_EQ(encodeFormValue(raw), encoded) << raw;
}

// Fixture for the path from startLevel to the request the server receives. The record, the address
// and the identity are static, so SetUp fills them again for each test. TearDown clears the record
// and identity, and destroys the two game singletons while the harness is still up.
class LevelStatisticsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The trailing slash is needed, because the upload's name is appended to form the path
        // routed below.
        DcUtil::dotUrl = server.url("/api/Dot/");
        DcUtil::levelInfo = LevelInfo{};
        SDKConfig::appid = "app-1";
        // The id holds a space, "&" and "=" so that a body built without encoding would split into
        // the wrong fields.
        SDKConfig::uuid = "player 7&x=1";
        SDKConfig::version = "2.0.1";
        server.route("POST", "/api/Dot/LevelCountUseLevelInfo", {.body = "ok"});
    }
    void TearDown() override {
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::version.clear();
        DcUtil::levelInfo = LevelInfo{};
        GameData::destroyInstance();
        LevelManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Stands in for the game's clock, which startLevel and winLevel read for the start and end
    // stamps, so a test sets the duration by choosing two values.
    void setPlaySeconds(int s) { GameData::getInstance()->playSeconds = s; }

    // The one upload received: its form fields, and the record's members.
    std::vector<std::pair<std::string, std::string>> uploadFields() {
        // EXPECT is used because the ASSERT macros return void and do not compile in a function
        // with a result. The explicit check below then guards the index into the requests.
        EXPECT_TRUE(frames().settle());
        EXPECT_EQ(server.requestCount(), 1u);
        if (server.requestCount() != 1) return {};
        return formFields(server.requests()[0].body);
    }
    std::map<std::string, int> uploadedRecord() {
        for (const auto& [name, value] : uploadFields()) {
            // The value is already decoded by formFields, so it can be parsed as JSON directly.
            if (name == "levelInfo") return asMap(members(value));
        }
        ADD_FAILURE() << "no levelInfo";
        // The empty map makes a later at() throw, so a test cannot pass on a record that never
        // arrived.
        return {};
    }

    LoopbackServer server;
};

TEST_F(LevelStatisticsTest, AFirstTryWinWithoutRevival) {
    setPlaySeconds(100);
    DcUtil::startLevel(12, true, "1.0");
    setPlaySeconds(160);
    // winLevel uploads by itself, so there is no separate upload call; adding one would break the
    // check for a single request. The expected time is 160 - 100 = 60.
    DcUtil::winLevel(2, 7, true);
    const auto r = uploadedRecord();
    EXPECT_EQ(r.at("level_id"), 12);
    EXPECT_EQ(r.at("win_times"), 1);
    EXPECT_EQ(r.at("fail_times"), 0);
    EXPECT_EQ(r.at("exit_times"), 0);
    EXPECT_EQ(r.at("golden_mark"), 1);
    EXPECT_EQ(r.at("avg_time"), 60);
    EXPECT_EQ(r.at("star_2"), 1);
    // The 7 moves are kept because the attempt was a first try and used no revival.
    EXPECT_EQ(r.at("avg_moves_revival_0"), 7);
    EXPECT_EQ(r.at("success_revival_0"), 1);
    EXPECT_EQ(r.at("avg_target_revival_0"), -1);
    EXPECT_EQ(r.at("first_move_0"), 0);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(r.at("streak_" + std::to_string(n)), 0);
}

TEST_F(LevelStatisticsTest, ALostAttemptWithOneVideoRevival) {
    DcUtil::startLevel(100000 + 3, false, "1.0");  // a daily-challenge level
    DcUtil::levelInfo.revivalVideo = 1;
    // The result is what the upload counts from: 0 adds a loss here, and 2 adds an exit in the
    // next test. failTimes is not set by hand.
    DcUtil::levelInfo.result = 0;
    DcUtil::levelInfo.endTime = 30;
    DcUtil::uploadLevelInfo(DcUtil::levelInfo);
    const auto r = uploadedRecord();
    EXPECT_EQ(r.at("level_id"), 100003);
    EXPECT_EQ(r.at("fail_times"), 1);
    // One video revival moves the loss from the bucket for 0 to the bucket for 1, and the moves
    // stay at -1.
    EXPECT_EQ(r.at("fail_revival_1"), 1);
    EXPECT_EQ(r.at("avg_moves_revival_0"), -1);
    EXPECT_EQ(r.at("revival_video_times"), 1);
}

TEST_F(LevelStatisticsTest, TheBodyEncodesEveryValueTheJsonTextIncluded) {
    // The third argument comes back as "sub_version", apart from the "version" taken from
    // SDKConfig.
    DcUtil::startLevel(4, true, "1.0 beta&x");
    DcUtil::levelInfo.result = 2;
    DcUtil::uploadLevelInfo(DcUtil::levelInfo);
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/Dot/LevelCountUseLevelInfo");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // Taken after the upload on purpose: uploadLevelInfo adds the exit to the record passed to it,
    // so text built earlier would still say 0 exits and not match the body.
    const std::string json = DcUtil::levelInfo.convertToLevelInfoString();
    EXPECT_EQ(sent.body,
              "&appid=app-1&uid=player%207%26x%3D1&version=2.0.1&sub_version=1.0%20beta%26x&levelInfo=" +
                  encodeFormValue(json));
    // Names, order and the leading "&" as they were; the exit was counted.
    const auto fields = formFields(sent.body);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"uid", "player 7&x=1"}));
    EXPECT_EQ(asMap(members(fields[4].second)).at("exit_times"), 1);
}

TEST_F(LevelStatisticsTest, TheHardLevelSetCarriesItsOwnApplicationId) {
    LevelManager::getInstance()->load("hard_stage.bin", "");
    // With any other level set an empty id would stop the upload. Here the set's own id takes its
    // place, so the request still goes out.
    SDKConfig::appid = "";  // whatever the SDK says
    DcUtil::startLevel(1, true, "1.0");
    DcUtil::uploadLevelInfo(DcUtil::levelInfo);
    const auto fields = uploadFields();
    // Stops the test before fields[0] is read if nothing was received.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"appid", "69613153"}));
}

TEST_F(LevelStatisticsTest, NothingIsSentWithoutAnIdentity) {
    // One value is blanked at a time while the other two stay filled, which shows that each of the
    // three is required. The kept value is put back before the next round.
    for (std::string* missing : {&SDKConfig::appid, &SDKConfig::uuid, &SDKConfig::version}) {
        const std::string kept = *missing;
        *missing = "";
        DcUtil::startLevel(1, true, "1.0");
        DcUtil::uploadLevelInfo(DcUtil::levelInfo);
        *missing = kept;
    }
    // One settle covers all three rounds; a request from any of them would make the count differ
    // from 0.
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LevelStatisticsTest, TheLogLineShowsThePathAndLengthNeverTheBody) {
    DcUtil::startLevel(1, true, "1.0");
    DcUtil::uploadLevelInfo(DcUtil::levelInfo);
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(server.requestCount(), 1u);
    const size_t length = server.requests()[0].body.size();
    // The line holds the path without the host. The length is that of the body as received, so it
    // counts the encoded bytes.
    logs().expectLine("=========/api/Dot/LevelCountUseLevelInfo========" + std::to_string(length));
    for (const auto& line : logs().lines()) {
        // "player" would be found in both the raw and the encoded id, since encoding changes only
        // what follows it. "level_id" also survives encoding unchanged, so both searches would
        // catch either form of the body.
        EXPECT_EQ(line.find("player"), std::string::npos) << line;
        EXPECT_EQ(line.find("level_id"), std::string::npos) << line;
    }
}

TEST_F(LevelStatisticsTest, AnAttemptStartsFromACleanRecord) {
    DcUtil::startLevel(1, true, "1.0");
    // This leaves a golden mark, a win, stars and moves in the shared record, and the next lines
    // add a revival and a prop. startLevel has to clear all of this.
    DcUtil::winLevel(3, 5, true);  // golden mark 1, win counted
    DcUtil::levelInfo.revivalCoin = 2;
    DcUtil::levelInfo.props[0] = 4;
    setPlaySeconds(50);
    DcUtil::startLevel(2, false, "1.0");
    const LevelInfo& r = DcUtil::levelInfo;
    EXPECT_EQ(r.levelId, 2);
    // The start stamp is the clock's value at the call, set to 50 just above, so it is the one
    // field checked here besides the level that is filled rather than reset.
    EXPECT_EQ(r.startTime, 50);
    EXPECT_EQ(r.goldenMark, 0);  // not carried into an attempt that may be lost
    EXPECT_EQ(r.winTimes, 0);
    EXPECT_EQ(r.revivalCoin, 0);
    EXPECT_EQ(r.props[0], 0);
    // These two return to -1, not 0, so that an attempt that recorded nothing differs from one
    // with a real 0.
    EXPECT_EQ(r.movesWithoutRevival, -1);
    EXPECT_EQ(r.targetValue, -1);
}

TEST_F(LevelStatisticsTest, ARevivedOrLaterWinKeepsNoMovesAndAnUnknownResultCountsNothing) {
    DcUtil::startLevel(1, false, "1.0");
    // The attempt is not a first try, so the 9 moves are dropped even though no revival was used.
    DcUtil::winLevel(1, 9, false);
    EXPECT_EQ(DcUtil::levelInfo.goldenMark, 0);
    EXPECT_EQ(DcUtil::levelInfo.movesWithoutRevival, -1);
    DcUtil::startLevel(1, true, "1.0");
    // Set after startLevel, which would clear it, and before winLevel, which looks at the revivals
    // when deciding whether to keep the moves.
    DcUtil::levelInfo.revivalCoin = 1;
    DcUtil::winLevel(1, 9, true);
    EXPECT_EQ(DcUtil::levelInfo.movesWithoutRevival, -1);

    LevelInfo odd;
    // 5 is not one of the known results, so the upload must leave all three counters at 0. The
    // record is a local one, so earlier wins in the shared record do not affect the sum.
    odd.result = 5;
    DcUtil::uploadLevelInfo(odd);
    EXPECT_EQ(odd.winTimes + odd.failTimes + odd.exitTimes, 0);
    // Lets the requests started above finish before the fixture is torn down.
    EXPECT_TRUE(frames().settle());
}

}  // namespace
