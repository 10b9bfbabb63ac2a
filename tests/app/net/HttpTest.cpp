// The request helper: POSTs as given, tags that deliver once and can be cancelled, failures delivered.
#include "app/net/Http.h"

#include <gtest/gtest.h>

#include "testing/harness.h"
#include "testing/loopback_server.h"

namespace {

using engine::net::Client;
using engine::net::Reply;
using engine::test::LoopbackServer;

// Fixture with a loopback server that has one route that succeeds and one that answers 500. The
// tag set is static and outlives a test, so it is emptied on both sides; a leftover tag would
// change the counts checked here.
class HttpTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Http::_tags.clear();
        server.route("POST", "/api/rank/pushRankData", {.body = "{\"code\":0}"});
        server.route("POST", "/api/fail", {.status = 500, .body = "down"});
    }
    void TearDown() override {
        Http::_tags.clear();
        EngineTest::TearDown();
    }

    // A callback that records each reply it receives.
    Http::Callback recorder(std::vector<Reply>& into) {
        // The vector is captured by reference and must outlive the request, so the tests declare
        // it before sending and settle before it goes out of scope.
        return [&into](Client&, const Reply& reply) { into.push_back(reply); };
    }

    LoopbackServer server;
};

TEST_F(HttpTest, PostsTheUrlAndBodyUnchangedWithAFiveSecondConnectTimeout) {
    std::vector<Reply> replies;
    const std::string body = "&appid=7&uid=a b&name=%E4&score=10";  // already formatted by the caller
    // The space and the "%E4" in the body show that send does not encode again: a second pass
    // would turn "%" into "%25".
    Http::send(server.url("/api/rank/pushRankData?x=1"), body, "", recorder(replies));
    // Checked before any frame runs, so the timeout must have been set by send itself and not by
    // the reply.
    EXPECT_EQ(Client::shared().connectTimeout(), 5.0);  // set on the shared client, for later requests too
    ASSERT_TRUE(frames().settle());

    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/rank/pushRankData?x=1");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].succeeded);
    EXPECT_EQ(replies[0].body, "{\"code\":0}");
    EXPECT_EQ(Client::shared().connectTimeout(), 5.0);
}

TEST_F(HttpTest, ARemovedTagCancelsTheReply) {
    std::vector<Reply> replies;
    Http::send(server.url("/api/rank/pushRankData"), "&a=1", "submitCDK", recorder(replies));
    // The tag is looked up when the reply comes in, so removing it between send and settle is
    // early enough to stop the callback.
    Http::removeTag("submitCDK");
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 1u);  // the request still went out
    EXPECT_TRUE(replies.empty());
}

TEST_F(HttpTest, OfTwoRequestsUnderOneTagOnlyTheFirstReplyArrives) {
    std::vector<Reply> first, second;
    Http::send(server.url("/api/rank/pushRankData"), "&n=1", "pushRankData", recorder(first));
    Http::send(server.url("/api/rank/pushRankData"), "&n=2", "pushRankData", recorder(second));
    EXPECT_EQ(Http::_tags.size(), 1u);  // one entry for both
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 2u);
    // The first reply consumes the shared entry and the second finds none. The sum is checked
    // because either request may be answered first.
    EXPECT_EQ(first.size() + second.size(), 1u);
    EXPECT_FALSE(Http::hasTag("pushRankData"));
}

TEST_F(HttpTest, ANewSendReinsertsAConsumedTag) {
    std::vector<Reply> replies;
    Http::send(server.url("/api/rank/pushRankData"), "&n=1", "pullGlobalRankData", recorder(replies));
    ASSERT_TRUE(frames().settle());
    // The first reply used up the tag, so this send has to insert it again; otherwise the count
    // below would stay at 1.
    Http::send(server.url("/api/rank/pushRankData"), "&n=2", "pullGlobalRankData", recorder(replies));
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(replies.size(), 2u);
}

TEST_F(HttpTest, AnEmptyTagIsAlwaysDelivered) {
    std::vector<Reply> replies;
    Http::send(server.url("/api/rank/pushRankData"), "", "", recorder(replies));
    // An empty tag means the reply is not tied to the set, so neither removing "" nor removing an
    // unrelated tag can cancel it.
    Http::removeTag("");
    Http::removeTag("pushRankData");
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(HttpTest, FailuresReachTheCallbackOnceAndConsumeTheTag) {
    std::vector<Reply> replies;
    Http::send(server.url("/api/fail"), "&a=1", "registUser", recorder(replies));
    // The two requests carry different tags on purpose. Under one tag the second failure would be
    // dropped and the count would be 1. This one fails without any HTTP status, the other with
    // status 500.
    Http::send(LoopbackServer::closedPortUrl("/api/x"), "&a=1", "pullLocalRankData", recorder(replies));
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(replies.size(), 2u);
    for (const Reply& reply : replies)
        EXPECT_FALSE(reply.succeeded);
    EXPECT_TRUE(Http::_tags.empty());
}

TEST_F(HttpTest, AnEmptyCallbackReceivesNothingAndLeavesTheTag) {
    // With no callback to call, the reply does not consult the tag, so the entry stays until
    // someone asks for it.
    Http::send(server.url("/api/rank/pushRankData"), "&a=1", "registUser", nullptr);
    ASSERT_TRUE(frames().settle());
    EXPECT_EQ(server.requestCount(), 1u);
    // hasTag removes the entry it finds, so asking is not a neutral check and two calls in a row
    // give different answers.
    EXPECT_TRUE(Http::hasTag("registUser"));
    EXPECT_FALSE(Http::hasTag("registUser"));  // the first ask consumed it
}

}  // namespace
