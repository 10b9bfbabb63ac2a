/*
 * Posts a body and passes the reply to the caller while its tag is still in the shared set. The
 * tag goes in before the request leaves, and the reply takes it out again.
 */
#include "app/net/Http.h"

#include <utility>

std::set<std::string> Http::_tags;

namespace {
constexpr double kConnectTimeoutSeconds = 5.0;
}

void Http::send(const std::string& url, const std::string& body, const std::string& tag, Callback callback) {
    _tags.insert(tag);

    auto request = engine::net::Request::make(engine::net::Method::Post, url);
    request->setBody(body);
    request->setTag(tag);
    request->setCallback([callback = std::move(callback), tag](engine::net::Client& client,
                                                               const engine::net::Reply& response) {
        if (!callback) return;
        if (!tag.empty() && !Http::hasTag(tag)) return;  // cancelled, or consumed by an earlier reply
        callback(client, response);
    });

    engine::net::Client& client = engine::net::Client::shared();
    client.setConnectTimeout(kConnectTimeoutSeconds);
    client.send(std::move(request));  // the client holds the request until its reply
}

void Http::removeTag(const std::string& tag) {
    _tags.erase(tag);
}

bool Http::hasTag(const std::string& tag) {
    // erase() gives the number of entries removed, so test and removal are one step, and a second
    // call gives false.
    return _tags.erase(tag) > 0;
}
