// The framework server client's country lookup, against a loopback geolocation service.
#include "orvCore/component/service/ServerFunction.h"

#include <gtest/gtest.h>

#include "engine/media/texture_store.h"
#include "media_writer.h"
#include "testing/harness.h"
#include "testing/loopback_server.h"

namespace {

using cc::ServerFunction;
using engine::test::LoopbackServer;
using engine::test::ScriptedReply;

class ServerFunctionTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kept = ServerFunction::geolocationUrl;
        ServerFunction::geolocationUrl = server.url("");
        ServerFunction::destroyInstance();
    }
    void TearDown() override {
        ServerFunction::destroyInstance();
        ServerFunction::geolocationUrl = kept;
        EngineTest::TearDown();
    }

    // Builds the client, which looks the country up at once, and lets the reply arrive.
    std::string lookUp(ScriptedReply reply) {
        server.route("GET", "/json/", std::move(reply));
        ServerFunction* sf = ServerFunction::getInstance();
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
    EXPECT_EQ(engine::net::Client::shared().connectTimeout(), 5.0);
}

TEST_F(ServerFunctionTest, RepliesWithoutAStringCodeLeaveWW) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        const char* logLine;  // exact, or null for none
    };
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
        for (const auto& line : logs().lines("main"))
            EXPECT_TRUE(c.logLine && line == c.logLine) << line;
        ServerFunction::destroyInstance();
    }
}

TEST_F(ServerFunctionTest, WithNoServiceTheCodeStaysWWAndOneLineIsLogged) {
    ServerFunction::geolocationUrl = LoopbackServer::closedPortUrl("");
    ServerFunction* sf = ServerFunction::getInstance();
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(sf->countryCode(), "WW");
    const auto lines = logs().lines("main");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("getCountryCode failed : ", 0), 0u) << lines[0];
}

TEST_F(ServerFunctionTest, AReplyAfterTheClientIsGoneWritesNothing) {
    server.route("GET", "/json/", {.body = R"({"countryCode":"FR"})", .delaySeconds = 0.1});
    ServerFunction::getInstance();
    ServerFunction::destroyInstance();
    EXPECT_TRUE(frames().settle());  // under the sanitizers: no write into the old object
    ServerFunction::geolocationUrl = LoopbackServer::closedPortUrl("");
    EXPECT_EQ(ServerFunction::getInstance()->countryCode(), "WW");
}

TEST_F(ServerFunctionTest, ALookupWritesIntoTheGivenText) {
    server.route("GET", "/json/", {.body = R"({"countryCode":"JP"})"});
    ServerFunction* sf = ServerFunction::getInstance();
    static std::string code = "WW";
    sf->getCountryCode(code, false);
    EXPECT_TRUE(frames().settle());
    EXPECT_EQ(code, "JP");
    EXPECT_EQ(sf->countryCode(), "JP");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ServerFunctionTest, RemoteImagesGoIntoTheTextureStoreUnderTheirUrl) {
    const std::vector<uint8_t> png = media_writer::solidPng(4, 2, 0xff0000ff);
    const std::string pngBody(png.begin(), png.end());
    server.route("GET", "/img/badge.png", {.body = pngBody, .contentType = "image/png"});
    server.route("GET", "/img/cut.png", {.body = pngBody.substr(0, pngBody.size() / 2)});
    server.route("GET", "/img/text.png", {.body = "<html>not an image</html>"});
    server.route("GET", "/img/gone.png", {.status = 404});
    server.route("GET", "/json/", {.body = "{}"});
    ServerFunction* sf = ServerFunction::getInstance();

    std::map<std::string, engine::Texture*> got;
    for (const char* path : {"/img/badge.png", "/img/cut.png", "/img/text.png", "/img/gone.png"}) {
        const std::string url = server.url(path);
        sf->cacheImage(url, [&got, url](engine::Texture* texture) { got[url] = texture; });
    }
    EXPECT_TRUE(got.empty());  // never inside the call
    ASSERT_TRUE(frames().settle());
    ASSERT_EQ(got.size(), 4u);

    engine::Texture* badge = got[server.url("/img/badge.png")];
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->pixelsWide(), 4);
    EXPECT_EQ(badge->pixelsHigh(), 2);
    EXPECT_EQ(engine::TextureStore::current().get(server.url("/img/badge.png")), badge);
    for (const char* path : {"/img/cut.png", "/img/text.png", "/img/gone.png"}) {
        EXPECT_EQ(got[server.url(path)], nullptr) << path;
        EXPECT_FALSE(engine::TextureStore::current().contains(server.url(path))) << path;
    }
    logs().expectLine("Error buffer: HTTP 404");
    EXPECT_EQ(engine::net::Client::shared().connectTimeout(), 5.0);
}

}  // namespace
