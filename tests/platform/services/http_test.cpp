/*
 * Tests the HTTP client against a server on the loopback interface, covering what is sent, what a
 * reply holds and how requests end. A request passes through send(), is moved along by pump(), and
 * its reply is posted to MainQueue::shared(), where drain() runs the callback. Tests therefore
 * have to drive both halves; a reply doesn't arrive by waiting alone. The client and server are
 * new for each test, but the queue is shared by the process and is emptied before and after. Wall
 * time bounds the waiting loops, while the total time limit is tested on a manual clock.
 */
#include "engine/services/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/queue.h"
#include "testing/clock_control.h"
#include "testing/log_capture.h"
#include "testing/loopback_server.h"

namespace {

using engine::MainQueue;
using engine::Ptr;
using engine::net::Client;
using engine::net::Method;
using engine::net::Reply;
using engine::net::Request;
using engine::test::LoopbackServer;
using engine::test::ScriptedReply;
using Clock = std::chrono::steady_clock;

// A client of its own per test, driven the way the frame loop drives the shared one: pump (phase 0),
// then the queue (phase 4), waiting for network activity in between.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        // Set explicitly so that these tests stay on the local machine whatever the environment
        // says.
        client.restrictToLoopback(true);
        MainQueue::shared().clear();
    }
    void TearDown() override {
        // Callbacks hold pointers and references to locals of the test body, which are gone by
        // now. Cancelling first and then clearing the queue keeps any of them from running later,
        // and it ends transfers while the server still exists.
        client.cancelAll();
        MainQueue::shared().clear();
    }

    // The callback stores each reply in the caller's vector, so the vector must outlive the
    // request or the request must be cancelled first.
    Ptr<Request> request(Method method, const std::string& url, std::vector<Reply>* into) {
        auto r = Request::make(method, url);
        r->setCallback([into](Client&, const Reply& reply) { into->push_back(reply); });
        return r;
    }

    // One frame's worth: pump, then run the queue.
    void frame() {
        // Pumping first lets a transfer that finishes now deliver its reply in the same frame.
        client.pump();
        MainQueue::shared().drain();
    }

    // Frames until `done`, waiting on the client between them; false past the wall-time cap.
    template <class Done>
    bool driveUntil(Done done, double capSeconds = 4.0) {
        const auto start = Clock::now();
        while (!done()) {
            // The cap is checked before each frame, so a reply that never comes ends the loop with
            // false instead of hanging the test run.
            if (std::chrono::duration<double>(Clock::now() - start).count() > capSeconds) return false;
            frame();
            // Checked again so that no time is spent waiting once the frame has met the condition.
            if (!done()) client.waitForActivity(20);
        }
        return true;
    }

    // Replaces any callback the request had. If the cap passes, the check fails and an empty Reply
    // is returned, so callers can go on to their own checks without reading from an empty vector.
    Reply sendAndWait(Ptr<Request> r) {
        std::vector<Reply> replies;
        r->setCallback([&replies](Client&, const Reply& reply) { replies.push_back(reply); });
        client.send(r);
        EXPECT_TRUE(driveUntil([&] { return !replies.empty(); }));
        return replies.empty() ? Reply{} : replies.front();
    }

    Client client;
    LoopbackServer server;
};

TEST_F(HttpClientTest, PostSendsTheBodyByteExactWithTheFormContentTypeAndNoExpect) {
    server.route("POST", "/api/Dot/LevelCountUseLevelInfo",
                 {.status = 200, .body = "stored", .headers = {{"X-Reply", "yes"}}});
    // Bytes a text-minded client would mangle: NUL, a raw "%", a "+", non-ASCII, line breaks.
    const std::string body = std::string("&appid=1&levelInfo=[{\"a\":1}]&x=%zz+y\r\n") +
                             std::string(1, '\0') + "\xff\xfe" + std::string(3000, 'b');
    // The body is 38 bytes of text, one NUL, two non-ASCII bytes and 3000 letters, 3041 in all.
    // Content-Length must give that number, which a length taken up to the NUL would miss.
    auto r = Request::make(Method::Post, server.url("/api/Dot/LevelCountUseLevelInfo?v=2"));
    r->setBody(body);
    r->setHeader("X-Custom", "one");
    const Reply reply = sendAndWait(r);

    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/Dot/LevelCountUseLevelInfo");
    EXPECT_EQ(sent.query, "v=2");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(sent.header("X-Custom"), "one");
    EXPECT_FALSE(sent.hasHeader("Expect"));  // a body over 1 KiB would otherwise wait for "100-continue"

    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.body, "stored");
    // Header names are looked up without regard to case: the server sent "X-Reply".
    EXPECT_EQ(reply.header("x-reply"), "yes");
    EXPECT_EQ(reply.errorText, "");
    // The reply refers to the very request object that was sent, not to a copy.
    EXPECT_EQ(reply.request.get(), r.get());
}

