/*
 * Turns method calls into HTTP requests to the game's servers and hands the parsed replies to the
 * callers' handlers. Most calls collect their fields and pass them with an Endpoint constant to
 * ask, which builds the request, sends it through the shared client and later parses the reply
 * into a typed result. The app id, user id, nickname and country code are read from members when a
 * call is made, so they must be set beforehand. The country lookup and the image download skip ask
 * because they use other addresses and read their replies themselves. Replies arrive later, so
 * callbacks that need this object first check a weak token for its life.
 */
#include "orvCore/component/service/ServerFunction.h"

#include <cstdio>
#include <memory>

#include "engine/media/image.h"
#include "engine/media/texture_store.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/base/Time.h"
#include "orvCore/component/service/FormEncoding.h"
#include "orvCore/component/service/FrameworkBuildSettings.h"

namespace cc {

// These start from the build settings and are read anew for each request, so a change affects
// later requests only. makeRequest appends an endpoint's path directly, so the first two must end
// in "/"; the geolocation address gets "/json/" appended and must not.
std::string ServerFunction::serverUrl = FrameworkBuildSettings::serverUrl;
std::string ServerFunction::challengeRankUrl = FrameworkBuildSettings::challengeRankUrl;
std::string ServerFunction::geolocationUrl = FrameworkBuildSettings::geolocationUrl;

namespace server {

// Selects which base URL makeRequest puts in front of the path.
enum class Host { Framework, ChallengeRank };

// The fixed part of a server call. The tag both marks the request and names the call in failure
// lines.
struct Endpoint {
    engine::net::Method method;
    const char* path;  // below the base URL
    const char* tag;
    Host host = Host::Framework;
};

}  // namespace server

namespace {

constexpr double kConnectTimeoutSeconds = 5.0;

using engine::net::Method;
using server::Endpoint;
using server::Host;
using FieldList = std::vector<std::pair<const char*, std::string>>;

// The method also decides where the fields travel: makeRequest puts those of a Get in the URL and
// those of a Post in the body. An endpoint goes to the Framework host unless its last member says
// otherwise.
constexpr Endpoint kAddResponse{Method::Post, "Response/addResponse", ServerFunction::TAG_ADD_RESPONSE};
constexpr Endpoint kGetResponses{Method::Get, "Response/getResByauid", ServerFunction::TAG_GET_RESPONSES};
constexpr Endpoint kDeleteResponse{Method::Post, "Response/delResInfo", ServerFunction::TAG_DELETE_RESPONSE};
constexpr Endpoint kNotices{Method::Get, "Notice/getNotInfo", ServerFunction::TAG_ANNOUNCEMENT};
constexpr Endpoint kLamp{Method::Get, "Hrlamp/getHrLampInfo", ServerFunction::TAG_HR_LAMP};
constexpr Endpoint kMail{Method::Get, "Email/getEmailInfo", ServerFunction::TAG_GET_MAIL};
constexpr Endpoint kDeleteMail{Method::Post, "Email/delEmailInfo", ServerFunction::TAG_DELETE_MAIL};
constexpr Endpoint kActivities{Method::Get, "Active/getActiveInfo", ServerFunction::TAG_LEVEL_ACTIVITY};
constexpr Endpoint kActivityTargets{Method::Get, "Acttg/getActtgInfo", ServerFunction::TAG_ACTIVITY_TARGETS};
constexpr Endpoint kRegister{Method::Post, "rank/setUserInfo", ServerFunction::TAG_REGIST_USER};
constexpr Endpoint kCommitScore{Method::Post, "rank/setRaktype", ServerFunction::TAG_COMMIT_SCORE};
constexpr Endpoint kRankList{Method::Get, "rank/getUserRakInfo", ServerFunction::TAG_RANK_LIST};
constexpr Endpoint kRankAround{Method::Get, "rank/getAroundUserRakInfo", ServerFunction::TAG_RANK_AROUND};
constexpr Endpoint kRankCount{Method::Get, "rank/getRecordCount", ServerFunction::TAG_RANK_COUNT};
constexpr Endpoint kRankAwards{Method::Get, "Section/getAwardByuid", ServerFunction::TAG_RANK_AWARDS};
constexpr Endpoint kRankSections{Method::Get, "Section/getAllrs", ServerFunction::TAG_RANK_SECTIONS};
constexpr Endpoint kDeleteRankAward{Method::Post, "Section/delAwardBykey",
                                    ServerFunction::TAG_DELETE_RANK_AWARD};
constexpr Endpoint kSaveUserData{Method::Post, "cloud/setUserData", ServerFunction::TAG_SAVE_USER_DATA};
constexpr Endpoint kLoadUserData{Method::Get, "cloud/getUserData", ServerFunction::TAG_LOAD_USER_DATA};
constexpr Endpoint kRedeemCode{Method::Post, "Redcode/authRedCode", ServerFunction::TAG_REDEEM_CODE};
constexpr Endpoint kServerTime{Method::Get, "index/gettime", ServerFunction::TAG_SERVER_TIME};
constexpr Endpoint kTimeRange{Method::Get, "api/gamefile/getTimeRange", ServerFunction::TAG_TIME_RANGE};
// The score is posted to the framework's host, while the ranking below is read from the challenge
// host, so the two base URLs have to be kept in step.
constexpr Endpoint kChallengeScore{Method::Post, "challenge/commitScore",
                                   ServerFunction::TAG_COMMIT_CHALLENGE_SCORE};
constexpr Endpoint kChallengeRank{Method::Get, "challenge/getRank", ServerFunction::TAG_CHALLENGE_RANK,
                                  Host::ChallengeRank};

// "name=value" pairs joined by "&", each value encoded; `lead` starts the text with "&" too.
std::string join(const FieldList& fields, bool lead) {
    // For uid "5" and type "1" this gives "uid=5&type=1", or "&uid=5&type=1" with lead set; an
    // empty list gives "" either way. Names go out as written, so they must be plain literals that
    // need no encoding.
    std::string out;
    for (const auto& [name, value] : fields) {
        if (lead || !out.empty()) out += '&';
        out += name;
        out += '=';
        out += encodeFormValue(value);
    }
    return out;
}

// The request of an endpoint: the URL with the app id (and a GET's fields), a POST's form body.
engine::Ptr<engine::net::Request> makeRequest(const Endpoint& endpoint, const std::string& appId,
                                              const FieldList& fields) {
    const std::string& base =
        endpoint.host == Host::ChallengeRank ? ServerFunction::challengeRankUrl : ServerFunction::serverUrl;
    // The app id sits in the query string for both methods. That is why a Get's fields are joined
    // with a leading "&": base "B/", path "rank/getRecordCount", app id "7" and type "1" give
    // "B/rank/getRecordCount?appid=7&type=1".
    std::string url = base + endpoint.path + "?appid=" + encodeFormValue(appId);
    if (endpoint.method == Method::Get) url += join(fields, true);
    auto request = engine::net::Request::make(endpoint.method, std::move(url));
    // The body starts with the first name, without "&", since nothing comes before it.
    if (endpoint.method == Method::Post) request->setBody(join(fields, false));
    request->setTag(endpoint.tag);
    return request;
}

// Every request goes out with the country lookup's connect time-out.
void send(engine::Ptr<engine::net::Request> request) {
    engine::net::Client& client = engine::net::Client::shared();
    // The limit is a setting of the shared client, not of the request, so it has to be set before
    // the send.
    client.setConnectTimeout(kConnectTimeoutSeconds);
    client.send(std::move(request));
}

// One line for a failed reply: what failed, never what the server said.
void logFailure(const char* tag, const std::string& reason, int status) {
    // A non-zero status is logged alone and the reason is dropped; the reason is written only when
    // there is no status to show.
    if (status != 0) {
        engine::log::debug("ServerFunction %s refused: status %d", tag, status);
    } else {
        engine::log::debug("ServerFunction %s failed: %s", tag, reason.c_str());
    }
}

}  // namespace

// The lookup starts with the object but its answer comes later. Until then, calls that send the
// country use whatever _countryCode holds. Passing false means that no registration follows.
ServerFunction::ServerFunction() {
    getCountryCode(_countryCode, false);
}

// The target string is kept by address until the reply arrives, so it must live at least as long
// as this object; _countryCode does. With registUser set, registration follows the reply even when
// the lookup failed, using the value the string already had.
void ServerFunction::getCountryCode(std::string& countryCode, bool registUser) {
    auto request = engine::net::Request::make(engine::net::Method::Get, geolocationUrl + "/json/");
    request->setTag(TAG_GET_COUNTRY_CODE);
    std::weak_ptr<void> alive = alive_.weak();
    std::string* out = &countryCode;
    request->setCallback(
        [this, alive, out, registUser](engine::net::Client&, const engine::net::Reply& reply) {
            // This must come first: once the object is gone, neither this nor a target inside it
            // may be touched.
            if (alive.expired()) return;
            applyCountryReply(reply, *out);
            // The empty handler means nobody is told the outcome; ask still logs a failure.
            if (registUser) registerUser(*out, {});
        });
    send(std::move(request));
}

// The callback captures no this and needs no life check, so it runs even if this object is gone by
// then. Whatever the caller's function captures must therefore last until the reply.
void ServerFunction::cacheImage(const std::string& url, std::function<void(engine::Texture*)> callback) {
    auto request = engine::net::Request::make(engine::net::Method::Get, url);
    request->setCallback(
        [url, callback = std::move(callback)](engine::net::Client&, const engine::net::Reply& reply) {
            applyImageReply(reply, url, callback);
        });
    send(std::move(request));
}

// A failed request and bytes that do not decode both leave the texture null. The callback runs in
// those cases too, so the caller learns that the wait is over and must accept null.
void ServerFunction::applyImageReply(const engine::net::Reply& reply, const std::string& url,
                                     const std::function<void(engine::Texture*)>& callback) {
    engine::Texture* texture = nullptr;
    if (!reply.succeeded) {
        engine::log::debug("Error buffer: %s", reply.errorText.c_str());
    } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(reply.body.data());
        if (engine::Image* image = engine::Image::decode(bytes, reply.body.size())) {
            // The image is added together with its URL, which ties the texture to the address it
            // came from.
            texture = engine::TextureStore::current().add(image, url);
        }
    }
    if (callback) callback(texture);
}

