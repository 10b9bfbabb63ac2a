// The shared HTTP client on the frame loop: pumped in phase 0, replies in phase 4, settled by the
// frame driver, cancelled when the context ends.
#include <gtest/gtest.h>

#include <thread>

#include "engine/services/http.h"
#include "engine/view/context.h"
#include "engine/view/frame_loop.h"
#include "testing/harness.h"
#include "testing/loopback_server.h"

namespace {

using engine::Phase;
using engine::net::Client;
using engine::net::Method;
using engine::net::Reply;
using engine::net::Request;
using engine::test::LoopbackServer;

class HttpOnTheFrameLoop : public engine::test::EngineTest {
protected:
    LoopbackServer server;
};

TEST_F(HttpOnTheFrameLoop, RepliesRunInThePhaseOfTheQueueOnTheMainThread) {
    // The delay keeps this transfer running over several frames, while the ftp address below fails
    // without a server.
    server.route("GET", "/a", {.body = "A", .delaySeconds = 0.05});
    server.route("GET", "/b", {.status = 500});
    struct Seen {
        std::string body;
        Phase phase;
        std::thread::id thread;
    };
    std::vector<Seen> seen;
    for (const std::string& url : {server.url("/a"), server.url("/b"), std::string("ftp://127.0.0.1/")}) {
        auto r = Request::make(Method::Get, url);
        // The phase and thread are recorded inside the callback, since both would be different to
        // observe once settle() has returned.
        r->setCallback([&](Client&, const Reply& reply) {
            seen.push_back({reply.body, context().loop().phase(), std::this_thread::get_id()});
        });
        Client::shared().send(r);
    }
    // Even the ftp request, which can never start, must not reply from within send().
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(frames().settle());
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.phase, Phase::Queue);
        EXPECT_EQ(s.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(Client::shared().inFlight(), 0u);
}

TEST_F(HttpOnTheFrameLoop, RequestsInFlightKeepTheContextUnsettled) {
    server.route("GET", "/slow", {.delaySeconds = 5});
    Client::shared().send(Request::make(Method::Get, server.url("/slow?uid=1")));
    // Two steps are far shorter than the five-second delay, so the request is still open when
    // pending() is read.
    frames().steps(2);
    const auto pending = frames().pending();
    ASSERT_EQ(pending.size(), 1u);
    // The query "?uid=1" is left out of the description, so its values don't reach reports about
    // unsettled frames.
    EXPECT_EQ(pending[0], "http: GET " + server.url("/slow"));
}

TEST_F(HttpOnTheFrameLoop, TheEndOfAContextCancelsWhatIsInFlight) {
    server.route("GET", "/slow", {.delaySeconds = 5});
    int calls = 0;
    {
        // A second context inside the fixture's own; leaving the block destroys it, and that must
        // empty the shared client.
        engine::Context inner;
        auto r = Request::make(Method::Get, server.url("/slow"));
        r->setCallback([&](Client&, const Reply&) { ++calls; });
        Client::shared().send(r);
        inner.loop().step();
        EXPECT_EQ(Client::shared().inFlight(), 1u);
    }
    EXPECT_EQ(Client::shared().inFlight(), 0u);
    // Steps the outer context so that a reply left in the queue would get its chance to run and be
    // counted.
    frames().steps(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpOnTheFrameLoop, TestsReachLoopbackHostsOnly) {
    EXPECT_TRUE(Client::shared().restrictedToLoopback());
    std::string error;
    // This address belongs to a range reserved for documentation. It needs no name lookup, so the
    // resolve error comes from the loopback restriction.
    auto r = Request::make(Method::Get, "http://192.0.2.1/never");
    r->setCallback([&](Client&, const Reply& reply) { error = reply.errorText; });
    Client::shared().send(r);
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(error, "Couldn't resolve host name");
}

}  // namespace
