// cc::ServerFunction: the framework's client of its own game server. This game uses only the country
// lookup that the client makes when it is first built (an IP-geolocation service answers the
// country of the device's address; "WW" until then, and whenever the lookup fails) and the download
// of remote images for rich-text labels.
#pragma once

#include <functional>
#include <string>

#include "engine/core/counted.h"
#include "engine/media/texture.h"
#include "engine/services/http.h"
#include "orvCore/component/base/SingletonT.h"

namespace cc {

class ServerFunction : public SingletonT<ServerFunction> {
    friend class SingletonT<ServerFunction>;

public:
    // Settings, read when a request is made; the build's values by default.
    static std::string serverUrl;       // the framework's game server, ending in a slash
    static std::string geolocationUrl;  // scheme and host, no trailing slash; "/json/" is asked

    // Request tags, one per request kind.
    static constexpr const char* TAG_ANNOUNCEMENT = "announcement";
    static constexpr const char* TAG_LEVEL_ACTIVITY = "levelActivity";
    static constexpr const char* TAG_REGIST_USER = "registUser";
    static constexpr const char* TAG_COMMIT_SCORE = "commitScore";
    static constexpr const char* TAG_GET_COUNTRY_CODE = "getCountryCode";

    // The country code found so far.
    const std::string& countryCode() const { return _countryCode; }

    // One GET of the geolocation service's "/json/" (connect time-out 5 s, kept by the shared client).
    // On the reply the "countryCode" text, when the service gives one, replaces `countryCode`, which
    // must live as long as this object. The registration with the server that `registUser` asks for
    // is not made by this client; this game always passes false.
    void getCountryCode(std::string& countryCode, bool registUser);

    // Downloads an image (GET, connect time-out 5 s). A PNG or JPEG body is added to the texture store
    // under the URL and handed to the callback; a body that is no image, or a failed request, hands
    // over null. The callback runs on the main thread, later, never inside this call.
    void cacheImage(const std::string& url, std::function<void(engine::Texture*)> callback);
    // How an image reply is taken.
    static void applyImageReply(const engine::net::Reply& reply, const std::string& url,
                                const std::function<void(engine::Texture*)>& callback);

    // How a country reply is taken: a failed request or an unreadable body is logged, anything but a
    // root object with a string "countryCode" leaves `countryCode` as it was.
    static void applyCountryReply(const engine::net::Reply& reply, std::string& countryCode);
    // The body alone (for outside bytes: bounded, never deeper than the parser's own heap stack).
    static void applyCountryBody(const std::string& body, std::string& countryCode);

private:
    ServerFunction();

    std::string _countryCode = "WW";
    engine::AliveToken alive_;  // replies check it before writing into this object
};

}  // namespace cc
