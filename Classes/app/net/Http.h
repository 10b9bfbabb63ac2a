// Http: the game-server requests of the leaderboard, the league race and the redeem-code form. Each
// is a POST through the engine's HTTP client whose reply reaches the caller on the main thread.
//
// A request may carry a tag. A tagged reply is delivered only while its tag is still wanted, and that
// delivery consumes the tag: removeTag() before the reply cancels it, and of two requests in flight
// under one tag only the first reply arrives (unless a new send re-inserted the tag in between).
// Requests with an empty tag are always delivered. Nothing is retried and nothing is encoded here:
// callers pass finished bodies (see FormEncoding.h). Main thread only.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/services/http.h"

class Http {
public:
    using Callback = std::function<void(engine::net::Client& client, const engine::net::Reply& response)>;

    // Tags of requests whose replies are still wanted.
    static std::set<std::string> _tags;

    // POSTs body to url (both unchanged, no header added) with a connect time-out of 5 s, which the
    // shared client keeps for later requests too. An empty callback receives nothing.
    static void send(const std::string& url, const std::string& body, const std::string& tag,
                     Callback callback);
    static void removeTag(const std::string& tag);
    // Consume-once: true, and the tag is removed, when it is present.
    static bool hasTag(const std::string& tag);

    Http() = delete;
};
