// The framework server client against loopback services: the country lookup, remote images and every
// request to the framework's game server with its reply handling.
#include "orvCore/component/service/ServerFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"
#include "testing/loopback_server.h"

namespace {

using cc::ServerFunction;
using engine::test::LoopbackServer;
using engine::test::ScriptedReply;

// Points the country lookup at a loopback server. The address is static and shared by the whole
// process, so it is saved and put back. The client is destroyed before each test so that the next
// getInstance builds a new one, which starts its lookup at once.
class ServerFunctionTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kept = ServerFunction::geolocationUrl;
        // The address must be in place before a client is built, because building it already sends
        // the request. The client adds /json/ itself.
        ServerFunction::geolocationUrl = server.url("");
        ServerFunction::destroyInstance();
    }
    void TearDown() override {
        // The client goes first, while the address and the engine it was used with are still in
        // place.
        ServerFunction::destroyInstance();
        ServerFunction::geolocationUrl = kept;
        EngineTest::TearDown();
    }

    // Builds the client, which looks the country up at once, and lets the reply arrive.
    std::string lookUp(ScriptedReply reply) {
        // The route has to exist before getInstance, which sends the request.
        server.route("GET", "/json/", std::move(reply));
        ServerFunction* sf = ServerFunction::getInstance();
        // "WW" is the value until a reply is handled, and replies are handled only while frames
        // run. The check also fails if a client with an older code was still alive.
        EXPECT_EQ(sf->countryCode(), "WW");
        EXPECT_TRUE(frames().settle());
        return sf->countryCode();
    }

    LoopbackServer server;
    std::string kept;
};

TEST_F(ServerFunctionTest, TheFirstUseAsksTheServiceForTheCountry) {
    EXPECT_EQ(lookUp({.body = R"({"status":"success","countryCode":"DE","city":"x"})"}), "DE");
    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/json/");
    // Using the client sets the connect timeout on the shared network client, so it applies to
    // other users of that client as well.
    EXPECT_EQ(engine::net::Client::shared().connectTimeout(), 5.0);
}

TEST_F(ServerFunctionTest, RepliesWithoutAStringCodeLeaveWW) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        const char* logLine;  // exact, or null for none
    };
    // Three groups: replies that parse but hold no string code log nothing, broken JSON logs
    // RapidJSON's error number, and failed requests log their reason. An empty body is a case of
    // its own: it is no JSON, yet it logs nothing. The 500 reply carries a usable body, which must
    // be ignored because of its status.
    const std::vector<Case> cases = {
        {"object without the member", {.body = R"({"country":"DE"})"}, nullptr},
        {"code of another type", {.body = R"({"countryCode":49})"}, nullptr},
        {"null code", {.body = R"({"countryCode":null})"}, nullptr},
        {"root array", {.body = R"([{"countryCode":"DE"}])"}, nullptr},
        {"root string", {.body = R"("DE")"}, nullptr},
        {"empty body", {.body = ""}, nullptr},
        {"not JSON", {.body = "<html>"}, "getCountryCode GetParseError 3\n"},
        {"two roots", {.body = R"({"countryCode":"DE"} {})"}, "getCountryCode GetParseError 2\n"},
        {"cut short", {.body = R"({"countryCode":"D)"}, "getCountryCode GetParseError 11\n"},
        {"server error",
         {.status = 500, .body = R"({"countryCode":"DE"})"},
         "getCountryCode failed : HTTP 500"},
        {"hang-up", {.closeWithoutReply = true}, "getCountryCode failed : Empty reply from server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        EXPECT_EQ(lookUp(c.reply), "WW");
        if (c.logLine) logs().expectLine(c.logLine);
        // Together with expectLine above, this allows no line besides the expected one, and none
        // at all where logLine is null.
        for (const auto& line : logs().lines("main"))
            EXPECT_TRUE(c.logLine && line == c.logLine) << line;
        // Without this the next case would get the same client back, and no new lookup would
        // start.
        ServerFunction::destroyInstance();
    }
}

TEST_F(ServerFunctionTest, WithNoServiceTheCodeStaysWWAndOneLineIsLogged) {
    // Replaces the address from SetUp with a port where nothing listens. The reason for a failed
    // connection can differ between systems, so only the start of the line is compared.
    ServerFunction::geolocationUrl = LoopbackServer::closedPortUrl("");
    ServerFunction* sf = ServerFunction::getInstance();
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(sf->countryCode(), "WW");
    const auto lines = logs().lines("main");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("getCountryCode failed : ", 0), 0u) << lines[0];
}

