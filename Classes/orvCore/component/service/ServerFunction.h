// cc::ServerFunction: the framework's client of its own game server, and the country lookup it makes
// when it is first built (an IP-geolocation service answers the country of the device's address;
// "WW" until then, and whenever the lookup fails). This game uses only that lookup and the download
// of remote images for rich-text labels; its own leaderboard, league and redeem-code traffic goes to
// the game server through other clients.
//
// The server requests share one scheme:
//   URL     the base URL (serverUrl; challengeRankUrl for the challenge rank list), the path without
//           its leading "/", "?appid=" and the app id; a GET adds its fields to the query as
//           "&name=value" each
//   body    a POST sends its fields as a form body: "name=value" pairs joined by "&", no header
//           added (the engine's client says application/x-www-form-urlencoded)
//   values  every value is percent-encoded: letters, digits and "-", ".", "_", "~" stay, every other
//           byte becomes "%XX"
//   tag     the engine request carries the request's tag (TAG_...)
//   reply   a JSON object, read as ServerRecords.h describes; the handler receives a
//           cc::server::Result on the main thread, later, never inside the call; a reply that comes
//           after the client is gone is dropped, and an empty handler receives nothing
//   time    a connect time-out of 5 s, as for the country lookup (kept by the shared client)
//   logs    a failed reply logs one line with the tag and the client's error text, the status of a
//           refusal or the reading failure; never a player id, a body or the server's message
// Fields: "uid" is the player id (setUserId), "nick" the player's name (setNickName), "country" the
// country code found; "type" and "period" name a leaderboard (cc::LeaderBoradType, periodKey).
//
//   method path                       fields                     tag                  gets
//   POST   /Response/addResponse      uid content contact        addResponse          Done
//   GET    /Response/getResByauid     uid                        getResByauid         [Feedback]
//   POST   /Response/delResInfo       uid id                     delResInfo           Done
//   GET    /Notice/getNotInfo         -                          announcement         [Notice]
//   GET    /Hrlamp/getHrLampInfo      -                          hrLamp               [LampMessage]
//   GET    /Email/getEmailInfo        uid                        getEmailInfo         [Mail]
//   POST   /Email/delEmailInfo        uid id                     delEmailInfo         Done
//   GET    /Active/getActiveInfo      -                          levelActivity        [Activity]
//   GET    /Acttg/getActtgInfo        uid aid                    getActtgInfo         [ActivityTarget]
//   POST   /rank/setUserInfo          uid nick country           registUser           Done
//   POST   /rank/setRaktype           uid type period score      commitScore          Done
//   GET    /rank/getUserRakInfo       uid type period start end  getUserRakInfo       RankList
//   GET    /rank/getAroundUserRakInfo uid type period count      getAroundUserRakInfo RankList
//   GET    /rank/getRecordCount       type period                getRecordCount       RecordCount
//   GET    /Section/getAwardByuid     uid                        getAwardByuid        [RankAward]
//   GET    /Section/getAllrs          -                          getAllrs             [RankSection]
//   POST   /Section/delAwardBykey     uid key                    delAwardBykey        Done
//   POST   /cloud/setUserData         uid data                   setUserData          Done
//   GET    /cloud/getUserData         uid                        getUserData          CloudSave
//   POST   /Redcode/authRedCode       uid code                   authRedCode          RedeemResult
//   GET    /index/gettime             -                          gettime              ServerTime
//   GET    api/gamefile/getTimeRange  name                       getTimeRange         TimeRange
//   POST   /challenge/commitScore     uid nick country day score commitChallengeScore Done
//   GET    /challenge/getRank (*)     uid day start end          challengeRank        RankList
// (*) on challengeRankUrl. [X] is a list of X records. Each request is the member named after the
// last part of its path (getTime for "/index/gettime"), but for the two challenge-rank requests,
// commitChallengeScore and getChallengeRank. Numbers are sent in decimal. With its registration
// flag true, the country lookup is followed by setUserInfo with the country it found ("WW" when it
// found none).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/texture.h"
#include "engine/services/http.h"
#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/service/ServerRecords.h"

namespace cc {

namespace server {
struct Endpoint;  // one request of the table: method, path, tag, host
}

class ServerFunction : public SingletonT<ServerFunction> {
    friend class SingletonT<ServerFunction>;

public:
    // Settings, read when a request is made; the build's values by default.
    static std::string serverUrl;         // the framework's game server, ending in a slash
    static std::string challengeRankUrl;  // the host of the challenge rank list, ending in a slash
    static std::string geolocationUrl;    // scheme and host, no trailing slash; "/json/" is asked

