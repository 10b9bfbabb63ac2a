// The leaderboard client against the loopback server: the country lookup, registration, the packed
// score and its push, the two lists from good, empty, malformed and wrongly typed replies, the
// in-flight guard, a server that is down, and what the requests and the log carry.
#include "player/LeaderboardSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaGameFixture.h"
#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "orvCore/component/service/FormEncoding.h"
#include "player/SettingsKeys.h"
#include "testing/loopback_server.h"

namespace {

using engine::test::LoopbackServer;
using engine::test::RecordedRequest;
using orv_test::MetaGameTest;

// Holds a space, an ampersand and an equals sign, which would split or garble a form body if sent
// without encoding.
constexpr const char* kUid = "player 7&x=1";
constexpr const char* kRegister = "/api/rank/setUserInfo";
constexpr const char* kPull = "/api/rank/getUserRakInfo";
constexpr const char* kPush = "/api/rank/setRaktype";

std::string entry(int rank, const std::string& uid, long long score, const std::string& country,
                  const std::string& nick) {
    // The info field is JSON inside a JSON string, so its quotes are escaped once here and the
    // client has to parse twice. The nick goes in as it is and must not contain quotes.
    const std::string info = R"({\"countryCode\":\")" + country + R"(\",\"nick\":\")" + nick + R"(\"})";
    return R"({"r":)" + std::to_string(rank) + R"(,"u":")" + uid + R"(","s":)" + std::to_string(score) +
           R"(,"i":")" + info + R"("})";
}

std::string listReply(const std::vector<std::string>& entries) {
    std::string data;
    for (const std::string& e : entries)
        data += (data.empty() ? "" : ",") + e;
    // With no entries this gives an empty data array, which is still a well-formed reply.
    return R"({"status":0,"msg":"ok","data":[)" + data + "]}";
}

// Points the client at a loopback server that answers the country lookup, registration, push and
// pull with good replies. A test overrides single routes, drives frames until the requests are
// done, then checks the client's state and what the server recorded.
class Leaderboard : public MetaGameTest {
protected:
    void SetUp() override {
        MetaGameTest::SetUp();
        at(2024, 3, 10);
        SDKConfig::appid = "app 1";
        SDKConfig::uuid = kUid;
        // The ranking calls and the country lookup share one server, so a single request log shows
        // their order.
        SDKConfig::serverUrl = server.url("");
        LeaderboardSystem::geolocationUrl = server.url("");
        // Static, so tags left by an earlier test would still be there.
        Http::_tags.clear();
        remote("show_leaderboard", R"({"show":true,"level":5})");
        server.route("GET", "/json/", {.body = R"({"countryCode":"DE","city":"x"})"});
        server.route("POST", kRegister, {.body = "{}"});
        server.route("POST", kPush, {.body = "{}"});
        // The default list has only the player's own entry: level 11 and 25 stars packed in one
        // number.
        server.route("POST", kPull, {.body = listReply({entry(3, kUid, 11 * 65536 + 25, "DE", "me")})});
        // Level 12 is past the remote unlock level 5, so the board is open unless a test raises
        // that level.
        launchPlayerAt(12);
        // Ends any earlier instance without loading a new one; a test that needs the lookup and
        // registration calls loaded().
        LeaderboardSystem::destroyInstance();
    }
    void TearDown() override {
        LeaderboardSystem::destroyInstance();
        // The SDK settings are static and would otherwise stay filled for tests of other classes.
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        SDKConfig::serverUrl.clear();
        MetaGameTest::TearDown();
    }

    LeaderboardSystem& board() { return *LeaderboardSystem::getInstance(); }
    LeaderboardSystem& loaded() {
        board().load();
        // An EXPECT, since the ASSERT macros need a function that returns void.
        EXPECT_TRUE(frames().settle());
        return board();
    }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const RecordedRequest& r : server.requests())
            out.push_back(r.method + " " + r.path);
        return out;
    }
    RecordedRequest last(const std::string& path) {
        const std::vector<RecordedRequest> all = server.requests();
        // Searches from the end, so a route that was called several times yields its latest
        // request.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->path == path) return *it;
        }
        // Records the failure and returns an empty request, so the caller's comparisons still run.
        ADD_FAILURE() << "no request to " << path;
        return {};
    }

    LoopbackServer server;
};