TEST_F(ServerFunctionTest, AReplyAfterTheClientIsGoneWritesNothing) {
    // The delay keeps the reply on its way while the client is destroyed.
    server.route("GET", "/json/", {.body = R"({"countryCode":"FR"})", .delaySeconds = 0.1});
    ServerFunction::getInstance();
    ServerFunction::destroyInstance();
    EXPECT_TRUE(frames().settle());  // under the sanitizers: no write into the old object
    // The new client cannot get a country of its own here, so an "FR" could come only from the old
    // reply.
    ServerFunction::geolocationUrl = LoopbackServer::closedPortUrl("");
    EXPECT_EQ(ServerFunction::getInstance()->countryCode(), "WW");
}

TEST_F(ServerFunctionTest, ALookupWritesIntoTheGivenText) {
    server.route("GET", "/json/", {.body = R"({"countryCode":"JP"})"});
    ServerFunction* sf = ServerFunction::getInstance();
    // The lookup writes into this text when the reply arrives, after getCountryCode has returned.
    // As a static it outlives the request however the test ends.
    static std::string code = "WW";
    sf->getCountryCode(code, false);
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(code, "JP");
    EXPECT_EQ(sf->countryCode(), "JP");
    // One request comes from building the client and one from the explicit call.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ServerFunctionTest, RemoteImagesGoIntoTheTextureStoreUnderTheirUrl) {
    const std::vector<uint8_t> png = media_writer::solidPng(4, 2, 0xff0000ff);
    const std::string pngBody(png.begin(), png.end());
    server.route("GET", "/img/badge.png", {.body = pngBody, .contentType = "image/png"});
    // The first half of a valid PNG: the image starts correctly and decoding fails later, unlike
    // the HTML text below, which is no image from its first byte.
    server.route("GET", "/img/cut.png", {.body = pngBody.substr(0, pngBody.size() / 2)});
    server.route("GET", "/img/text.png", {.body = "<html>not an image</html>"});
    server.route("GET", "/img/gone.png", {.status = 404});
    // Building the client looks up the country as well; this reply parses and holds no code, so
    // the lookup adds no log line.
    server.route("GET", "/json/", {.body = "{}"});
    ServerFunction* sf = ServerFunction::getInstance();

    std::map<std::string, engine::Texture*> got;
    for (const char* path : {"/img/badge.png", "/img/cut.png", "/img/text.png", "/img/gone.png"}) {
        const std::string url = server.url(path);
        // The URL is copied into the handler because the loop variable is gone when the reply
        // arrives. The map is captured by reference and must live until settle returns.
        sf->cacheImage(url, [&got, url](engine::Texture* texture) { got[url] = texture; });
    }
    EXPECT_TRUE(got.empty());  // never inside the call
    ASSERT_TRUE(frames().settle());
    // A failed image also makes an entry, with a null texture, so four entries mean that the
    // handler ran for all four addresses.
    ASSERT_EQ(got.size(), 4u);

    engine::Texture* badge = got[server.url("/img/badge.png")];
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->pixelsWide(), 4);
    EXPECT_EQ(badge->pixelsHigh(), 2);
    // The store and the handler share one texture object, found under the full URL.
    EXPECT_EQ(engine::TextureStore::current().get(server.url("/img/badge.png")), badge);
    for (const char* path : {"/img/cut.png", "/img/text.png", "/img/gone.png"}) {
        EXPECT_EQ(got[server.url(path)], nullptr) << path;
        // A failure must leave no entry, or a later look into the store would find an image that
        // never loaded.
        EXPECT_FALSE(engine::TextureStore::current().contains(server.url(path))) << path;
    }
    logs().expectLine("Error buffer: HTTP 404");
    EXPECT_EQ(engine::net::Client::shared().connectTimeout(), 5.0);
}

// ---- The framework server's requests ----

namespace server = cc::server;
using cc::LeaderBoradType;

// The id holds & and =, which would split it into extra parameters if it were sent as it is:
// "u&1=2" would read as u and 1=2.
constexpr const char* kUid = "u&1=2";
constexpr const char* kUidEncoded = "u%261%3D2";

// What a request sends, and where.
struct Wire {
    std::string method;
    std::string path;
    // Compared in its encoded form and without the question mark.
    std::string query;
    std::string body;
    // The name under which the network client and the log lines list the request. It can differ
    // from the method's name: getNotInfo uses "announcement" and setRaktype "commitScore".
    std::string tag;
    bool onChallengeHost = false;
};

// What the handler of one request received.
struct Outcome {
    // A count rather than a flag, so that a handler called twice is noticed.
    int calls = 0;
    bool ok = false;
    std::string reason;
    // The status from the reply's JSON, not the HTTP status: an HTTP 500 leaves it at 0.
    int status = 0;
    // The comparisons are made inside the handler, where the record's type is known, and only
    // their results are kept. That way one Outcome serves all record types.
    bool isGood = false, isSparse = false, isMissing = false, isDefault = false;
};