    // Request tags, one per request kind.
    static constexpr const char* TAG_ANNOUNCEMENT = "announcement";
    static constexpr const char* TAG_LEVEL_ACTIVITY = "levelActivity";
    static constexpr const char* TAG_REGIST_USER = "registUser";
    static constexpr const char* TAG_COMMIT_SCORE = "commitScore";
    static constexpr const char* TAG_GET_COUNTRY_CODE = "getCountryCode";
    static constexpr const char* TAG_ADD_RESPONSE = "addResponse";
    static constexpr const char* TAG_GET_RESPONSES = "getResByauid";
    static constexpr const char* TAG_DELETE_RESPONSE = "delResInfo";
    static constexpr const char* TAG_HR_LAMP = "hrLamp";
    static constexpr const char* TAG_GET_MAIL = "getEmailInfo";
    static constexpr const char* TAG_DELETE_MAIL = "delEmailInfo";
    static constexpr const char* TAG_ACTIVITY_TARGETS = "getActtgInfo";
    static constexpr const char* TAG_RANK_LIST = "getUserRakInfo";
    static constexpr const char* TAG_RANK_AROUND = "getAroundUserRakInfo";
    static constexpr const char* TAG_RANK_COUNT = "getRecordCount";
    static constexpr const char* TAG_RANK_AWARDS = "getAwardByuid";
    static constexpr const char* TAG_RANK_SECTIONS = "getAllrs";
    static constexpr const char* TAG_DELETE_RANK_AWARD = "delAwardBykey";
    static constexpr const char* TAG_SAVE_USER_DATA = "setUserData";
    static constexpr const char* TAG_LOAD_USER_DATA = "getUserData";
    static constexpr const char* TAG_REDEEM_CODE = "authRedCode";
    static constexpr const char* TAG_SERVER_TIME = "gettime";
    static constexpr const char* TAG_TIME_RANGE = "getTimeRange";
    static constexpr const char* TAG_COMMIT_CHALLENGE_SCORE = "commitChallengeScore";
    static constexpr const char* TAG_CHALLENGE_RANK = "challengeRank";

    template <class T>
    using Handler = std::function<void(const server::Result<T>& result)>;

    // Who the requests speak for; empty until set.
    void setAppId(std::string appId) { _appId = std::move(appId); }
    void setUserId(std::string userId) { _userId = std::move(userId); }
    void setNickName(std::string nickName) { _nickName = std::move(nickName); }

    // The country code found so far.
    const std::string& countryCode() const { return _countryCode; }

    // One GET of the geolocation service's "/json/" (connect time-out 5 s, kept by the shared client).
    // On the reply the "countryCode" text, when the service gives one, replaces `countryCode`, which
    // must live as long as this object. With `registUser` true the player is then registered
    // (setUserInfo) with that country; this game always passes false.
    void getCountryCode(std::string& countryCode, bool registUser);

    // The server requests of the table above.
    void addResponse(const std::string& content, const std::string& contact, Handler<server::Done> handler);
    void getResByauid(Handler<std::vector<server::Feedback>> handler);
    void delResInfo(int id, Handler<server::Done> handler);
    void getNotInfo(Handler<std::vector<server::Notice>> handler);
    void getHrLampInfo(Handler<std::vector<server::LampMessage>> handler);
    void getEmailInfo(Handler<std::vector<server::Mail>> handler);
    void delEmailInfo(int id, Handler<server::Done> handler);
    void getActiveInfo(Handler<std::vector<server::Activity>> handler);
    void getActtgInfo(int activityId, Handler<std::vector<server::ActivityTarget>> handler);
    void setUserInfo(Handler<server::Done> handler);
    void setRaktype(LeaderBoradType type, int64_t score, Handler<server::Done> handler);
    // Ranks start..end of the board (1 is the first place).
    void getUserRakInfo(LeaderBoradType type, int start, int end, Handler<server::RankList> handler);
    // `count` entries above and below the player.
    void getAroundUserRakInfo(LeaderBoradType type, int count, Handler<server::RankList> handler);
    void getRecordCount(LeaderBoradType type, Handler<server::RecordCount> handler);
    void getAwardByuid(Handler<std::vector<server::RankAward>> handler);
    void getAllrs(Handler<std::vector<server::RankSection>> handler);
    void delAwardBykey(const std::string& key, Handler<server::Done> handler);
    void setUserData(const std::string& data, Handler<server::Done> handler);
    void getUserData(Handler<server::CloudSave> handler);
    void authRedCode(const std::string& code, Handler<server::RedeemResult> handler);
    void getTime(Handler<server::ServerTime> handler);
    void getTimeRange(const std::string& name, Handler<server::TimeRange> handler);
    // `day` is the challenge the score belongs to, as the caller numbers them.
    void commitChallengeScore(int day, int64_t score, Handler<server::Done> handler);
    void getChallengeRank(int day, int start, int end, Handler<server::RankList> handler);

    // The "period" of a board at a Unix time, on the local clock: "all", "20240131", "2025W01" or
    // "202401" for Total, Day, Week and Month.
    static std::string periodKey(LeaderBoradType type, int64_t unixSeconds);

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
    using Fields = std::vector<std::pair<const char*, std::string>>;

    ServerFunction();

    // Sends one request of the table; its reply is read as T and handed to the handler.
    template <class T>
    void ask(const server::Endpoint& endpoint, const Fields& fields, Handler<T> handler);
    void registerUser(const std::string& country, Handler<server::Done> handler);
    // "type" and "period" of a board, after the player id when the request speaks for the player.
    Fields boardFields(LeaderBoradType type, bool forPlayer) const;

    std::string _countryCode = "WW";
    std::string _appId;
    std::string _userId;
    std::string _nickName;
    engine::AliveToken alive_;  // replies check it before writing into this object
};

}  // namespace cc
