#include "orvCore/component/service/ServerFunction.h"

#include <memory>

#include "engine/media/image.h"
#include "engine/media/texture_store.h"
#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/service/FrameworkBuildSettings.h"

namespace cc {

std::string ServerFunction::serverUrl = FrameworkBuildSettings::serverUrl;
std::string ServerFunction::geolocationUrl = FrameworkBuildSettings::geolocationUrl;

namespace {
constexpr double kConnectTimeoutSeconds = 5.0;
}

ServerFunction::ServerFunction() {
    getCountryCode(_countryCode, false);
}

void ServerFunction::getCountryCode(std::string& countryCode, bool registUser) {
    auto request = engine::net::Request::make(engine::net::Method::Get, geolocationUrl + "/json/");
    request->setTag(TAG_GET_COUNTRY_CODE);
    std::weak_ptr<void> alive = alive_.weak();
    std::string* out = &countryCode;
    request->setCallback([alive, out](engine::net::Client&, const engine::net::Reply& reply) {
        if (alive.expired()) return;
        applyCountryReply(reply, *out);
    });
    if (registUser) engine::log::debug("getCountryCode: user registration is not part of this client");
    engine::net::Client& client = engine::net::Client::shared();
    client.setConnectTimeout(kConnectTimeoutSeconds);
    client.send(std::move(request));
}

void ServerFunction::cacheImage(const std::string& url, std::function<void(engine::Texture*)> callback) {
    auto request = engine::net::Request::make(engine::net::Method::Get, url);
    request->setCallback(
        [url, callback = std::move(callback)](engine::net::Client&, const engine::net::Reply& reply) {
            applyImageReply(reply, url, callback);
        });
    engine::net::Client& client = engine::net::Client::shared();
    client.setConnectTimeout(kConnectTimeoutSeconds);
    client.send(std::move(request));
}

void ServerFunction::applyImageReply(const engine::net::Reply& reply, const std::string& url,
                                     const std::function<void(engine::Texture*)>& callback) {
    engine::Texture* texture = nullptr;
    if (!reply.succeeded) {
        engine::log::debug("Error buffer: %s", reply.errorText.c_str());
    } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(reply.body.data());
        if (engine::Image* image = engine::Image::decode(bytes, reply.body.size())) {
            texture = engine::TextureStore::current().add(image, url);
        }
    }
    if (callback) callback(texture);
}

void ServerFunction::applyCountryReply(const engine::net::Reply& reply, std::string& countryCode) {
    // The engine's client always hands over a reply object, so there is no "no Response" case here.
    if (!reply.succeeded) {
        engine::log::debug("getCountryCode failed : %s", reply.errorText.c_str());
        return;
    }
    applyCountryBody(reply.body, countryCode);
}

void ServerFunction::applyCountryBody(const std::string& body, std::string& countryCode) {
    if (body.empty()) return;
    rapidjson::Document document;
    // Iterative: a reply nested thousands deep must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (document.HasParseError()) {
        engine::log::debug("getCountryCode GetParseError %u\n",
                           static_cast<unsigned>(document.GetParseError()));
        return;
    }
    if (!document.IsObject()) return;  // a root array (or any other value) changes nothing
    if (!document.HasMember("countryCode")) return;
    const rapidjson::Value& code = document["countryCode"];
    if (!code.IsString()) return;  // a code of another type counts as none
    countryCode.assign(code.GetString(), code.GetStringLength());
}

}  // namespace cc