// One request of the client with its replies: "good" data, "sparse" data (members missing or of the
// wrong type) and the empty object "{}", each with the record it must give (none: it fails "no data").
struct Exchange {
    std::string name;
    Wire wire;
    std::string good;
    std::string sparse;
    bool sparseOk = true;
    bool missingOk = true;
    // Hides the record type, so that requests with different records fit in one vector. It returns
    // at once with an Outcome that is filled in when the reply arrives.
    std::function<std::shared_ptr<Outcome>(ServerFunction&)> send;
};

template <class T>
using Send = std::function<void(ServerFunction&, ServerFunction::Handler<T>)>;

// Builds one table row for record type T. An empty sparseValue or missingValue means that the
// request must fail with "no data" for that reply; a given one is the record it must deliver.
template <class T>
Exchange exchange(std::string name, Send<T> send, Wire wire, std::string good, T goodValue,
                  std::string sparse, std::optional<T> sparseValue, std::optional<T> missingValue) {
    // The initialisers follow the order of Exchange's members, so a member added in the middle has
    // to be added here too. The send function is left empty and filled in below.
    Exchange x{std::move(name),
               std::move(wire),
               std::move(good),
               std::move(sparse),
               sparseValue.has_value(),
               missingValue.has_value(),
               {}};
    // Everything is captured by value, since the row is used long after this function's parameters
    // are gone.
    x.send = [send, goodValue, sparseValue, missingValue](ServerFunction& sf) {
        // A fresh Outcome for each send. The handler holds a share of it, so it stays valid even
        // when the caller drops the returned pointer, as the test of outgoing requests does.
        auto outcome = std::make_shared<Outcome>();
        send(sf, [outcome, goodValue, sparseValue, missingValue](const server::Result<T>& result) {
            ++outcome->calls;
            outcome->ok = result.ok;
            outcome->reason = result.reason;
            outcome->status = result.status;
            outcome->isGood = result.value == goodValue;
            // The optional is tested before it is read; with no expected record the flag stays
            // false.
            outcome->isSparse = sparseValue && result.value == *sparseValue;
            outcome->isMissing = missingValue && result.value == *missingValue;
            // A failed request must hand over an untouched record, so this flag is what the
            // failure tests look at.
            outcome->isDefault = result.value == T{};
        });
        return outcome;
    };
    return x;
}

// For requests whose answer carries no record. The data is ignored here: null, an array and an
// empty object must all count as success.
Exchange done(std::string name, Send<server::Done> send, Wire wire) {
    return exchange<server::Done>(std::move(name), std::move(send), std::move(wire), "null", {}, "[1,2]",
                                  server::Done{}, server::Done{});
}

// Puts the app id first, as every request has it in the query, so the text given must be empty or
// start with &. For example "&uid=u%261%3D2" becomes "appid=app%201&uid=u%261%3D2".
Wire get(std::string path, std::string query, std::string tag) {
    return {"GET", std::move(path), "appid=app%201" + std::move(query), "", std::move(tag)};
}
// A POST also keeps the app id in the query; its other parameters go into the body, which
// therefore starts without an &.
Wire post(std::string path, std::string body, std::string tag) {
    return {"POST", std::move(path), "appid=app%201", std::move(body), std::move(tag)};
}

const char* const kRankGood = R"({"list":[{"rank":1,"uid":"a","nick":"A","country":"FR","score":99}],)"
                              R"("self":{"rank":7,"uid":"u&1=2","nick":"Ann B","country":"DE","score":5}})";
// Of the four list entries only "b" stays: the second has no uid, the third has a number for it
// and the fourth is no object. The rank and country of "b" have the wrong type and read as 0 and
// "WW". self has no uid and is dropped whole.
const char* const kRankSparse = R"({"list":[{"uid":"b","rank":"2","country":4},{"rank":3},{"uid":5},7],)"
                                R"("self":{"rank":1}})";
const server::RankList kRankGoodValue{{{1, "a", "A", "FR", 99}},
                                      server::RankEntry{7, "u&1=2", "Ann B", "DE", 5}};
const server::RankList kRankSparseValue{{{0, "b", "", "WW", 0}}, std::nullopt};