// A failed lookup leaves the string as it was, so an earlier code survives.
void ServerFunction::applyCountryReply(const engine::net::Reply& reply, std::string& countryCode) {
    // The engine's client always hands over a reply object, so there is no "no Response" case here.
    if (!reply.succeeded) {
        engine::log::debug("getCountryCode failed : %s", reply.errorText.c_str());
        return;
    }
    applyCountryBody(reply.body, countryCode);
}

// Changes the string only for a JSON object whose "countryCode" is a string. {"countryCode":"DE"}
// stores "DE", while an empty body, broken JSON, [] or {"countryCode":49} leaves the old value in
// place.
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
    // operator[] on a missing member is an assertion failure in RapidJSON, so presence is checked
    // first.
    if (!document.HasMember("countryCode")) return;
    const rapidjson::Value& code = document["countryCode"];
    if (!code.IsString()) return;  // a code of another type counts as none
    countryCode.assign(code.GetString(), code.GetStringLength());
}

// The shared path of the typed calls; T is the payload type that parseReply produces. The callback
// holds the weak token, the tag and the handler but not this, so it reads no members when the
// reply comes. The handler gets failed results as well and has to check ok; an empty handler is
// allowed.
template <class T>
void ServerFunction::ask(const Endpoint& endpoint, const Fields& fields, Handler<T> handler) {
    // The app id is copied into the URL here, so changing it later does not affect a request
    // already made.
    auto request = makeRequest(endpoint, _appId, fields);
    std::weak_ptr<void> alive = alive_.weak();
    request->setCallback([alive, tag = endpoint.tag, handler = std::move(handler)](
                             engine::net::Client&, const engine::net::Reply& reply) {
        // Once this object is destroyed the reply is dropped unparsed and the handler is not
        // called, so nobody should depend on it for cleanup.
        if (alive.expired()) return;
        const server::Result<T> result = server::parseReply<T>(reply);
        if (!result.ok) logFailure(tag, result.reason, result.status);
        if (handler) handler(result);
    });
    send(std::move(request));
}

