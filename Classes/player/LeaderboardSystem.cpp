/*
 * Registers the player with the rank server, pushes one packed score and pulls the global and
 * country lists. The usual chain is updateUserInfo(), then the push, then the global pull, each
 * started by the success of the one before; a failure is logged and ends the chain. The requests
 * go through send(), which allows one of each kind at a time. Replies arrive through callbacks
 * that first check a handle from alive_, since the system may have been destroyed meanwhile. The
 * country code comes from a separate request, whose success also registers the player.
 */
#include "player/LeaderboardSystem.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "app/SdkCalls.h"
#include "app/config/RemoteConfig.h"
#include "app/net/Http.h"
#include "app/sdk/BuildSettings.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/clock.h"
#include "engine/services/http.h"
#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/service/FormEncoding.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"

LeaderboardSystem* LeaderboardSystem::_instance = nullptr;
std::string LeaderboardSystem::geolocationUrl = BuildSettings::geolocationUrl;

namespace {

// The iterative parser keeps its own stack, so deeply nested reply text cannot exhaust the call
// stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;
constexpr int kListEnd = 199;  // ranks 0 to 199
constexpr double kConnectTimeoutSeconds = 5.0;

// Both pulls share one path; getMessage() tells them apart by adding the country parameter.
const char* path(RequestCommand command) {
    switch (command) {
        case REQUEST_REGISTER_USER:
            return "/api/rank/setUserInfo";
        case REQUEST_PULL_GLOBAL:
        case REQUEST_PULL_COUNTRY:
            return "/api/rank/getUserRakInfo";
        case REQUEST_PUSH_SCORE:
            return "/api/rank/setRaktype";
    }
    return "";
}

const char* helperTag(RequestCommand command) {
    switch (command) {
        case REQUEST_REGISTER_USER:
            return "registUser";
        case REQUEST_PULL_GLOBAL:
            return "pullGlobalRankData";
        case REQUEST_PULL_COUNTRY:
            return "pullLocalRankData";
        case REQUEST_PUSH_SCORE:
            return "pushRankData";
    }
    return "";
}

// The text handed to the callback when a request of the same kind is still running; it ends up in
// the log like a failed reply.
const char* refusal(RequestCommand command) {
    switch (command) {
        case REQUEST_REGISTER_USER:
            return "-------------------------_isRegist = true";
        case REQUEST_PULL_GLOBAL:
            return "-------------------------_isGlobalPull = true";
        case REQUEST_PULL_COUNTRY:
            return "-------------------------_isLocalPull = true";
        case REQUEST_PUSH_SCORE:
            return "-------------------------_isPush = true";
    }
    return "";
}

void logFailure(const std::string& text) {
    engine::log::info("----------LeaderboardSystem : %s", text.c_str());
}

// Looking up a member on a value that is not an object is an error in RapidJSON, so the type is
// checked first. Null means either no object or no such member.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The result points to the caller's storage, so it holds only until that string is changed or
// reused. Copying by length keeps text that contains a zero character whole.
const std::string* stringMember(const rapidjson::Value& object, const char* name, std::string& storage) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) return nullptr;
    storage.assign(value->GetString(), value->GetStringLength());
    return &storage;
}