// The table of requests that the tests below run through. A row gives the call, the exact request
// it must send and the records for three replies, so a new request needs a row here to be covered.
// It is built anew on each call.
std::vector<Exchange> exchanges() {
    using namespace server;
    // Two spellings of the same parameter: this one follows the app id in a query, the next one
    // opens a POST body.
    const std::string uid = std::string("&uid=") + kUidEncoded;
    const std::string uidBody = std::string("uid=") + kUidEncoded;
    // In lists, an entry without its key member (such as id, uid or key) is dropped, while other
    // members of the wrong type read as zero or empty. Records resting on one number, such as the
    // count or the time, fail instead. A reward count of 4294967298 is 2^32 + 2: cut to 32 bits it
    // would pass as 2, so the range must be checked on the full value. The expected periods rely
    // on the harness clock standing at 1 January 2024.
    return {
        done(
            "addResponse",
            [](ServerFunction& sf, auto h) { sf.addResponse("Game stops & freezes", "a@b.c", h); },
            post("/Response/addResponse", uidBody + "&content=Game%20stops%20%26%20freezes&contact=a%40b.c",
                 "addResponse")),
        exchange<std::vector<Feedback>>(
            "getResByauid", [](ServerFunction& sf, auto h) { sf.getResByauid(h); },
            get("/Response/getResByauid", uid, "getResByauid"),
            R"([{"id":4,"content":"Hi","answer":"Hello","time":1700000000}])",
            {{4, "Hi", "Hello", 1700000000}},
            R"([{"id":5,"content":7,"answer":null,"time":"x"},{"content":"no id"},3,{"id":"6"}])",
            std::vector<Feedback>{{5, "", "", 0}}, std::vector<Feedback>{}),
        done(
            "delResInfo", [](ServerFunction& sf, auto h) { sf.delResInfo(4, h); },
            post("/Response/delResInfo", uidBody + "&id=4", "delResInfo")),
        exchange<std::vector<Notice>>(
            "getNotInfo", [](ServerFunction& sf, auto h) { sf.getNotInfo(h); },
            get("/Notice/getNotInfo", "", "announcement"),
            R"([{"id":1,"title":"T","content":"C","start":10,"end":20}])", {{1, "T", "C", 10, 20}},
            R"([{"id":2,"title":[],"start":1.5},{"title":"no id"}])", std::vector<Notice>{{2, "", "", 0, 0}},
            std::vector<Notice>{}),
        exchange<std::vector<LampMessage>>(
            "getHrLampInfo", [](ServerFunction& sf, auto h) { sf.getHrLampInfo(h); },
            get("/Hrlamp/getHrLampInfo", "", "hrLamp"),
            R"([{"id":1,"content":"Sale!","interval":30,"start":1,"end":2}])", {{1, "Sale!", 30, 1, 2}},
            R"([{"id":2,"content":"x","interval":"30"},{"id":3},{"id":4,"content":5}])",
            std::vector<LampMessage>{{2, "x", 0, 0, 0}}, std::vector<LampMessage>{}),
        exchange<std::vector<Mail>>(
            "getEmailInfo", [](ServerFunction& sf, auto h) { sf.getEmailInfo(h); },
            get("/Email/getEmailInfo", uid, "getEmailInfo"),
            R"([{"id":9,"title":"Gift","content":"For you","time":5,)"
            R"("rewards":[{"id":0,"count":100},{"id":2,"count":1}]}])",
            {{9, "Gift", "For you", 5, {{0, 100}, {2, 1}}}},
            // Only grantable pairs stay: items 0..6, counts 1..1,000,000, integers only.
            R"([{"id":9,"rewards":[{"id":7,"count":1},{"id":1,"count":0},{"id":1,"count":1000001},)"
            R"({"id":1,"count":"5"},{"id":1,"count":2.0},{"id":1,"count":4294967298},)"
            R"({"id":6,"count":1000000},5]}])",
            std::vector<Mail>{{9, "", "", 0, {{6, 1000000}}}}, std::vector<Mail>{}),
        done(
            "delEmailInfo", [](ServerFunction& sf, auto h) { sf.delEmailInfo(9, h); },
            post("/Email/delEmailInfo", uidBody + "&id=9", "delEmailInfo")),
        exchange<std::vector<Activity>>(
            "getActiveInfo", [](ServerFunction& sf, auto h) { sf.getActiveInfo(h); },
            get("/Active/getActiveInfo", "", "levelActivity"),
            R"([{"id":3,"title":"Week","content":"Play","start":100,"end":200,"rewards":[{"id":1,"count":2}]}])",
            {{3, "Week", "Play", 100, 200, {{1, 2}}}}, R"([{"id":3,"rewards":{"id":1,"count":2}}])",
            std::vector<Activity>{{3, "", "", 0, 0, {}}}, std::vector<Activity>{}),
        exchange<std::vector<ActivityTarget>>(
            "getActtgInfo", [](ServerFunction& sf, auto h) { sf.getActtgInfo(3, h); },
            get("/Acttg/getActtgInfo", uid + "&aid=3", "getActtgInfo"),
            R"([{"id":1,"aid":3,"target":10,"progress":4,"rewards":[{"id":4,"count":1}]}])",
            {{1, 3, 10, 4, {{4, 1}}}}, R"([{"id":1,"aid":"3","target":1e3,"progress":null}])",
            std::vector<ActivityTarget>{{1, 0, 0, 0, {}}}, std::vector<ActivityTarget>{}),
        done(
            "setUserInfo", [](ServerFunction& sf, auto h) { sf.setUserInfo(h); },
            post("/rank/setUserInfo", uidBody + "&nick=Ann%20B&country=DE", "registUser")),
        done(
            "setRaktype",
            [](ServerFunction& sf, auto h) { sf.setRaktype(LeaderBoradType::Week, 123456789012, h); },
            post("/rank/setRaktype", uidBody + "&type=2&period=2024W01&score=123456789012", "commitScore")),
        exchange<RankList>(
            "getUserRakInfo",
            [](ServerFunction& sf, auto h) { sf.getUserRakInfo(LeaderBoradType::Day, 1, 50, h); },
            get("/rank/getUserRakInfo", uid + "&type=1&period=20240101&start=1&end=50", "getUserRakInfo"),
            kRankGood, kRankGoodValue, kRankSparse, kRankSparseValue, RankList{}),
        exchange<RankList>(
            "getAroundUserRakInfo",
            [](ServerFunction& sf, auto h) { sf.getAroundUserRakInfo(LeaderBoradType::Month, 5, h); },
            get("/rank/getAroundUserRakInfo", uid + "&type=3&period=202401&count=5", "getAroundUserRakInfo"),
            kRankGood, kRankGoodValue, kRankSparse, kRankSparseValue, RankList{}),
        exchange<RecordCount>(
            "getRecordCount",
            [](ServerFunction& sf, auto h) { sf.getRecordCount(LeaderBoradType::Total, h); },
            get("/rank/getRecordCount", "&type=0&period=all", "getRecordCount"), R"({"count":1234})", {1234},
            R"({"count":12.5})", std::nullopt, std::nullopt),
        exchange<std::vector<RankAward>>(
            "getAwardByuid", [](ServerFunction& sf, auto h) { sf.getAwardByuid(h); },
            get("/Section/getAwardByuid", uid, "getAwardByuid"),
            R"([{"key":"w1","rank":3,"rewards":[{"id":0,"count":500}]}])", {{"w1", 3, {{0, 500}}}},
            R"([{"key":"w2","rank":"3"},{"rank":1},{"key":7}])", std::vector<RankAward>{{"w2", 0, {}}},
            std::vector<RankAward>{}),
        exchange<std::vector<RankSection>>(
            "getAllrs", [](ServerFunction& sf, auto h) { sf.getAllrs(h); },
            get("/Section/getAllrs", "", "getAllrs"),
            R"([{"from":1,"to":3,"rewards":[{"id":0,"count":1000}]}])", {{1, 3, {{0, 1000}}}},
            R"([{"from":4,"to":10,"rewards":null},{"from":1},{"to":"3","from":1}])",
            std::vector<RankSection>{{4, 10, {}}}, std::vector<RankSection>{}),
        done(
            "delAwardBykey", [](ServerFunction& sf, auto h) { sf.delAwardBykey("w 1", h); },
            post("/Section/delAwardBykey", uidBody + "&key=w%201", "delAwardBykey")),
        done(
            "setUserData", [](ServerFunction& sf, auto h) { sf.setUserData(R"({"coins":5})", h); },
            post("/cloud/setUserData", uidBody + "&data=%7B%22coins%22%3A5%7D", "setUserData")),
        exchange<CloudSave>(
            "getUserData", [](ServerFunction& sf, auto h) { sf.getUserData(h); },
            get("/cloud/getUserData", uid, "getUserData"), R"({"data":"{\"coins\":5}","time":77})",
            {R"({"coins":5})", 77}, R"({"data":"","time":"77"})", CloudSave{"", 0}, std::nullopt),
        exchange<RedeemResult>(
            "authRedCode", [](ServerFunction& sf, auto h) { sf.authRedCode("AB 12", h); },
            post("/Redcode/authRedCode", uidBody + "&code=AB%2012", "authRedCode"),
            R"({"rewards":[{"id":0,"count":50},{"id":3,"count":2}]})", {{{0, 50}, {3, 2}}},
            R"({"rewards":[{"id":-1,"count":5},{"id":0}]})", RedeemResult{}, RedeemResult{}),
        exchange<ServerTime>(
            "getTime", [](ServerFunction& sf, auto h) { sf.getTime(h); },
            get("/index/gettime", "", "gettime"), R"({"time":1704067200})", {1704067200},
            R"({"time":"1704067200"})", std::nullopt, std::nullopt),
        exchange<TimeRange>(
            "getTimeRange", [](ServerFunction& sf, auto h) { sf.getTimeRange("spring sale", h); },
            get("/api/gamefile/getTimeRange", "&name=spring%20sale", "getTimeRange"),
            R"({"start":1,"end":2})", {1, 2}, R"({"start":1,"end":"2"})", std::nullopt, std::nullopt),
        done(
            "commitChallengeScore",
            [](ServerFunction& sf, auto h) { sf.commitChallengeScore(738100, 4200, h); },
            post("/challenge/commitScore", uidBody + "&nick=Ann%20B&country=DE&day=738100&score=4200",
                 "commitChallengeScore")),
        [&] {
            // The exchange helper has no parameter for the host, so the row is built and then
            // changed in a lambda that is called on the spot. Only this request goes to the
            // challenge host; commitChallengeScore above still goes to the framework host.
            Exchange x = exchange<RankList>(
                "getChallengeRank",
                [](ServerFunction& sf, auto h) { sf.getChallengeRank(738100, 1, 100, h); },
                get("/challenge/getRank", uid + "&day=738100&start=1&end=100", "challengeRank"), kRankGood,
                kRankGoodValue, kRankSparse, kRankSparseValue, RankList{});
            x.wire.onChallengeHost = true;
            return x;
        }(),
    };
}

