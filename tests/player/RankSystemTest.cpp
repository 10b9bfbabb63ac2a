// The league race against the loopback server: the table from good, empty, malformed and wrongly
// typed replies, display names from "name.txt" and their seed, the countdown, the push of the own
// count, the next race and a server that is down.
#include "player/RankSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MetaGameFixture.h"
#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "orvCore/component/service/FormEncoding.h"
#include "player/SettingsKeys.h"
#include "player/rundata/RunDataReaders.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;
using orv_test::MetaGameTest;

// Checks the league race with requests to a loopback server whose routes answer with JSON
// assembled by the helpers below. Usually a request is started, frames run until it settles, and
// only then are the table, names and rank examined; a delayed reply lets a test act before it
// arrives. The clock is moved by hand, so the countdown and the age of the name seed can be
// checked to the second. The RankSystem object keeps its state between calls within a test, so
// some checks rest on what an earlier reply left, and a fresh start needs destroyInstance first.
constexpr const char* kUid = "me&you=1";
constexpr const char* kPull = "/api/Roundrobin/pullRoundRobinData";
constexpr const char* kNext = "/api/Roundrobin/nextRoundRobin";
constexpr const char* kPush = "/api/Roundrobin/pushRoundRobinData";
// Floats of this size are 128 apart, and 1700000000 is 13281250 times 128. Times that are not a
// multiple of 128 are rounded when stored as a float setting.
constexpr int64_t kSeed = 1700000000;  // a float holds it exactly

// The uid is pasted in without JSON escaping, so it must not contain quotes or backslashes. The
// awards argument is the inside of the array: award() objects joined by commas, or nothing for an
// empty array.
std::string member(const std::string& uid, int count, const std::string& awards = "") {
    return R"({"uid":")" + uid + R"(","count":)" + std::to_string(count) + R"(,"award":[)" + awards + "]}";
}
// Both values are sent as JSON strings, which lets a test pass text that is no valid number, such
// as "3x".
std::string award(const std::string& id, const std::string& num) {
    return R"({"goods_id":")" + id + R"(","goods_num":")" + num + R"("})";
}
// Members are raw JSON joined by commas, so a test can also put in entries that are not objects.
// An empty vector gives "data":[].
std::string tableReply(int countdown, const std::vector<std::string>& members, int level = 2, int type = 1) {
    std::string data;
    for (const std::string& m : members)
        data += (data.empty() ? "" : ",") + m;
    return R"({"countdown":)" + std::to_string(countdown) + R"(,"level":)" + std::to_string(level) +
           R"(,"type":)" + std::to_string(type) + R"(,"data":[)" + data + "]}";
}
std::string names(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "Name" + std::to_string(i) + ";";
    return text;
}

class League : public MetaGameTest {
protected:
    // The clock, the SDK values and the remote record are set before the player is launched. The
    // player gets level 8, exactly the open level, and the default reply puts the player second of
    // two members, with count 4 and one award.
    void SetUp() override {
        MetaGameTest::SetUp();
        time().set(kSeed + 1000);
        SDKConfig::appid = "app 1";
        SDKConfig::uuid = kUid;
        SDKConfig::serverUrl = server.url("");
        Http::_tags.clear();
        remote("race_open_level", R"({"show":false,"level":8})");
        roots().writeResource("name.txt", names(120));
        server.route("POST", kPull,
                     {.body = tableReply(3600, {member("a", 9), member(kUid, 4, award("0", "50"))})});
        launchPlayerAt(8);
        RankSystem::destroyInstance();
    }
    // The SDKConfig values are static and would outlive the test, so they are cleared here; the
    // server URL would otherwise point to a server that is gone.
    void TearDown() override {
        RankSystem::destroyInstance();
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::serverUrl.clear();
        MetaGameTest::TearDown();
    }
    RankSystem& league() { return *RankSystem::getInstance(); }
    // load() only starts the pull; the reply is handled while frames run, so the table is not
    // filled until settle() returns. The reference is valid until destroyInstance.
    RankSystem& loaded() {
        league().load();
        EXPECT_TRUE(frames().settle());
        return league();
    }

    LoopbackServer server;
};