int clampToInt(int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

LeaderboardSystem* LeaderboardSystem::getInstance() {
    if (!_instance) _instance = new LeaderboardSystem();
    return _instance;
}

// Deleting the instance also ends its alive_ handle, so replies still on their way return without
// touching it. The cleared pointer lets getInstance() build a new one.
void LeaderboardSystem::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

// Copies the nickname and player id, so both must be in place before this runs. An empty nickname
// becomes "player" in the user record and the settings as well, which keeps the three in step.
void LeaderboardSystem::load() {
    firstPopNickName_ = readSetting(SettingsKeys::FirstPopNickName);
    UserManager* user = UserManager::getInstance();
    ownNick_ = user->userRef->nickName;
    ownUid_ = SDKConfig::uuid;
    if (ownNick_.empty()) {
        ownNick_ = "player";
        user->userRef->nickName = ownNick_;
        writeSetting(SettingsKeys::UserDefault_UserNickName, ownNick_);
    }
    requestCountryCode();
}

// Needs both the remote switch and enough progress: with a remote level of 20, a player whose
// topLevelId is 20 gets in and one at 19 does not.
bool LeaderboardSystem::leaderboardOpen() const {
    const RemoteConfigData record = RemoteConfig::getRemoteConfig("show_leaderboard");
    const float top = static_cast<float>(UserManager::getInstance()->userRef->topLevelId);
    return record.show != 0 && record.level <= top;
}

bool LeaderboardSystem::leaderboardRemoteOpen() const {
    return RemoteConfig::getRemoteConfig("show_leaderboard").show != 0;
}

int LeaderboardSystem::getUnlockLevel() const {
    return remoteInt(RemoteConfig::getRemoteConfig("show_leaderboard").level);
}

// Being connected is not enough: the country reply must have been handled too. While it is
// missing, each call asks for it again, so a later call can succeed after an earlier false.
bool LeaderboardSystem::hasNetwork() {
    if (!countryKnown_) requestCountryCode();
    return sdk::calls().isNetworkConnected() && countryKnown_;
}

bool LeaderboardSystem::isSelf(const std::string& uid) const {
    return uid == ownUid_;
}

// ---- the main entries ----

void LeaderboardSystem::updateUserInfo() {
    if (!leaderboardOpen()) return;
    if (!countryKnown_) requestCountryCode();
    // A registered player skips straight to the push; the registration is remembered in
    // registered_ and not repeated.
    if (registered_) {
        pushLeaderBoardData();
        return;
    }
    std::weak_ptr<void> alive = alive_.weak();
    registerUserInfo([this, alive](bool ok, const std::string& text) {
        if (alive.expired()) return;
        if (!ok) {
            logFailure(text);
            return;
        }
        registered_ = true;
        pushLeaderBoardData();
    });
}

void LeaderboardSystem::pushLeaderBoardData() {
    const int score = dataToPost();
    // An unchanged score needs no push, but the chain still goes on to the pull so that the list
    // is refreshed.
    if (score == lastPushedScore_) {
        pullGlobalInfo();
        return;
    }
    std::weak_ptr<void> alive = alive_.weak();
    // The score is captured when the request starts. If the player earns more before the reply,
    // lastPushedScore_ keeps the older value and the next call pushes again.
    pushLeaderBoardData([this, alive, score](bool ok, const std::string& text) {
        if (alive.expired()) return;
        if (!ok) {
            logFailure(text);
            return;
        }
        lastPushedScore_ = score;  // the score the server now has
        pullGlobalInfo();
    });
}

void LeaderboardSystem::pullGlobalInfo() {
    if (!leaderboardOpen()) return;
    if (!countryKnown_) requestCountryCode();
    pullLeaderBoardData(false);
}

void LeaderboardSystem::pullLocalInfo() {
    if (!leaderboardOpen()) return;
    if (!countryKnown_) requestCountryCode();
    pullLeaderBoardData(true);
}

void LeaderboardSystem::pullLeaderBoardData(bool local) {
    std::weak_ptr<void> alive = alive_.weak();
    Callback onReply = [this, alive, local](bool ok, const std::string& text) {
        if (alive.expired()) return;
        if (!ok) {
            logFailure(text);
            return;
        }
        // Forms are told to rebuild only after a readable reply that left entries in the list, so
        // an empty or broken reply causes no refresh.
        if (!parseUserInfo(text, local)) return;
        if ((local ? countryList_ : globalList_).empty()) return;
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(
            local ? "UIFormLeaderBoardLocalInitList" : "UIFormLeaderBoardGlobalInitList", true);
    };
    if (local) {
        pullLeaderBoardLocalData(std::move(onReply));
    } else {
        pullLeaderBoardGlobalData(std::move(onReply));
    }
}

// ---- the four requests ----

void LeaderboardSystem::registerUserInfo(Callback callback) {
    send(REQUEST_REGISTER_USER, std::move(callback));
}

// Registers without starting the push and pull chain; onCountryReply() uses it once the country is
// settled.
void LeaderboardSystem::registerUserInfo() {
    std::weak_ptr<void> alive = alive_.weak();
    registerUserInfo([this, alive](bool ok, const std::string& text) {
        if (alive.expired()) return;
        if (ok) {
            registered_ = true;
        } else {
            logFailure(text);
        }
    });
}

void LeaderboardSystem::pushLeaderBoardData(Callback callback) {
    send(REQUEST_PUSH_SCORE, std::move(callback));
}

void LeaderboardSystem::pullLeaderBoardLocalData(Callback callback) {
    send(REQUEST_PULL_COUNTRY, std::move(callback));
}

void LeaderboardSystem::pullLeaderBoardGlobalData(Callback callback) {
    send(REQUEST_PULL_GLOBAL, std::move(callback));
}

// Returns a reference so that send() can both test and set the flag of a command. The push flag
// also serves as the fallback after the switch, so a reference is returned on each path.
bool& LeaderboardSystem::inFlight(RequestCommand command) {
    switch (command) {
        case REQUEST_REGISTER_USER:
            return _isRegist;
        case REQUEST_PULL_GLOBAL:
            return _isGlobalPull;
        case REQUEST_PULL_COUNTRY:
            return _isLocalPull;
        case REQUEST_PUSH_SCORE:
            break;
    }
    return _isPush;
}

void LeaderboardSystem::send(RequestCommand command, Callback callback) {
    // Refusals call the callback at once, before send() returns, and leave the flag of the running
    // request alone.
    if (inFlight(command)) {
        if (callback) callback(false, refusal(command));
        return;
    }
    if (!SDKConfig::hasIdentity()) {
        if (callback) callback(false, "no app id or player id: nothing sent");
        return;
    }
    // Set before the request leaves, so that a second call of the same kind is refused from here
    // on.
    inFlight(command) = true;
    std::weak_ptr<void> alive = alive_.weak();
    Http::send(getUrl(command), getMessage(command), helperTag(command),
               [this, alive, command, callback = std::move(callback)](engine::net::Client&,
                                                                      const engine::net::Reply& reply) {
                   if (alive.expired()) return;
                   // The callback runs while the flag is still set, so it cannot repeat its own
                   // command, but it can start another kind; the register, push and pull chain
                   // depends on this.
                   if (callback) {
                       if (reply.succeeded) {
                           callback(true, reply.body);
                       } else {
                           callback(false, reply.errorText);
                       }
                   }
                   // The callback may have destroyed the system, so the handle is tested again
                   // before the flag is touched.
                   if (!alive.expired()) inFlight(command) = false;
               });
}

// ---- nickname ----

void LeaderboardSystem::updateNickName() {
    ownNick_ = UserManager::getInstance()->userRef->nickName;
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefershNickName", true);
}

void LeaderboardSystem::setFirstPopNickName() {
    firstPopNickName_ = true;
    writeSetting(SettingsKeys::FirstPopNickName, true);
}

// ---- wire format ----

int LeaderboardSystem::dataToPost() const {
    const UserRef& ref = *UserManager::getInstance()->userRef;
    uint32_t score = static_cast<uint32_t>(ref.topLevelId - 1) * 65536u;
    for (const auto& [level, stars] : ref.stars)
        score += static_cast<uint32_t>(stars);
    return static_cast<int>(score);
}

std::string LeaderboardSystem::getUrl(RequestCommand command) const {
    return SDKConfig::serverUrl + path(command) + "?appid=" + encodeFormValue(SDKConfig::appid);
}

// Uses the same two keys that parseUserInfo() reads back from each entry. The writer escapes
// quotes and control characters, so a nickname cannot break the JSON.
std::string LeaderboardSystem::userInfoJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("countryCode");
    writer.String(ownCountryCode_.c_str(), static_cast<rapidjson::SizeType>(ownCountryCode_.size()));
    writer.Key("nick");
    writer.String(ownNick_.c_str(), static_cast<rapidjson::SizeType>(ownNick_.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The clock's month already counts from 1, so July 2024 gives {"month":"202407"} with no offset
// added.
std::string LeaderboardSystem::getExData(LeaderBoradType type) const {
    if (type == LEADERBOARD_ALL_TIME) return R"({"allrak":"allrak"})";
    const engine::LocalTime now = engine::clock().localNow();
    char text[48];
    std::snprintf(text, sizeof text, R"({"month":"%04d%02d"})", now.year, now.month);
    return text;
}

// The values are form-encoded one by one, because the JSON parts and names may hold characters
// such as "&" or "=" that would otherwise split the body.
std::string LeaderboardSystem::getMessage(RequestCommand command) const {
    const std::string uid = encodeFormValue(ownUid_);
    const std::string tag = encodeFormValue(tag_);
    const std::string type = encodeFormValue(getExData(LEADERBOARD_MONTHLY));
    const std::string range = "&start=0&end=" + std::to_string(kListEnd);
    switch (command) {
        case REQUEST_REGISTER_USER:
            return "uinfo=" + encodeFormValue(userInfoJson()) + "&uid=" + uid + "&tag=" + tag +
                   "&type=" + type;
        case REQUEST_PULL_GLOBAL:
            return "uid=" + uid + "&tag=" + tag + "&type=" + type + range;
        case REQUEST_PULL_COUNTRY:
            return "uid=" + uid + "&tag=" + tag + "&type=" + type + range +
                   "&country=" + encodeFormValue(ownCountryCode_);
        case REQUEST_PUSH_SCORE:
            return "uid=" + uid + "&tag=" + tag + "&score=" + encodeFormValue(std::to_string(dataToPost())) +
                   "&uinfo=" + encodeFormValue(userInfoJson()) + "&type=" + type;
    }
    return {};
}

// ---- replies ----

bool LeaderboardSystem::parseUserInfo(const std::string& text, bool country) {
    std::vector<LeaderBoardUserInfo>& list = country ? countryList_ : globalList_;
    // Cleared before parsing, so a broken reply leaves the list empty instead of showing old
    // entries.
    list.clear();
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::log::info("userInfo error: %d:%u", static_cast<int>(document.GetParseError()),
                          static_cast<unsigned>(document.GetErrorOffset()));
        return false;
    }
    const rapidjson::Value* data = member(document, "data");
    // Only the presence of "status" and "msg" is required; their values are not looked at.
    if (!member(document, "status") || !member(document, "msg") || !data || !data->IsArray()) return false;

    std::string storage;
    for (rapidjson::SizeType n = 0; n < data->Size(); ++n) {
        const rapidjson::Value& element = (*data)[n];
        if (!element.IsObject()) continue;
        LeaderBoardUserInfo entry;
        if (const rapidjson::Value* r = member(element, "r"); r && r->IsInt())
            entry.rank = r->GetInt();
        else
            entry.rank = 0;
        const rapidjson::Value* u = member(element, "u");
        // The id may come as text or as a number. Numbers are tried as signed and then unsigned
        // 64-bit, so that large ids keep all their digits; anything else becomes "0".
        if (u && u->IsString()) {
            entry.uid.assign(u->GetString(), u->GetStringLength());
        } else if (u && u->IsInt64()) {
            entry.uid = std::to_string(u->GetInt64());
        } else if (u && u->IsUint64()) {
            entry.uid = std::to_string(u->GetUint64());
        } else {
            entry.uid = "0";
        }
        int64_t score = 0;
        if (const rapidjson::Value* s = member(element, "s"); s && s->IsInt64()) score = s->GetInt64();
        // Undoes the packing of dataToPost(): 1310770 gives 50 stars and level 20, one less than
        // that player's topLevelId. The shifted value can exceed an int, hence the clamp.
        entry.stars = static_cast<int>(score & 0xFFFF);
        entry.level = clampToInt(score >> 16);

        const std::string* info = stringMember(element, "i", storage);
        if (!info) continue;
        // The player details are a JSON text inside the string "i", so they need a second parse.
        // An entry whose details cannot be read, or lack either key, is dropped.
        rapidjson::Document inner;
        inner.Parse<kParseFlags>(info->data(), info->size());
        if (inner.HasParseError() || !inner.IsObject()) continue;
        std::string code;
        std::string nick;
        if (!stringMember(inner, "countryCode", code) || !stringMember(inner, "nick", nick)) continue;
        entry.countryCode = country ? ownCountryCode_ : code;
        entry.nick = nick;
        // The first element is the player's own entry and goes to ownInfo_, not the list. The test
        // uses the position in the reply, so when that element is dropped the next one does not
        // take its place and ownInfo_ keeps its earlier value. Both kinds of pull write the same
        // ownInfo_.
        if (n == 0) {
            ownInfo_ = entry;
        } else {
            list.push_back(std::move(entry));
        }
    }
    return true;
}

void LeaderboardSystem::requestCountryCode() {
    auto request = engine::net::Request::make(engine::net::Method::Get, geolocationUrl + "/json/");
    request->setTag("getCountryCode");
    std::weak_ptr<void> alive = alive_.weak();
    request->setCallback([this, alive](engine::net::Client&, const engine::net::Reply& reply) {
        if (alive.expired()) return;
        onCountryReply(reply.succeeded, reply.errorText, reply.body);
    });
    engine::net::Client& client = engine::net::Client::shared();
    // The timeout is set on the shared client, not on this one request.
    client.setConnectTimeout(kConnectTimeoutSeconds);
    client.send(std::move(request));
}

void LeaderboardSystem::onCountryReply(bool succeeded, const std::string& errorText,
                                       const std::string& body) {
    if (!succeeded) {
        engine::log::info("getCountryCode failed : %s", errorText.c_str());
        return;
    }
    // An empty body or one without "countryCode" still counts as an answer: the code stays as it
    // was and the country is marked known. A failed request or unreadable JSON returns earlier, so
    // hasNetwork() and the main entries ask again.
    if (!body.empty()) {
        rapidjson::Document document;
        document.Parse<kParseFlags>(body.data(), body.size());
        if (document.HasParseError()) {
            engine::log::info("getCountryCode GetParseError %u\n",
                              static_cast<unsigned>(document.GetParseError()));
            return;
        }
        std::string code;
        if (stringMember(document, "countryCode", code)) {
            engine::log::info("getCountryCode CountryCode Success :  %s", code.c_str());
            ownCountryCode_ = code;
        }
    }
    countryKnown_ = true;
    if (!registered_) registerUserInfo();
}