// Uses two servers, so that a request sent to the wrong host shows up there. SetUp brings the
// client to a known state, with country, app id, user id and nickname set, because the expected
// queries and bodies contain these values.
class ServerRequestsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // TearDown restores by index, so the order here must stay server, challenge, lookup.
        kept = {ServerFunction::serverUrl, ServerFunction::challengeRankUrl, ServerFunction::geolocationUrl};
        ServerFunction::serverUrl = framework.url("/");
        ServerFunction::challengeRankUrl = challenge.url("/");
        ServerFunction::geolocationUrl = framework.url("");
        // A client from before would have done its lookup against another address; the new one is
        // built after the addresses and the route are set.
        ServerFunction::destroyInstance();
        framework.route("GET", "/json/", {.body = R"({"countryCode":"DE"})"});
        sf = ServerFunction::getInstance();
        ASSERT_TRUE(frames().settle());
        // The registration bodies expect country=DE, so the lookup must have finished before any
        // test starts.
        ASSERT_EQ(sf->countryCode(), "DE");
        // The spaces in the app id and the nickname show whether they are encoded: both must
        // arrive as %20.
        sf->setAppId("app 1");
        sf->setUserId(kUid);
        sf->setNickName("Ann B");
        // Drops the lookup's own request and log lines, so that the counts in the tests start from
        // zero.
        framework.clearRequests();
        logs().clear();
    }
    void TearDown() override {
        ServerFunction::destroyInstance();
        ServerFunction::serverUrl = kept[0];
        ServerFunction::challengeRankUrl = kept[1];
        ServerFunction::geolocationUrl = kept[2];
        EngineTest::TearDown();
    }

    // Sends the request with the reply scripted and lets the reply arrive.
    Outcome run(const Exchange& x, engine::test::ScriptedReply reply) {
        // The reply is scripted on the host the request should use. A request to the other host
        // would miss it.
        LoopbackServer& host = x.wire.onChallengeHost ? challenge : framework;
        host.route(x.wire.method, x.wire.path, std::move(reply));
        // Clears what an earlier run left, so that the checks on log lines concern this request
        // alone.
        framework.clearRequests();
        challenge.clearRequests();
        logs().clear();
        const std::shared_ptr<Outcome> outcome = x.send(*sf);
        EXPECT_EQ(outcome->calls, 0);  // never inside the call
        EXPECT_TRUE(frames().settle());
        // Whatever happened, no line carries the player id, the body or what the server said.
        for (const std::string& line : logs().lines()) {
            // The id is searched for both raw and encoded, and "bad uid" is the message of one
            // scripted refusal.
            for (const std::string& secret :
                 {std::string(kUid), std::string(kUidEncoded), std::string("bad uid")}) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
            // The empty body must be left out: searching for an empty string succeeds in any line,
            // so each GET would fail here.
            if (!x.wire.body.empty()) EXPECT_EQ(line.find(x.wire.body), std::string::npos) << line;
        }
        // Returned as a copy, taken after the frames have settled and the handler has had its
        // chance to run.
        return *outcome;
    }

    // The data is pasted in as it is, so it must be JSON text already: envelope("null") ends in
    // "data":null}.
    static std::string envelope(const std::string& data) {
        return R"({"status":0,"msg":"ok","data":)" + data + "}";
    }

    LoopbackServer framework;
    LoopbackServer challenge;
    ServerFunction* sf = nullptr;
    std::array<std::string, 3> kept;
};

