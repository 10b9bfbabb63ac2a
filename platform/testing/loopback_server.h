// A scripted HTTP server on 127.0.0.1, on a free port, for tests of everything that sends requests.
//
//   engine::test::LoopbackServer server;
//   server.route("POST", "/api/Dot/LevelCountUseLevelInfo", {.status = 200, .body = "{}"});
//   server.route("GET", "/json/", {.body = R"({"countryCode":"DE"})", .delaySeconds = 0.2});
//   send(server.url("/json/"));
//   ... drive frames ...
//   EXPECT_EQ(server.requests()[0].body, "&appid=1&uid=2");
//
// Each route answers with a status, a body, extra headers and an optional delay (a long one: a server
// that accepts and never answers), may drip its body, or closes the connection without any reply. Unrouted
// requests get 404. Every request is recorded before it is answered: method, raw path and query, headers and
// the exact body bytes. The server answers on its own threads (it is test code); delays end early when the
// server stops, so no test waits for them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/http.h"

namespace engine::test {

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    net::Headers headers;     // added to the reply
    double delaySeconds = 0;  // before anything of the reply is sent
    bool closeWithoutReply = false;
    bool chunked = false;  // no Content-Length: the body comes in chunks
    // Above 0: the body (its length announced) goes two bytes at a time, this many seconds apart.
    double dripSeconds = 0;
};

struct RecordedRequest {
    std::string method;
    std::string target;    // path and query exactly as sent
    std::string path;      // the target before "?"
    std::string query;     // the target after "?", as sent
    net::Headers headers;  // as received, ordered by name
    std::string body;      // the exact bytes

    std::string header(const std::string& name) const { return net::findHeader(headers, name); }
    bool hasHeader(const std::string& name) const;
};

class LoopbackServer {
public:
    // Listening when the constructor returns (check ok() in the rare case the bind fails).
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const;
    int port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path = "/") const;

    // Scripts the reply to a method ("GET", "POST", or "*" for any) and an exact raw path (no query).
    // A later route for the same method and path replaces the earlier one.
    void route(const std::string& method, const std::string& path, ScriptedReply reply);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    void clearRequests();

    // A loopback URL on which nothing listens (the port was bound, then released).
    static std::string closedPortUrl(const std::string& path = "/");

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine::test