TEST_F(League, LoadingPullsTheTableWhileTheLeagueIsOpen) {
    listen({"RefreshUIRank"});
    RankSystem& r = loaded();
    EXPECT_EQ(heard["RefreshUIRank"], 1);
    ASSERT_EQ(server.requestCount(), 1u);
    // The uid holds "&" and "=", which unencoded would split it into further form fields. The
    // parameters travel in the body, so the query stays empty.
    EXPECT_EQ(server.requests()[0].body, "&appid=app%201&uid=" + encodeFormValue(kUid));
    EXPECT_EQ(server.requests()[0].query, "");
    ASSERT_EQ(r.table.size(), 2u);
    EXPECT_EQ(r.countdown, 3600);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.type, RankSystem::TaskStars);
    // Ranks count from 0, so the second of two members has rank 1.
    EXPECT_EQ(r.getSelfRank(), 1);
    EXPECT_EQ(r.ownCount, 4);
    EXPECT_EQ(r.getAward(), (std::vector<std::pair<int, int>>{{0, 50}}));
    EXPECT_EQ(r.getUserNameByID(kUid), "You");
    // Display names go by position in the table: "a" is entry 0 and gets the first shuffled name.
    EXPECT_EQ(r.getUserNameByID("a"), r.displayNames[0]);
    EXPECT_EQ(r.displayNames.size(), 100u);
    EXPECT_TRUE(r.firstOpen);
    r.setFirstOpen(false);
    EXPECT_FALSE(readSetting(SettingsKeys::Rank_FirstOpen));

    // Below the open level ("show" is not asked) nothing is pulled.
    launchPlayerAt(7);
    // The old object still holds two members, so a new one is needed to show that nothing was
    // pulled. The request list is cleared because it still contains the first pull.
    RankSystem::destroyInstance();
    server.clearRequests();
    loaded();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(league().table.empty());
}