TEST_F(ServerRequestsTest, EveryRequestGoesOutAsTheSchemeSays) {
    for (const Exchange& x : exchanges()) {
        SCOPED_TRACE(x.name);
        // No reply is scripted for these paths, as only the outgoing side matters here. The
        // returned Outcome is dropped; the handler keeps it alive.
        x.send(*sf);
        // Has to be read before settle, while the request is still under way. Exactly one entry
        // also shows that nothing of the previous row is left over.
        const std::vector<std::string> inFlight = engine::net::Client::shared().describeInFlight();
        ASSERT_EQ(inFlight.size(), 1u);
        EXPECT_NE(inFlight[0].find("[" + x.wire.tag + "]"), std::string::npos) << inFlight[0];
        ASSERT_TRUE(frames().settle());
        LoopbackServer& host = x.wire.onChallengeHost ? challenge : framework;
        LoopbackServer& other = x.wire.onChallengeHost ? framework : challenge;
        // An ASSERT, because requests()[0] is read below.
        ASSERT_EQ(host.requestCount(), 1u);
        EXPECT_EQ(other.requestCount(), 0u);
        const auto sent = host.requests()[0];
        EXPECT_EQ(sent.method, x.wire.method);
        EXPECT_EQ(sent.path, x.wire.path);
        EXPECT_EQ(sent.query, x.wire.query);
        EXPECT_EQ(sent.body, x.wire.body);
        // The header reads as empty when absent, so this also checks that a GET sends no content
        // type.
        EXPECT_EQ(sent.header("Content-Type"),
                  x.wire.method == "POST" ? "application/x-www-form-urlencoded" : "");
        EXPECT_EQ(engine::net::Client::shared().connectTimeout(), 5.0);
        // The servers live through the whole loop, so the next row's count of one needs an empty
        // list.
        host.clearRequests();
    }
}