TEST_F(Leaderboard, TheScorePacksLevelsAndStars) {
    // The score is finished levels times 65536 plus stars. Top level 12 means 11 finished, and the
    // three star entries add 3 + 2 + 20 = 25.
    EXPECT_EQ(board().dataToPost(), 11 * 65536);
    UserManager& user = *UserManager::getInstance();
    user.setUserStar(1, 3);
    user.setUserStar(2, 2);
    user.setUserStar(9, 20);  // raw map values count
    EXPECT_EQ(board().dataToPost(), 11 * 65536 + 25);
    user.setTopLevelId(1);
    user.setUserStarsMap({});
    // Top level 1 has no finished level, so without stars the score is 0.
    EXPECT_EQ(board().dataToPost(), 0);
    // Unpacking splits at the same 65536, which works as long as the star sum stays below it.
    EXPECT_EQ(LeaderboardSystem::getLevelFromPullData(11 * 65536 + 25), 11);
    EXPECT_EQ(LeaderboardSystem::getStarsFromPullData(11 * 65536 + 25), 25);
}

TEST_F(Leaderboard, LoadingFindsTheCountryAndRegisters) {
    LeaderboardSystem& b = loaded();
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_UserNickName), "player");
    EXPECT_EQ(b.ownNick(), "player");
    EXPECT_TRUE(b.isCountryKnown());
    EXPECT_EQ(b.ownCountryCode(), "DE");
    EXPECT_TRUE(b.isRegistered());
    // The lookup has to come first, because the registration body carries the country code.
    EXPECT_EQ(paths(), (std::vector<std::string>{"GET /json/", std::string("POST ") + kRegister}));

    // Every value is form-encoded, in the URL too; the JSON values keep their order and no spaces.
    const RecordedRequest reg = last(kRegister);
    EXPECT_EQ(reg.query, "appid=app%201");
    // The whole body is compared, so the order of the fields matters as well as the encoding. The
    // month comes from the date set in SetUp, 10 March 2024.
    EXPECT_EQ(reg.body, "uinfo=" + encodeFormValue(R"({"countryCode":"DE","nick":"player"})") +
                            "&uid=" + encodeFormValue(kUid) +
                            "&tag=leaderboard&type=" + encodeFormValue(R"({"month":"202403"})"));
    EXPECT_FALSE(reg.hasHeader("Cookie"));
    // Asking does not set the flag; it stays false until setFirstPopNickName, which also stores
    // it.
    EXPECT_FALSE(b.getFirstPopNickName());
    b.setFirstPopNickName();
    EXPECT_TRUE(readSetting(SettingsKeys::FirstPopNickName));
}