// Names the period a board covers, in the clock's local time, so players in different time zones
// can send different keys at the same instant. For 5 March 2024 a Day board gives "20240305" and a
// Month board "202403". Zero padding keeps the parts at a fixed width, so months 1 and 11 cannot
// be confused.
std::string ServerFunction::periodKey(LeaderBoradType type, int64_t unixSeconds) {
    const engine::LocalTime local = engine::clock().local(unixSeconds);
    char text[32];
    switch (type) {
        case LeaderBoradType::Day:
            std::snprintf(text, sizeof text, "%04d%02d%02d", local.year, local.month, local.day);
            return text;
        case LeaderBoradType::Week: {
            // The year is taken from toWeek together with the week number, not from the date, so
            // the two always belong to one numbering. Year 2024 and week 10 give "2024W10"; the
            // "W" keeps the key distinct from a month's.
            const Time::Week week = Time::toWeek(local.year, local.month, local.day);
            std::snprintf(text, sizeof text, "%04dW%02d", week.year, week.week);
            return text;
        }
        case LeaderBoradType::Month:
            std::snprintf(text, sizeof text, "%04d%02d", local.year, local.month);
            return text;
        case LeaderBoradType::Total:
            break;
    }
    // Total ends up here, as does a value outside the enum.
    return "all";
}