TEST_F(League, TableRepliesOfEveryShape) {
    const std::string good =
        tableReply(60, {member("a", 9, award("1", "2") + "," + award("6", "3")), member(kUid, 4)});
    struct Case {
        const char* name;
        std::string body;
        bool parsed;
        size_t members;
        int countdown;  // after the reply
    };
    // The order matters, as the cases run on one object: the two replies that fail to parse are
    // expected to keep countdown 70 and no members, which is what "empty data" left just before
    // them.
    const Case cases[] = {
        {"good", good, true, 2, 60},
        {"empty object", "{}", true, 0, 0},
        {"empty data", tableReply(70, {}), true, 0, 70},
        {"malformed leaves the table", R"({"countdown":5,"data":[)", false, 0, 70},
        {"not an object leaves the table", "[1,2]", false, 0, 70},
        {"wrong types read as absent", R"({"countdown":"60","level":2.5,"type":null,"data":{}})", true, 0, 0},
        {"members without a string uid are skipped",
         tableReply(5, {R"({"uid":7,"count":1})", R"("x")", member("b", 1), R"({"count":3})"}), true, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(league().parseUserInfo(c.body), c.parsed) << c.name;
        EXPECT_EQ(league().table.size(), c.members) << c.name;
        EXPECT_EQ(league().countdown, c.countdown) << c.name;
    }
    ASSERT_TRUE(league().parseUserInfo(good));
    EXPECT_EQ(league().table[0].awards, (std::vector<std::pair<int, int>>{{1, 2}, {6, 3}}));
    // Parsing alone assigns no display name.
    EXPECT_TRUE(league().table[0].name.empty());
}

TEST_F(League, RewardsCountOnlyForItemsInTheGrantRange) {
    // Only item 3 with 1000000 survives. The others fail on an id out of range (12, -1), trailing
    // text in the count, a count of 1000001 or 0, an id that is a JSON number, a leading space in
    // the id, and a count too large for an integer.
    const std::string awards = award("12", "3") + "," + award("0", "3x") + "," + award("2", "1000001") + "," +
                               award("-1", "5") + "," + R"({"goods_id":1,"goods_num":"2"})" + "," +
                               award("4", "0") + "," + award(" 3", "2") + "," + award("3", "1000000") + "," +
                               award("5", "99999999999999999999");
    ASSERT_TRUE(league().parseUserInfo(tableReply(10, {member(kUid, 1, awards)})));
    EXPECT_EQ(league().table[0].awards, (std::vector<std::pair<int, int>>{{3, 1000000}}));
    EXPECT_EQ(league().table[0].count, 1);
    // A member with a valid uid stays in the table even if its other fields have the wrong type:
    // the count given as text reads 0 and the award text gives no rewards.
    ASSERT_TRUE(league().parseUserInfo(R"({"data":[{"uid":"x","count":"12","award":"none"}]})"));
    EXPECT_EQ(league().table[0].count, 0);
    EXPECT_TRUE(league().table[0].awards.empty());
}

TEST_F(League, DisplayNamesCoverTheFirstHundredMembers) {
    std::vector<std::string> members;
    // The player sits at index 105, past the hundred named entries, and each count equals its
    // index, so rank and own count must both come out as 105.
    for (int i = 0; i < 120; ++i)
        members.push_back(member(i == 105 ? std::string(kUid) : "m" + std::to_string(i), i));
    server.route("POST", kPull, {.body = tableReply(100, members)});
    RankSystem& r = loaded();
    ASSERT_EQ(r.table.size(), 120u);
    std::set<std::string> shown;
    for (int i = 0; i < 100; ++i)
        shown.insert(r.getUserNameByID("m" + std::to_string(i)));
    EXPECT_EQ(shown.size(), 100u);  // a permutation: every name once
    EXPECT_EQ(r.getUserNameByID("m100"), "");
    EXPECT_EQ(r.getUserNameByID("m119"), "");
    EXPECT_EQ(r.getUserNameByID(kUid), "You");
    EXPECT_EQ(r.getSelfRank(), 105);  // found beyond the named entries
    EXPECT_EQ(r.ownCount, 105);

    // Exactly 100 names: no shuffle; only the player has a name.
    roots().writeResource("name.txt", names(100));
    RankSystem::destroyInstance();
    RankSystem& few = loaded();
    EXPECT_TRUE(few.displayNames.empty());
    EXPECT_EQ(few.getUserNameByID("m0"), "");
    EXPECT_EQ(few.getUserNameByID(kUid), "You");
}

TEST_F(League, TheShuffleKeepsItsSeedForTwoDays) {
    struct Step {
        int64_t at;
        bool reseeds;
    };
    // The seed is stored before the first load, so that load shuffles with kSeed and does not
    // choose a seed of its own.
    writeSetting(SettingsKeys::NumberLastTime, static_cast<float>(kSeed));
    std::vector<std::string> first;
    for (const Step& s :
         {Step{kSeed + 100, false}, Step{kSeed + 172799, false}, Step{kSeed + 172800, true}}) {
        time().set(s.at);
        // Each step shuffles again in a new object, so equal names show that the order follows
        // from the stored seed. The first step only records the order for the later ones.
        RankSystem::destroyInstance();
        RankSystem& r = loaded();
        if (first.empty()) first = r.displayNames;
        EXPECT_EQ(r.displayNames == first, !s.reseeds) << s.at;
        // Exact comparison works because 172800 is 1350 times 128, so the new seed also fits a
        // float without rounding.
        EXPECT_EQ(static_cast<int64_t>(readSetting(SettingsKeys::NumberLastTime)), s.reseeds ? s.at : kSeed)
            << s.at;
    }
}

TEST_F(League, TheCountdownRunsOutOneSecondAfterZero) {
    RankSystem& r = loaded();
    const int64_t received = r.receivedTime;
    EXPECT_EQ(received, kSeed + 1000);
    struct Step {
        int after;
        bool finished;
        const char* text;
    };
    // With a countdown of 3600 the race still runs at 3600 seconds and is finished at 3601. The
    // text stops at zero and does not go negative.
    for (const Step& s :
         {Step{0, false, "01:00:00"}, Step{3599, false, "00:00:01"}, Step{3600, false, "00:00:00"},
          Step{3601, true, "00:00:00"}, Step{90000, true, "00:00:00"}}) {
        time().set(received + s.after);
        EXPECT_EQ(r.isLeagueFinish(), s.finished) << s.after;
        EXPECT_EQ(r.getCntDown(), s.text) << s.after;
    }
}

TEST_F(League, PushingTheOwnCountReplacesTheTable) {
    RankSystem& r = loaded();
    server.clearRequests();
    // An own count of 0 sends no request and must leave the table as it is.
    r.ownCount = 0;
    r.pushRoundRobinData();
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(r.table.size(), 2u);

    // Registered after the first load, so the broadcast of that pull is not counted.
    listen({"RefreshUIRank"});
    // The delay leaves time to see the table emptied before the reply refills it.
    server.route(
        "POST", kPush,
        {.body = tableReply(1800, {member(kUid, 7), member("a", 9), member("c", 1)}), .delaySeconds = 0.2});
    r.ownCount = 7;
    r.pushRoundRobinData();
    EXPECT_TRUE(r.table.empty());  // until the reply
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].body, "&appid=app%201&uid=" + encodeFormValue(kUid) + "&count=7&uinfo={}");
    EXPECT_EQ(r.table.size(), 3u);
    EXPECT_EQ(r.getSelfRank(), 0);
    // The shuffled names outlast the push: "c" is the third entry of the new table and takes the
    // third name.
    EXPECT_EQ(r.getUserNameByID("c"), r.displayNames[2]);
    EXPECT_EQ(heard["RefreshUIRank"], 0);  // a push announces nothing

    // A push whose reply is malformed leaves the table empty until the next pull.
    server.route("POST", kPush, {.body = "{\"data\":"});
    r.pushRoundRobinData();
    ASSERT_TRUE(frames().settle());
    EXPECT_TRUE(r.table.empty());
    EXPECT_TRUE(logs().contains("userInfo error: "));
}