TEST_F(Leaderboard, CountryRepliesOfEveryShape) {
    struct Case {
        const char* name;
        engine::test::ScriptedReply reply;
        bool known;
        const char* code;
        bool registers;
    };
    // A completed reply without a usable code settles the country as "WW" and registration goes
    // on; an empty body counts as such a reply. Broken JSON, an error status or a dropped
    // connection leaves the country unknown and stops registration at load. The code reads "WW" in
    // both groups, so only isCountryKnown tells them apart.
    const Case cases[] = {
        {"good", {.body = R"({"countryCode":"FR"})"}, true, "FR", true},
        {"empty body", {.body = ""}, true, "WW", true},
        {"no code", {.body = R"({"country":"France"})"}, true, "WW", true},
        {"wrong type", {.body = R"({"countryCode":33})"}, true, "WW", true},
        {"not an object", {.body = R"(["FR"])"}, true, "WW", true},
        {"malformed", {.body = R"({"countryCode":"F)"}, false, "WW", false},
        {"server error", {.status = 500, .body = R"({"countryCode":"FR"})"}, false, "WW", false},
        {"closed without reply", {.closeWithoutReply = true}, false, "WW", false},
    };
    for (const Case& c : cases) {
        server.route("GET", "/json/", c.reply);
        server.clearRequests();
        // A country that was found stays with its instance, so each case needs a new one.
        LeaderboardSystem::destroyInstance();
        LeaderboardSystem& b = loaded();
        EXPECT_EQ(b.isCountryKnown(), c.known) << c.name;
        EXPECT_EQ(b.ownCountryCode(), c.code) << c.name;
        EXPECT_EQ(b.isRegistered(), c.registers) << c.name;
        // Two requests are the lookup and the registration; one is the lookup alone.
        EXPECT_EQ(server.requestCount(), c.registers ? 2u : 1u) << c.name;
    }
    // While the country is unknown the board counts as offline, and asking looks again.
    sdk->networkConnected = true;
    server.clearRequests();
    // Returns false at once but starts a lookup. Nothing else in the test asks again, so the "IT"
    // below is the result of this call.
    EXPECT_FALSE(board().hasNetwork());
    server.route("GET", "/json/", {.body = R"({"countryCode":"IT"})"});
    ASSERT_TRUE(frames().settle());
    EXPECT_TRUE(board().hasNetwork());
    EXPECT_EQ(board().ownCountryCode(), "IT");
}

TEST_F(Leaderboard, TheFormsEntryRegistersPushesAndPulls) {
    server.route("GET", "/json/", {.status = 503});  // the lookup fails: registration waits for the form
    LeaderboardSystem& b = loaded();
    EXPECT_FALSE(b.isRegistered());
    server.route("GET", "/json/", {.body = R"({"countryCode":"DE"})"});
    // The slow reply shows that the push and the pull still go through when registration takes a
    // while.
    server.route("POST", kRegister, {.body = "{}", .delaySeconds = 0.3});
    server.clearRequests();
    UserManager::getInstance()->setUserStar(1, 3);

    b.updateUserInfo();
    ASSERT_TRUE(frames().settle());
    EXPECT_TRUE(b.isRegistered());
    // 11 * 65536 + 3 = 720899, the number sent as text in the push body below.
    EXPECT_EQ(b.lastPushedScore(), 11 * 65536 + 3);
    const RecordedRequest push = last(kPush);
    EXPECT_EQ(push.body, "uid=" + encodeFormValue(kUid) + "&tag=leaderboard&score=720899&uinfo=" +
                             encodeFormValue(R"({"countryCode":"DE","nick":"player"})") +
                             "&type=" + encodeFormValue(R"({"month":"202403"})"));
    EXPECT_EQ(last(kPull).body, "uid=" + encodeFormValue(kUid) + "&tag=leaderboard&type=" +
                                    encodeFormValue(R"({"month":"202403"})") + "&start=0&end=199");
    EXPECT_EQ(b.getOwnUserInfo().level, 11);
    // 25 comes from the server's entry, not from the 3 stars held locally: the own row shows what
    // the list says.
    EXPECT_EQ(b.getOwnUserInfo().stars, 25);

    // The same score again: no push, only the pull.
    server.clearRequests();
    // The player is registered and the score equals the last one pushed, so both of those requests
    // are left out.
    b.updateUserInfo();
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(paths(), std::vector<std::string>{std::string("POST ") + kPull});

    // The country list names the player's country in its query.
    server.clearRequests();
    b.pullLocalInfo();
    ASSERT_TRUE(frames().settle());
    EXPECT_NE(last(kPull).body.find("&country=DE"), std::string::npos);
}

TEST_F(Leaderboard, AListThatArrivedIsAnnouncedToTheForm) {
    listen({"UIFormLeaderBoardGlobalInitList", "UIFormLeaderBoardLocalInitList", "RefershNickName"});
    LeaderboardSystem& b = loaded();
    const std::string own = entry(7, kUid, 5, "DE", "me");
    struct Case {
        const char* name;
        std::string body;
        int announced;
    };
    // The form is told only when the list holds someone besides the player. A reply with the own
    // entry alone parses well and is still not announced.
    const Case cases[] = {
        {"a list", listReply({own, entry(1, "a", 5, "US", "ann")}), 1},
        {"only the own entry", listReply({own}), 0},
        {"malformed", "{", 0},
    };
    for (const Case& c : cases) {
        heard.clear();
        server.route("POST", kPull, {.body = c.body});
        // Global and country pulls have separate guards, so both may wait at the same time.
        b.pullGlobalInfo();
        b.pullLocalInfo();
        ASSERT_TRUE(frames().settle());
        EXPECT_EQ(heard["UIFormLeaderBoardGlobalInitList"], c.announced) << c.name;
        EXPECT_EQ(heard["UIFormLeaderBoardLocalInitList"], c.announced) << c.name;
    }
    b.updateNickName();
    frames().step();
    // The spelling of the event name has to match the text the system sends, so it cannot be
    // corrected here alone.
    EXPECT_EQ(heard["RefershNickName"], 1);
}

TEST_F(Leaderboard, ARequestOfAKindStillWaitingIsRefused) {
    server.route("GET", "/json/", {.status = 503});
    LeaderboardSystem& b = loaded();
    // Half a second keeps the first registration waiting while the second call is made. The
    // country route still answers 503, so a registration started from updateUserInfo does not
    // depend on a found country.
    server.route("POST", kRegister, {.body = "{}", .delaySeconds = 0.5});
    server.clearRequests();
    b.updateUserInfo();
    frames().steps(2);
    EXPECT_TRUE(b._isRegist);
    b.updateUserInfo();
    EXPECT_TRUE(logs().expectLine("----------LeaderboardSystem : -------------------------_isRegist = true"));
    ASSERT_TRUE(frames().settle());
    // The guard clears once the reply is in; otherwise no later registration could start.
    EXPECT_FALSE(b._isRegist);
    int registrations = 0;
    for (const RecordedRequest& r : server.requests())
        registrations += r.path == kRegister ? 1 : 0;
    EXPECT_EQ(registrations, 1);
    std::vector<std::string> refused;
    // This first pull is accepted and calls back only after its reply. The second is refused on
    // the spot through its own callback, so the one text present before frames run belongs to the
    // second call.
    b.pullLeaderBoardGlobalData([&](bool ok, const std::string& text) { refused.push_back(text); });
    b.pullLeaderBoardGlobalData(
        [&](bool ok, const std::string& text) { refused.push_back(ok ? "ok" : text); });
    EXPECT_EQ(refused, std::vector<std::string>{"-------------------------_isGlobalPull = true"});
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(refused.size(), 2u);
}

TEST_F(Leaderboard, ListRepliesOfEveryShape) {
    const std::string own = entry(7, kUid, 11 * 65536 + 25, "DE", "me");
    struct Case {
        const char* name;
        std::string body;
        bool parsed;
        std::vector<std::string> nicks;  // of the list, in order
    };
    // A reply needs a status and a data array to be parsed at all. Inside the array a bad element
    // is skipped on its own: a bare number, a missing or broken info, an info without a country
    // code. The good entry after them is still listed.
    const Case cases[] = {
        {"good",
         listReply({own, entry(1, "a", 65536, "US", "ann"), entry(2, "b", 2, "FR", "bob")}),
         true,
         {"ann", "bob"}},
        {"only the own entry", listReply({own}), true, {}},
        {"empty data", listReply({}), true, {}},
        {"malformed", R"({"status":0,"msg":"ok","data":[)", false, {}},
        {"no status", R"({"msg":"ok","data":[]})", false, {}},
        {"data not an array", R"({"status":0,"msg":"ok","data":{}})", false, {}},
        {"elements that are not objects or lack a readable info",
         listReply({own, "5", R"({"r":1,"u":"c","s":3})", R"({"r":1,"u":"c","i":"{nope"})",
                    R"({"r":1,"u":"c","i":"{\"nick\":\"x\"}"})", R"({"r":1,"u":"c","i":7})",
                    entry(9, "d", 1, "ES", "dee")}),
         true,
         {"dee"}},
    };
    for (const Case& c : cases) {
        // False selects the global list, read through getAllUserInfo. Each successful parse
        // replaces the list, so "ann" and "bob" are gone in the next case.
        EXPECT_EQ(board().parseUserInfo(c.body, false), c.parsed) << c.name;
        std::vector<std::string> nicks;
        for (const LeaderBoardUserInfo& e : board().getAllUserInfo())
            nicks.push_back(e.nick);
        // The own entry stands first in these replies and is kept apart for getOwnUserInfo, so the
        // nick "me" is not expected in the list.
        EXPECT_EQ(nicks, c.nicks) << c.name;
    }

    // Wrong types read as absent; a numeric uid reads as its decimal text.
    ASSERT_TRUE(board().parseUserInfo(
        listReply({own, R"({"r":"4","u":12345,"s":"9","i":"{\"countryCode\":\"US\",\"nick\":\"n\"}"})",
                   R"({"u":true,"i":"{\"countryCode\":\"US\",\"nick\":\"m\"}"})"}),
        false));
    const auto& list = board().getAllUserInfo();
    ASSERT_EQ(list.size(), 2u);
    // The rank came as the string "4" and is not converted, so it reads as 0, and the score "9"
    // likewise gives 0 stars. Only the uid accepts a number, while true in its place reads as "0".
    EXPECT_EQ(list[0].rank, 0);
    EXPECT_EQ(list[0].uid, "12345");
    EXPECT_EQ(list[0].stars, 0);
    EXPECT_EQ(list[0].countryCode, "US");
    EXPECT_EQ(list[1].uid, "0");
    EXPECT_EQ(board().getOwnUserInfo().rank, 7);
    EXPECT_FALSE(board().isSelf(kUid));  // the own uid is taken at load
    loaded();
    EXPECT_TRUE(board().isSelf(kUid));
    // The whole uid is compared; a matching beginning is not enough.
    EXPECT_FALSE(board().isSelf("player 7"));
}

TEST_F(Leaderboard, TheCountryListCarriesThePlayersCountry) {
    LeaderboardSystem& b = loaded();
    server.route("POST", kPull,
                 {.body = listReply({entry(1, kUid, 5, "DE", "me"), entry(1, "a", 5, "US", "ann")})});
    b.pullLocalInfo();
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(b.getCountryUserInfo().size(), 1u);
    // The entry says "US", but in the country list it takes the player's own code, "DE".
    EXPECT_EQ(b.getCountryUserInfo()[0].countryCode, "DE");
    // The two lists are stored separately: a country pull leaves the global one untouched.
    EXPECT_TRUE(b.getAllUserInfo().empty());
}

TEST_F(Leaderboard, AServerThatIsDownChangesNothingAndLogsNoIdOrBody) {
    LeaderboardSystem& b = loaded();
    b.pullGlobalInfo();
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(b.getAllUserInfo().size(), 0u);  // own entry only
    const int pushed = b.lastPushedScore();

    // Nothing listens at this address, so the requests below fail to connect.
    SDKConfig::serverUrl = LoopbackServer::closedPortUrl("");
    // Changes the score, so a push is due and would move lastPushedScore if it counted as sent.
    UserManager::getInstance()->setUserStar(4, 3);
    b.updateUserInfo();
    ASSERT_TRUE(frames().settle());
    // A failed push must not be remembered as sent, or the equal-score check would hold back the
    // next attempt.
    EXPECT_EQ(b.lastPushedScore(), pushed);
    EXPECT_TRUE(logs().contains("----------LeaderboardSystem : "));

    SDKConfig::serverUrl = server.url("");
    // Cut off after the uid, so the parse error comes from a text that contains both strings
    // searched for below.
    server.route("POST", kPull,
                 {.body = R"({"status":0,"msg":"x","data":[{"u":")" + std::string(kUid) + "\""});
    b.pullGlobalInfo();
    ASSERT_TRUE(frames().settle());
    EXPECT_TRUE(logs().contains("userInfo error: "));
    // Covers the lines from the failed connection as well as those from the broken reply.
    for (const std::string& line : logs().lines()) {
        EXPECT_EQ(line.find("player 7"), std::string::npos) << line;
        EXPECT_EQ(line.find("\"data\""), std::string::npos) << line;
    }
}