// Builds the fields the board calls share. The type goes out as the enum's number, so renumbering
// LeaderBoradType changes what the server receives. The period is worked out from the clock at the
// moment of the call: a score sent just after local midnight counts for the new day, even if it
// was earned before.
ServerFunction::Fields ServerFunction::boardFields(LeaderBoradType type, bool forPlayer) const {
    Fields fields;
    if (forPlayer) fields.emplace_back("uid", _userId);
    fields.emplace_back("type", std::to_string(static_cast<int>(type)));
    fields.emplace_back("period", periodKey(type, engine::clock().unixSeconds()));
    return fields;
}

void ServerFunction::addResponse(const std::string& content, const std::string& contact,
                                 Handler<server::Done> handler) {
    ask(kAddResponse, {{"uid", _userId}, {"content", content}, {"contact", contact}}, std::move(handler));
}

void ServerFunction::getResByauid(Handler<std::vector<server::Feedback>> handler) {
    ask(kGetResponses, {{"uid", _userId}}, std::move(handler));
}

void ServerFunction::delResInfo(int id, Handler<server::Done> handler) {
    ask(kDeleteResponse, {{"uid", _userId}, {"id", std::to_string(id)}}, std::move(handler));
}

void ServerFunction::getNotInfo(Handler<std::vector<server::Notice>> handler) {
    ask(kNotices, {}, std::move(handler));
}

void ServerFunction::getHrLampInfo(Handler<std::vector<server::LampMessage>> handler) {
    ask(kLamp, {}, std::move(handler));
}

void ServerFunction::getEmailInfo(Handler<std::vector<server::Mail>> handler) {
    ask(kMail, {{"uid", _userId}}, std::move(handler));
}

void ServerFunction::delEmailInfo(int id, Handler<server::Done> handler) {
    ask(kDeleteMail, {{"uid", _userId}, {"id", std::to_string(id)}}, std::move(handler));
}

void ServerFunction::getActiveInfo(Handler<std::vector<server::Activity>> handler) {
    ask(kActivities, {}, std::move(handler));
}

void ServerFunction::getActtgInfo(int activityId, Handler<std::vector<server::ActivityTarget>> handler) {
    ask(kActivityTargets, {{"uid", _userId}, {"aid", std::to_string(activityId)}}, std::move(handler));
}

// Sends the country known at this moment; called before the lookup has answered, it sends the
// earlier value.
void ServerFunction::setUserInfo(Handler<server::Done> handler) {
    registerUser(_countryCode, std::move(handler));
}

