// The engine's HTTP client: GET and POST over one libcurl multi handle, driven from the frame loop.
//
//   auto request = net::Request::make(net::Method::Post, "https://host/path");
//   request->setBody("&a=1");
//   request->setCallback([](net::Client&, const net::Reply& reply) { if (reply.succeeded) ... });
//   net::Client::shared().send(request);
//
// Nothing blocks and no thread of our own is started (libcurl's resolver may use one): the frame
// loop calls pump() in phase 0, which moves every transfer along and posts the replies of finished
// ones to the main-thread queue, so callbacks run in phase 4 of the same frame. Every send gets
// exactly one reply, never inside send() itself; bad URLs and refused schemes reply later too. The
// client holds each request until its reply is delivered. cancelAll() drops every transfer and every
// reply not yet delivered, silently.
//
// Every request has a total time limit (30 s unless the client or the request says otherwise) on the
// context's clock, so a server that drips its reply or never answers ends as a timed-out failure.
// Success means the transfer finished and the status is 2xx. Bodies go byte-exact and the client
// encodes nothing: callers encode what they send. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/counted.h"

namespace engine::net {

class Client;
class Request;

enum class Method { Get, Post };

const char* methodName(Method method);

using Headers = std::vector<std::pair<std::string, std::string>>;

// The first value of a header, names compared without case; "" when absent.
std::string findHeader(const Headers& headers, const std::string& name);

struct Reply {
    Ptr<Request> request;  // the request answered (its tag included)
    bool succeeded = false;
    long statusCode = 0;  // 0 when no response arrived
    std::string body;     // the reply's bytes
    Headers headers;      // of the final response, in arrival order
    // libcurl's text for a failed transfer, "HTTP <code>" for a status outside 2xx, else "".
    std::string errorText;

    const std::string& tag() const;
    std::string header(const std::string& name) const { return findHeader(headers, name); }
};

class Request : public Counted {
public:
    using Callback = std::function<void(Client&, const Reply&)>;

    Request() = default;
    Request(Method method, std::string url) : method_(method), url_(std::move(url)) {}
    bool init() { return true; }
    // A request owned by the pointer alone (no release pool involved).
    static Ptr<Request> make(Method method, std::string url);

    Method method() const { return method_; }
    void setMethod(Method method) { method_ = method; }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

    // Sent as given. Without a "Content-Type" a POST says "application/x-www-form-urlencoded".
    const Headers& headers() const { return headers_; }
    void setHeaders(Headers headers) { headers_ = std::move(headers); }
    // Replaces every header of that name (compared without case).
    void setHeader(const std::string& name, const std::string& value);

    // The POST body, sent byte for byte; a GET sends none.
    const std::string& body() const { return body_; }
    void setBody(std::string body) { body_ = std::move(body); }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    const Callback& callback() const { return callback_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The seconds this request may take in all, from send to its last byte; 0 (the default) takes the
    // client's total time limit.
    double timeLimit() const { return timeLimit_; }
    void setTimeLimit(double seconds) { timeLimit_ = seconds > 0 ? seconds : 0; }

private:
    Method method_ = Method::Get;
    std::string url_;
    Headers headers_;
    std::string body_;
    std::string tag_;
    Callback callback_;
    double timeLimit_ = 0;
};

// What a client does with its transfers; settings persist until changed.
struct ClientSettings {
    double connectTimeout = 30.0;  // seconds to connect (name resolution included)
    // A stall limit: a transfer moving under 1 byte/s for this many seconds fails. Whole seconds
    // (rounded up); 0 switches it off.
    double readTimeout = 60.0;
    // What a request may take in all, connecting included, however slowly its bytes come; measured on
    // engine::clock(). 0 switches it off. A request's own limit takes its place.
    double totalTimeLimit = 30.0;
    size_t maxBodyBytes = 16u * 1024u * 1024u;  // longer replies fail
    std::vector<std::string> allowedSchemes{"http", "https"};
    long maxRedirects = 0;  // 0: a redirect is answered as it is (a 3xx failure)
};

class Client {
public:
    // The process's client. It lives until the process ends; shut down with cancelAll().
    static Client& shared();

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts the request; its reply arrives through the main-thread queue. A null request is ignored.
    void send(Ptr<Request> request);

    void setConnectTimeout(double seconds) { settings_.connectTimeout = seconds; }
    double connectTimeout() const { return settings_.connectTimeout; }
    void setReadTimeout(double seconds) { settings_.readTimeout = seconds; }
    double readTimeout() const { return settings_.readTimeout; }
    void setTotalTimeLimit(double seconds) { settings_.totalTimeLimit = seconds > 0 ? seconds : 0; }
    double totalTimeLimit() const { return settings_.totalTimeLimit; }
    void setMaxBodyBytes(size_t bytes) { settings_.maxBodyBytes = bytes; }
    size_t maxBodyBytes() const { return settings_.maxBodyBytes; }
    void setAllowedSchemes(std::vector<std::string> schemes) {
        settings_.allowedSchemes = std::move(schemes);
    }
    const std::vector<std::string>& allowedSchemes() const { return settings_.allowedSchemes; }
    void setMaxRedirects(long count) { settings_.maxRedirects = count < 0 ? 0 : count; }
    long maxRedirects() const { return settings_.maxRedirects; }
    const ClientSettings& settings() const { return settings_; }
    void setSettings(ClientSettings settings) { settings_ = std::move(settings); }
    // Back to the defaults above (for test set-up).
    void restoreDefaults() { settings_ = ClientSettings{}; }

    // A guard for tests: while on, requests to hosts other than loopback addresses fail (later, like
    // any failure) without anything being contacted. Not touched by restoreDefaults(). A client made
    // while the environment has ORV_HTTP_LOOPBACK_ONLY=1 (as every test run has) starts with it on.
    void restrictToLoopback(bool on) { loopbackOnly_ = on; }
    bool restrictedToLoopback() const { return loopbackOnly_; }

    // Requests sent whose reply has not been delivered yet (running, or waiting in the queue).
    size_t inFlight() const;
    // One line per request in flight: method, the URL without its query, and the tag.
    std::vector<std::string> describeInFlight() const;
    // Drops every transfer and every undelivered reply; no callback runs for them.
    void cancelAll();

    // Moves the transfers along without blocking and posts the replies of finished ones.
    void pump();
    // Blocks up to ms milliseconds until a transfer has something to do (for test settling).
    // False at once when no transfer is running.
    bool waitForActivity(int ms);

private:
    struct Transfer;
    struct Ticket;
    // Takes the transfer out of the list and off the multi handle, for the caller to finish.
    std::unique_ptr<Transfer> takeTransfer(size_t index);
    void finish(Transfer* transfer, int result);
    // Ends the transfers whose time limit has passed, as timed out.
    void endOverdue();
    // Queues the reply for the main-thread queue; `line` describes it while it waits.
    void postReply(Reply reply, std::string line);
    void deliver(uint64_t generation, uint64_t id, const Reply& reply);
    void forget(uint64_t generation, uint64_t id);

    ClientSettings settings_;
    bool loopbackOnly_ = false;
    std::shared_ptr<void> alive_;  // queued replies check it before touching the client
    void* multi_ = nullptr;        // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
    uint64_t generation_ = 1;  // raised by cancelAll(); replies of older generations are dropped
    uint64_t nextTicket_ = 1;
    std::vector<std::pair<uint64_t, std::string>> queued_;  // replies posted, not yet delivered
};

}  // namespace engine::net