TEST_F(ServerRequestsTest, GoodRecordsArriveTypedAndOddMembersReadAsAbsent) {
    for (const Exchange& x : exchanges()) {
        SCOPED_TRACE(x.name);
        // The call count of 1 rules out a handler that runs twice, and a good reply must also
        // leave the main log empty.
        Outcome good = run(x, {.body = envelope(x.good)});
        EXPECT_EQ(good.calls, 1);
        EXPECT_TRUE(good.ok) << good.reason;
        EXPECT_EQ(good.reason, "");
        EXPECT_TRUE(good.isGood);
        EXPECT_TRUE(logs().lines("main").empty());

        SCOPED_TRACE("sparse: " + x.sparse);
        Outcome sparse = run(x, {.body = envelope(x.sparse)});
        EXPECT_EQ(sparse.calls, 1);
        EXPECT_EQ(sparse.ok, x.sparseOk) << sparse.reason;
        if (x.sparseOk) {
            EXPECT_TRUE(sparse.isSparse);
        } else {
            // Which way a row goes was fixed in the table. On the failing side the reason is given
            // and the record is still the default one, with no half-read members.
            EXPECT_EQ(sparse.reason, "no data");
            EXPECT_TRUE(sparse.isDefault);
        }

        SCOPED_TRACE("empty data");
        // An empty object lacks every member. List requests take it as an empty list, while
        // records that need a member fail.
        Outcome missing = run(x, {.body = envelope("{}")});
        EXPECT_EQ(missing.ok, x.missingOk) << missing.reason;
        if (x.missingOk) {
            EXPECT_TRUE(missing.isMissing);
        } else {
            EXPECT_EQ(missing.reason, "no data");
            logs().expectLine("ServerFunction " + x.wire.tag + " failed: no data", "main");
        }
    }
}

TEST_F(ServerRequestsTest, FailedRepliesGiveTheReasonAndADefaultRecord) {
    struct Case {
        const char* name;
        engine::test::ScriptedReply reply;
        const char* reason;
        int status;
    };
    // The cases follow the stages of a reply: transport, HTTP status, JSON syntax, root type, then
    // the status member. The HTTP 500 case has a body with status 0 and must fail all the same.
    // Where msg is not a text, as with 12, the reason is made from the number: "status -4".
    const std::vector<Case> cases = {
        {"not JSON", {.body = "<html>"}, "not JSON", 0},
        {"cut short", {.body = R"({"status":0,"data":[)"}, "not JSON", 0},
        {"root array", {.body = R"([{"status":0}])"}, "not an object", 0},
        {"root number", {.body = "0"}, "not an object", 0},
        {"no status", {.body = R"({"msg":"ok","data":{}})"}, "no status", 0},
        {"status of another type", {.body = R"({"status":"0","data":{}})"}, "no status", 0},
        {"refused with a message", {.body = R"({"status":3,"msg":"bad uid","data":{}})"}, "bad uid", 3},
        {"refused without one", {.body = R"({"status":-4,"msg":12})"}, "status -4", -4},
        {"error status", {.status = 500, .body = R"({"status":0,"data":{}})"}, "HTTP 500", 0},
        {"hang-up", {.closeWithoutReply = true}, "Empty reply from server", 0},
    };
    // Runs each request against each case, so the failure handling has to be the same whatever the
    // record type.
    for (const Exchange& x : exchanges()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(x.name + ": " + c.name);
            const Outcome outcome = run(x, c.reply);
            EXPECT_EQ(outcome.calls, 1);
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.reason, c.reason);
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_TRUE(outcome.isDefault);
            // A non-zero status means that the server refused. The handler then receives the
            // server's message, such as "bad uid", while the log gets only the number, "refused:
            // status 3", so that server text stays out of the log.
            const std::string line = c.status != 0 ? "ServerFunction " + x.wire.tag + " refused: status " +
                                                         std::to_string(c.status)
                                                   : "ServerFunction " + x.wire.tag + " failed: " + c.reason;
            // Comparing the whole list demands exactly one line, with nothing before or after it.
            EXPECT_EQ(logs().lines("main"), std::vector<std::string>{line});
        }
    }
}