// The country is a parameter because getCountryCode may have filled a string other than
// _countryCode.
void ServerFunction::registerUser(const std::string& country, Handler<server::Done> handler) {
    ask(kRegister, {{"uid", _userId}, {"nick", _nickName}, {"country", country}}, std::move(handler));
}

// The score is added to the player's board fields, so it is filed under the period current at the
// call.
void ServerFunction::setRaktype(LeaderBoradType type, int64_t score, Handler<server::Done> handler) {
    Fields fields = boardFields(type, true);
    fields.emplace_back("score", std::to_string(score));
    ask(kCommitScore, fields, std::move(handler));
}

// The start and end positions are passed on unchanged. The uid goes along with them, so the
// request also says who is asking.
void ServerFunction::getUserRakInfo(LeaderBoradType type, int start, int end,
                                    Handler<server::RankList> handler) {
    Fields fields = boardFields(type, true);
    fields.emplace_back("start", std::to_string(start));
    fields.emplace_back("end", std::to_string(end));
    ask(kRankList, fields, std::move(handler));
}

void ServerFunction::getAroundUserRakInfo(LeaderBoradType type, int count,
                                          Handler<server::RankList> handler) {
    Fields fields = boardFields(type, true);
    fields.emplace_back("count", std::to_string(count));
    ask(kRankAround, fields, std::move(handler));
}

// The one board call without a uid: the request names only the board and its period.
void ServerFunction::getRecordCount(LeaderBoradType type, Handler<server::RecordCount> handler) {
    ask(kRankCount, boardFields(type, false), std::move(handler));
}

void ServerFunction::getAwardByuid(Handler<std::vector<server::RankAward>> handler) {
    ask(kRankAwards, {{"uid", _userId}}, std::move(handler));
}

void ServerFunction::getAllrs(Handler<std::vector<server::RankSection>> handler) {
    ask(kRankSections, {}, std::move(handler));
}

void ServerFunction::delAwardBykey(const std::string& key, Handler<server::Done> handler) {
    ask(kDeleteRankAward, {{"uid", _userId}, {"key", key}}, std::move(handler));
}

// The save travels as a single encoded value in the Post body, so an "&" or "=" inside it is not
// taken for a field separator.
void ServerFunction::setUserData(const std::string& data, Handler<server::Done> handler) {
    ask(kSaveUserData, {{"uid", _userId}, {"data", data}}, std::move(handler));
}

void ServerFunction::getUserData(Handler<server::CloudSave> handler) {
    ask(kLoadUserData, {{"uid", _userId}}, std::move(handler));
}

void ServerFunction::authRedCode(const std::string& code, Handler<server::RedeemResult> handler) {
    ask(kRedeemCode, {{"uid", _userId}, {"code", code}}, std::move(handler));
}

// With no fields, the request carries only the app id in its URL.
void ServerFunction::getTime(Handler<server::ServerTime> handler) {
    ask(kServerTime, {}, std::move(handler));
}

void ServerFunction::getTimeRange(const std::string& name, Handler<server::TimeRange> handler) {
    ask(kTimeRange, {{"name", name}}, std::move(handler));
}

// The day is the caller's own number, not a key from periodKey, so the same numbering must be used
// in getChallengeRank. Nickname and country are sent with each score, as they stand at the call.
void ServerFunction::commitChallengeScore(int day, int64_t score, Handler<server::Done> handler) {
    ask(kChallengeScore,
        {{"uid", _userId},
         {"nick", _nickName},
         {"country", _countryCode},
         {"day", std::to_string(day)},
         {"score", std::to_string(score)}},
        std::move(handler));
}

// Goes to challengeRankUrl through the endpoint's host; apart from the base URL it is built like
// the other Get calls.
void ServerFunction::getChallengeRank(int day, int start, int end, Handler<server::RankList> handler) {
    ask(kChallengeRank,
        {{"uid", _userId},
         {"day", std::to_string(day)},
         {"start", std::to_string(start)},
         {"end", std::to_string(end)}},
        std::move(handler));
}

}  // namespace cc