TEST_F(Leaderboard, NothingIsSentWithoutAnIdentityOrWhileClosed) {
    // One above the player's level 12: the board is on remotely but still locked for this player.
    remote("show_leaderboard", R"({"show":true,"level":13})");
    LeaderboardSystem& b = loaded();
    EXPECT_FALSE(b.leaderboardOpen());
    EXPECT_TRUE(b.leaderboardRemoteOpen());
    EXPECT_EQ(b.getUnlockLevel(), 13);
    server.clearRequests();
    b.updateUserInfo();
    b.pullGlobalInfo();
    b.pullLocalInfo();
    ASSERT_TRUE(frames().settle());
    // All three entry points check that the board is open before sending anything.
    EXPECT_EQ(server.requestCount(), 0u);

    // With the board open again, the empty uid is the only thing left to stop the pull. It was
    // cleared after loading, so the check happens at the time of the request.
    remote("show_leaderboard", R"({"show":true,"level":5})");
    SDKConfig::uuid.clear();
    bool failed = false;
    b.pullLeaderBoardGlobalData([&](bool ok, const std::string&) { failed = !ok; });
    ASSERT_TRUE(frames().settle());
    EXPECT_TRUE(failed);
    EXPECT_EQ(server.requestCount(), 0u);
    // A flag left set here would refuse later pulls as if one were still waiting.
    EXPECT_FALSE(b._isGlobalPull);
}