TEST_F(ServerRequestsTest, RepliesAfterTheClientIsGoneReachNoHandler) {
    // The delay makes sure that the reply is still outstanding when the client is destroyed.
    framework.route("GET", "/index/gettime", {.body = envelope(R"({"time":1})"), .delaySeconds = 0.1});
    int calls = 0;
    // The handler refers to a local variable, so settle has to run before the test returns.
    sf->getTime([&calls](const server::Result<server::ServerTime>&) { ++calls; });
    sf->getNotInfo({});  // an empty handler is allowed and receives nothing
    ServerFunction::destroyInstance();
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(calls, 0);
    ServerFunction::geolocationUrl = LoopbackServer::closedPortUrl("");
    // The old pointer is dangling after destroyInstance, so sf is set to a new client. Its lookup
    // meets a closed port and is left to finish before TearDown.
    sf = ServerFunction::getInstance();
    EXPECT_TRUE(frames().settle());
}

TEST_F(ServerRequestsTest, TheLookupWithItsFlagRegistersWithTheCountryFound) {
    struct Case {
        const char* name;
        engine::test::ScriptedReply lookup;
        const char* body;
    };
    // The second case expects WW although SetUp left the client at DE: a failed lookup still
    // registers the player, but with the value the given text held.
    const std::vector<Case> cases = {
        {"country found", {.body = R"({"countryCode":"JP"})"}, "&nick=Ann%20B&country=JP"},
        {"lookup failed", {.status = 503}, "&nick=Ann%20B&country=WW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework.route("GET", "/json/", c.lookup);
        framework.route("POST", "/rank/setUserInfo", {.body = envelope("null")});
        framework.clearRequests();
        // A static in a loop is initialised only once, so the next line resets it for each case;
        // otherwise the JP of the first case would carry over into the second.
        static std::string code;
        code = "WW";
        sf->getCountryCode(code, true);
        ASSERT_TRUE(frames().settle());
        const auto sent = framework.requests();
        // The order is part of the check: the registration carries the country, so it may go out
        // only after the lookup has ended.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].target, "/json/");
        EXPECT_EQ(sent[1].method, "POST");
        EXPECT_EQ(sent[1].target, "/rank/setUserInfo?appid=app%201");
        EXPECT_EQ(sent[1].body, std::string("uid=") + kUidEncoded + c.body);
    }
    // Without the flag nothing follows the lookup.
    framework.clearRequests();
    static std::string code = "WW";
    sf->getCountryCode(code, false);
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(framework.requestCount(), 1u);
}

TEST_F(ServerRequestsTest, PeriodsFollowTheLocalCalendar) {
    struct Case {
        int year, month, day;
        const char* dayKey;
        const char* weekKey;
        const char* monthKey;
    };
    // The week keys follow ISO 8601, where a week belongs to the year that holds its Thursday.
    // Monday 30 December 2024 has its Thursday on 2 January, hence 2025W01; Sunday 3 January 2021
    // closes the week of Thursday 31 December, hence 2020W53. The week's year can therefore differ
    // from the year in the day and month keys.
    const std::vector<Case> cases = {
        {2024, 12, 30, "20241230", "2025W01", "202412"},
        {2021, 1, 3, "20210103", "2020W53", "202101"},
        {2024, 1, 1, "20240101", "2024W01", "202401"},
    };
    for (const Case& c : cases) {
        time().setLocal(c.year, c.month, c.day, 12);
        const int64_t now = engine::clock().unixSeconds();
        EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Total, now), "all");
        EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Day, now), c.dayKey);
        EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Week, now), c.weekKey);
        EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Month, now), c.monthKey);
    }
    // The local date decides: 23:30 UTC on 31 December is already 1 January two hours east.
    time().setUtcOffset(2 * 3600);
    time().set(1735687800);  // 2024-12-31 23:30 UTC
    EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Day, engine::clock().unixSeconds()), "20250101");
    // The month key must roll over along with the day key, since both are taken from the shifted
    // local date, 01:30 on 1 January.
    EXPECT_EQ(ServerFunction::periodKey(LeaderBoradType::Month, engine::clock().unixSeconds()), "202501");
}

}  // namespace