TEST_F(HttpClientTest, GetSendsNoBodyAndGivenHeadersWin) {
    server.route("GET", "/json/", {.body = R"({"countryCode":"DE"})", .contentType = "application/json"});
    auto r = Request::make(Method::Get, server.url("/json/"));
    // A GET may have a body set on it, but the server must see none.
    r->setBody("ignored for GET");
    r->setHeader("Content-Type", "application/json");
    r->setHeader("content-type", "text/csv");  // replaces, names compared without case
    const Reply reply = sendAndWait(r);

    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.body, "");
    EXPECT_EQ(sent.header("Content-Type"), "text/csv");
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.body, R"({"countryCode":"DE"})");
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, PostWithItsOwnContentTypeKeepsIt) {
    server.route("POST", "/p", {});
    auto r = Request::make(Method::Post, server.url("/p"));
    // The form content type is only a default for POST, so a type set by the caller takes its
    // place.
    r->setHeader("Content-Type", "application/json");
    r->setBody("{}");
    sendAndWait(r);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json");
    EXPECT_EQ(server.requests()[0].body, "{}");
}

TEST_F(HttpClientTest, FailedTransfersAndStatusesOutside2xx) {
    server.route("GET", "/missing", {.status = 404, .body = "not here"});
    server.route("GET", "/broken", {.status = 500, .body = "oops"});
    server.route("GET", "/moved", {.status = 302, .headers = {{"Location", "/elsewhere"}}});
    server.route("GET", "/empty", {.status = 204});
    server.route("GET", "/hangup", {.closeWithoutReply = true});
    struct Case {
        std::string url;
        bool succeeded;
        long status;
        std::string errorText;  // exact, or "*" for libcurl's text (any non-empty)
        std::string body;
    };
    // Only a 2xx status counts as success, so 204 succeeds with an empty body while 302 fails. A
    // failure with a status keeps the server's body and gets "HTTP" and the number as its text.
    // Status 0 means that no HTTP response was received, as with the dropped connection and the
    // closed port.
    const std::vector<Case> cases = {
        {server.url("/missing"), false, 404, "HTTP 404", "not here"},
        {server.url("/broken"), false, 500, "HTTP 500", "oops"},
        {server.url("/moved"), false, 302, "HTTP 302", ""},  // redirects are not followed
        {server.url("/empty"), true, 204, "", ""},
        {server.url("/hangup"), false, 0, "*", ""},
        {LoopbackServer::closedPortUrl("/x"), false, 0, "*", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Reply reply = sendAndWait(Request::make(Method::Get, c.url));
        EXPECT_EQ(reply.succeeded, c.succeeded);
        EXPECT_EQ(reply.statusCode, c.status);
        if (c.errorText == "*") {
            EXPECT_FALSE(reply.errorText.empty());
        } else {
            EXPECT_EQ(reply.errorText, c.errorText);
        }
        EXPECT_EQ(reply.body, c.body);
    }
    // The redirect target was never asked for.
    for (const auto& sent : server.requests())
        EXPECT_NE(sent.path, "/elsewhere");
}

TEST_F(HttpClientTest, BadUrlsAndRefusedSchemesReplyLaterNeverInsideSend) {
    struct Case {
        std::string url;
        std::string errorText;
    };
    const std::string malformed = "URL using bad/illegal format or missing URL";
    const std::string unsupported = "Unsupported protocol";
    // These requests fail before any connection is made. The length 20 in the NUL case keeps the
    // zero byte and the "b" behind it in the address.
    const std::vector<Case> cases = {
        {"", malformed},
        {"not a url", malformed},
        {"127.0.0.1/no-scheme", malformed},  // no scheme is guessed
        {std::string("http://127.0.0.1/a\0b", 20), malformed},
        {"ftp://127.0.0.1/file", unsupported},
        {"file:///etc/passwd", unsupported},
        {"gopher://127.0.0.1/", unsupported},
        {"https://stats.example.invalid/api/Dot/", "Couldn't resolve host name"},  // the loopback guard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<Reply> replies;
        client.send(request(Method::Post, c.url, &replies));
        EXPECT_TRUE(replies.empty());  // not inside send
        // The failure may already be known, but the request counts as in flight until its callback
        // is run from the queue.
        EXPECT_EQ(client.inFlight(), 1u);
        ASSERT_TRUE(driveUntil([&] { return !replies.empty(); }));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_FALSE(replies[0].succeeded);
        EXPECT_EQ(replies[0].statusCode, 0);
        EXPECT_EQ(replies[0].errorText, c.errorText);
        EXPECT_EQ(client.inFlight(), 0u);
    }
    // None of the addresses may reach the server, including those that name its host.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, AStalledServerFailsAtTheReadTimeoutWhichPersists) {
    server.route("GET", "/slow", {.body = "late", .delaySeconds = 10});
    client.setReadTimeout(1);
    // Real time is measured here because the read timeout, unlike the total limit tested below, is
    // left to run out by itself.
    const auto start = Clock::now();
    const Reply reply = sendAndWait(Request::make(Method::Get, server.url("/slow")));
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_FALSE(reply.errorText.empty());
    // The bound lies above the one-second timeout but below both the four-second cap of driveUntil
    // and the server's ten-second delay, so neither of those can pass for the timeout.
    EXPECT_LT(waited, 3.5);
    EXPECT_EQ(client.readTimeout(), 1.0);  // a setting of the client, kept for later requests

    client.setConnectTimeout(5);
    EXPECT_EQ(client.connectTimeout(), 5.0);
    // Resets the two timeouts changed above; the remaining checks pin the other default values.
    client.restoreDefaults();
    EXPECT_EQ(client.connectTimeout(), 30.0);
    EXPECT_EQ(client.readTimeout(), 60.0);
    EXPECT_EQ(client.totalTimeLimit(), 30.0);
    EXPECT_EQ(client.maxBodyBytes(), 16u * 1024u * 1024u);
    EXPECT_EQ(client.maxRedirects(), 0);
}

TEST_F(HttpClientTest, EveryRequestEndsAtItsTotalTimeLimit) {
    // The limit runs on engine::clock(): the test moves a manual clock rather than waiting.
    engine::test::ClockControl time;
    server.route("GET", "/drip", {.body = std::string(4000, 'd'), .dripSeconds = 0.02});
    server.route("GET", "/silent", {.body = "never", .delaySeconds = 3600});
    struct Case {
        const char* name;
        const char* path;
        double ownLimit;  // 0: the client's
        double limit;
    };
    const std::vector<Case> cases = {{"a server that drips its reply", "/drip", 0, 30},
                                     {"a server that accepts and never answers", "/silent", 0, 30},
                                     {"a request with its own limit", "/silent", 5, 5}};
    EXPECT_EQ(client.totalTimeLimit(), 30.0);
    for (const Case& c : cases) {
        // Makes the count of 1 awaited below refer to this case's request and not to one from the
        // case before.
        server.clearRequests();
        std::vector<Reply> replies;
        Ptr<Request> r = request(Method::Get, server.url(c.path), &replies);
        // Zero leaves the client's limit of 30 seconds in force; the last case shortens it to 5
        // for this one request.
        r->setTimeLimit(c.ownLimit);
        client.send(r);
        // The server has the request, and a dripping one has begun its reply.
        ASSERT_TRUE(driveUntil([&] { return server.requestCount() == 1; })) << c.name;
        // The condition is never met, so this simply runs frames for 0.2 seconds of real time. The
        // result is ignored because false is expected. The manual clock doesn't move meanwhile.
        driveUntil([] { return false; }, 0.2);
        // Stops half a second short of the limit, at 29.5 or 4.5 seconds, where no reply may come.
        // The next step of one second ends at 30.5 or 5.5, past the limit, and a single frame must
        // then deliver the failure.
        time.advance(c.limit - 0.5);
        frame();
        EXPECT_TRUE(replies.empty()) << c.name;
        time.advance(1.0);
        frame();
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_FALSE(replies[0].succeeded) << c.name;
        // Only the start of the text is compared, as the rest depends on the transfer.
        EXPECT_EQ(replies[0].errorText.rfind("Operation timed out after", 0), 0u) << replies[0].errorText;
        EXPECT_EQ(client.inFlight(), 0u) << c.name;
    }
}

TEST_F(HttpClientTest, RepliesArriveInTheOrderTransfersFinish) {
    server.route("GET", "/slow", {.body = "slow", .delaySeconds = 0.4});
    server.route("GET", "/fast", {.body = "fast"});
    std::vector<std::string> order;
    auto make = [&](const std::string& path) {
        auto r = Request::make(Method::Get, server.url(path));
        // The tag travels with the request and is read back through the reply, which lets one
        // callback tell the two apart.
        r->setTag(path);
        r->setCallback(
            [&order](Client&, const Reply& reply) { order.push_back(reply.tag() + "=" + reply.body); });
        return r;
    };
    // The slow request is sent first on purpose: if replies followed the order of sending, the
    // result would be reversed.
    client.send(make("/slow"));
    client.send(make("/fast"));
    ASSERT_TRUE(driveUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/fast=fast", "/slow=slow"}));
}

TEST_F(HttpClientTest, RepliesOverTheBodyLimitFail) {
    // The limit is inclusive: 1000 bytes pass and 1001 fail.
    client.setMaxBodyBytes(1000);
    server.route("GET", "/exact", {.body = std::string(1000, 'a')});
    server.route("GET", "/over", {.body = std::string(1001, 'a')});
    // A chunked reply doesn't announce its length, so the limit has to be applied to the bytes as
    // they arrive.
    server.route("GET", "/over-chunked", {.body = std::string(200000, 'a'), .chunked = true});
    const Reply exact = sendAndWait(Request::make(Method::Get, server.url("/exact")));
    EXPECT_TRUE(exact.succeeded);
    EXPECT_EQ(exact.body.size(), 1000u);
    for (const char* path : {"/over", "/over-chunked"}) {
        SCOPED_TRACE(path);
        const Reply over = sendAndWait(Request::make(Method::Get, server.url(path)));
        EXPECT_FALSE(over.succeeded);
        EXPECT_EQ(over.errorText, "Maximum file size exceeded");
        // The part received before the limit was hit is dropped, not handed over as a shortened
        // body.
        EXPECT_EQ(over.body, "");
    }
}

TEST_F(HttpClientTest, TheDefaultLimitIs16MiB) {
    // 16777217 bytes, one more than the default limit allows.
    server.route("GET", "/huge", {.body = std::string(16u * 1024u * 1024u + 1u, 'h')});
    const Reply reply = sendAndWait(Request::make(Method::Get, server.url("/huge")));
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.errorText, "Maximum file size exceeded");
}

TEST_F(HttpClientTest, TheClientHoldsTheRequestUntilItsOneReply) {
    server.route("GET", "/a", {.body = "x"});
    // Reports its own destruction through the flag, which makes the lifetime of the request
    // visible to the test.
    struct Tracked : Request {
        explicit Tracked(bool* gone) : Request(Method::Get, ""), gone(gone) {}
        ~Tracked() override { *gone = true; }
        bool* gone;
    };
    bool gone = false;
    int calls = 0;
    {
        Ptr<Request> r(new Tracked(&gone));
        // The Ptr holds a reference of its own besides the one from new. Giving up the latter
        // leaves r as the sole owner; otherwise the object would never be destroyed and gone would
        // stay false.
        r->release();
        r->setUrl(server.url("/a"));
        r->setCallback([&calls](Client&, const Reply& reply) {
            ++calls;
            EXPECT_EQ(reply.body, "x");
        });
        client.send(r);
    }
    // The block's Ptr is gone, so only the client can be keeping the request alive.
    EXPECT_FALSE(gone);
    ASSERT_TRUE(driveUntil([&] { return calls > 0; }));
    // Extra frames give a second reply the chance to show itself, and the client time to let go of
    // the request.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    server.route("GET", "/first", {.body = "1"});
    server.route("GET", "/second", {.body = "2"});
    std::vector<std::string> bodies;
    auto second = Request::make(Method::Get, server.url("/second"));
    second->setCallback([&](Client&, const Reply& reply) { bodies.push_back(reply.body); });
    auto first = Request::make(Method::Get, server.url("/first"));
    first->setCallback([&](Client& c, const Reply& reply) {
        bodies.push_back(reply.body);
        // The count drops before the callback runs, so code in a callback sees the client as idle
        // and may send again.
        EXPECT_EQ(c.inFlight(), 0u);  // its own reply no longer counts
        c.send(second);
    });
    client.send(first);
    ASSERT_TRUE(driveUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpClientTest, CancelAllDropsRunningTransfersAndQueuedRepliesSilently) {
    server.route("GET", "/slow", {.delaySeconds = 5});
    server.route("GET", "/fast", {.body = "f"});
    std::vector<Reply> replies;
    client.send(request(Method::Get, server.url("/slow"), &replies));
    client.send(request(Method::Get, server.url("/fast"), &replies));
    client.send(request(Method::Get, "ftp://127.0.0.1/", &replies));  // its failure is queued at once
    // Pump until the fast reply is posted too, without running the queue.
    const auto start = Clock::now();
    // Waits for two queued callbacks, the refused ftp request and the fast reply. The queue is not
    // drained, so both remain undelivered when cancelAll() is called.
    while (MainQueue::shared().pending() < 2) {
        client.pump();
        client.waitForActivity(20);
        ASSERT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 4.0);
    }
    // One running transfer and two finished requests whose replies are still queued all count as
    // in flight.
    EXPECT_EQ(client.inFlight(), 3u);
    client.cancelAll();
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(client.describeInFlight().empty());
    // The posted entries may still be in the queue, so frames are run to show that they no longer
    // reach the callbacks.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(replies.empty());
    EXPECT_FALSE(client.waitForActivity(1000));  // nothing to wait for: answers at once
}

TEST_F(HttpClientTest, InFlightListsRequestsWithoutTheirQueriesAndLogsCarryNoBody) {
    server.route("POST", "/rank", {.status = 500});
    engine::test::LogCapture logs;
    std::vector<Reply> replies;
    auto r = request(Method::Post, server.url("/rank?uid=player-7"), &replies);
    r->setTag("pushRankData");
    // The same "player-7" is placed in the query and in the body, so the single search over the
    // log lines covers both.
    r->setBody("&uid=player-7&score=10");
    client.send(r);
    ASSERT_EQ(client.describeInFlight().size(), 1u);
    // The tag follows in brackets, and "?uid=player-7" is left out.
    EXPECT_EQ(client.describeInFlight()[0], "POST " + server.url("/rank") + " [pushRankData]");
    ASSERT_TRUE(driveUntil([&] { return !replies.empty(); }));
    EXPECT_TRUE(logs.contains("HTTP 500", "engine"));
    for (const auto& line : logs.lines())
        EXPECT_EQ(line.find("player-7"), std::string::npos) << line;
}

TEST_F(HttpClientTest, TheSharedClientIsOneInstance) {
    EXPECT_EQ(&Client::shared(), &Client::shared());
    // Test runs set ORV_HTTP_LOOPBACK_ONLY, so even a test without the harness reaches loopback only.
    if (const char* env = std::getenv("ORV_HTTP_LOOPBACK_ONLY"); env && std::string(env) == "1") {
        // Checked on a newly made Client as well, because the fixture restricts its own client by
        // hand and would prove nothing about the environment variable.
        EXPECT_TRUE(Client::shared().restrictedToLoopback());
        EXPECT_TRUE(Client().restrictedToLoopback());
    }
    EXPECT_EQ(engine::net::methodName(Method::Get), std::string("GET"));
    EXPECT_EQ(engine::net::methodName(Method::Post), std::string("POST"));
}

}  // namespace