TEST_F(Leaderboard, TheMonthIsZeroPaddedAndTheNickFollowsThePlayer) {
    EXPECT_EQ(board().getExData(LEADERBOARD_MONTHLY), R"({"month":"202403"})");
    at(2025, 11, 30);
    EXPECT_EQ(board().getExData(LEADERBOARD_MONTHLY), R"({"month":"202511"})");
    // The all-time board carries a fixed text, so its data does not change with the date.
    EXPECT_EQ(board().getExData(LEADERBOARD_ALL_TIME), R"({"allrak":"allrak"})");
    UserManager::getInstance()->userRef->nickName = R"(A "quoted" nick & more)";
    board().updateNickName();
    // The nick is kept as typed; escaping happens only when a message is built.
    EXPECT_EQ(board().ownNick(), R"(A "quoted" nick & more)");
    const std::string body = board().getMessage(REQUEST_REGISTER_USER);
    // JSON escaping comes first and form encoding second, so the quotes survive both steps. The
    // country is "WW" because this board was not loaded. Comparing up to "&uid=" limits the check
    // to the user info, whose own ampersand is encoded and cannot end it early.
    EXPECT_EQ(body.substr(0, body.find("&uid=")),
              "uinfo=" + encodeFormValue(R"({"countryCode":"WW","nick":"A \"quoted\" nick & more"})"));
}

}  // namespace