TEST_F(League, TheNextRaceStartsOnlyWithANewTable) {
    RankSystem& r = loaded();
    // A copy, so that a reshuffle by a failed attempt would show in the comparison below.
    const std::vector<std::string> names = r.displayNames;
    std::vector<bool> results;
    // Each call waits for its reply, and the results are compared as a whole list, so a callback
    // that is missing or called twice would show as well.
    auto next = [&] {
        r.nextRoundRobin([&](bool started) { results.push_back(started); });
        EXPECT_TRUE(frames().settle());
    };

    // The body is a well-formed table, so it is the status 500 alone that makes this attempt fail.
    server.route("POST", kNext, {.status = 500, .body = tableReply(9, {member(kUid, 0)})});
    next();
    server.route("POST", kNext, {.body = "not json"});
    next();
    EXPECT_EQ(r.table.size(), 2u);  // both left the table as it was
    // This reply parses, but a table without members does not count as a new race.
    server.route("POST", kNext, {.body = tableReply(9, {})});
    next();
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(r.displayNames, names);

    time().advance(60);
    server.route("POST", kNext, {.body = tableReply(604800, {member("z", 0), member(kUid, 0)}, 3, 4)});
    next();
    EXPECT_EQ(results.back(), true);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.type, RankSystem::TaskFireBalls);
    EXPECT_EQ(r.getSelfRank(), 1);
    // The stored float is rounded to a multiple of 128: kSeed + 1060 becomes kSeed + 1024.
    // Dividing both sides by 128 gives 13281258 for each.
    EXPECT_EQ(static_cast<int64_t>(readSetting(SettingsKeys::NumberLastTime)) / 128, (kSeed + 1060) / 128);
}

TEST_F(League, WithoutTheOwnEntryThereIsNoRankAndNoReward) {
    // The reward belongs to "a", so getAward() must not hand it to the player.
    server.route("POST", kPull, {.body = tableReply(60, {member("a", 9, award("0", "100"))})});
    RankSystem& r = loaded();
    EXPECT_EQ(r.getSelfRank(), -1);
    EXPECT_EQ(r.ownCount, 0);
    EXPECT_TRUE(r.getAward().empty());
    // isSelf() depends on the uid alone and holds even when the table has no entry for the player.
    EXPECT_TRUE(r.isSelf(kUid));
    EXPECT_FALSE(r.isSelf("a"));
}

TEST_F(League, AServerThatIsDownLeavesTheTableEmpty) {
    SDKConfig::serverUrl = LoopbackServer::closedPortUrl("");
    RankSystem& r = loaded();
    EXPECT_TRUE(r.table.empty());
    // The next menu build pulls again.
    SDKConfig::serverUrl = server.url("");
    // The same object is loaded again, so r stays valid; its empty table is what lets this load
    // pull.
    loaded();
    EXPECT_EQ(r.table.size(), 2u);
    // A pull reply that finds the table already filled is ignored.
    server.route("POST", kPull, {.body = tableReply(60, {member("x", 1)}), .delaySeconds = 0.2});
    // The table is emptied so that load() sends a pull, then filled by hand while the delayed
    // reply is still on its way.
    r.table.clear();
    r.load();
    r.table.push_back({"filled", 1, "", {}});
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(r.table.size(), 1u);
    EXPECT_EQ(r.table[0].uid, "filled");
}

TEST_F(League, TheTierRowFollowsTheRaceLevel) {
    tables({{7, R"(  fields name:text note:text b1:pair b2:pair b3:pair
  row "Bronze" "Tier 1" 1,1 1,2 1,3
  row "Silver" "Tier 2" 2,1 2,2 2,3)"}});
    RankSystem& r = league();
    // Race levels count from 1, so level 1 is the first row and level 2 the second. A null name
    // marks levels outside the table, which must give a null row.
    for (const auto& [level, name] : std::vector<std::pair<int, const char*>>{
             {0, nullptr}, {1, "Bronze"}, {2, "Silver"}, {3, nullptr}, {-5, nullptr}}) {
        r.level = level;
        const orv::RankData* row = r.getRankData();
        if (!name) {
            EXPECT_EQ(row, nullptr) << level;
        } else {
            ASSERT_NE(row, nullptr) << level;
            EXPECT_EQ(row->name, name);
        }
    }
}

}  // namespace

namespace {

TEST(LeagueNames, TheShippedListIsLongEnoughToShuffle) {
    const std::string text =
        engine::test::TempRoots::readFile(std::string(ORV_SAMPLE_DATA_DIR) + "/name.txt");
    const std::vector<std::string> names = RankSystem::splitNames(text);
    // Strictly more than kNameCount, because a list of exactly 100 names is not shuffled and
    // leaves the other members nameless.
    EXPECT_GT(names.size(), static_cast<size_t>(RankSystem::kNameCount));
    // A set drops duplicates, so equal sizes mean that no name occurs twice; a repeated name could
    // be shown for two members.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
