/*
 * Turns each server reply into the race state that the getters read. A request goes out through
 * post(), parseUserInfo() replaces the table, countdown, level and type, and initAddInfo() then
 * derives the names, the own rank, the own points and the time of receipt. initNames() has to run
 * before initAddInfo(), which takes its names from displayNames. A member's rank is its index in
 * the table, counted from 0 in the order the server sent.
 */
#include "player/RankSystem.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/config/RemoteConfig.h"
#include "app/net/Http.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/service/FormEncoding.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/Goods.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// The iterative parser keeps its state on the heap, so a deeply nested reply cannot exhaust the
// call stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;
constexpr const char* kPullPath = "/api/Roundrobin/pullRoundRobinData";
constexpr const char* kNextPath = "/api/Roundrobin/nextRoundRobin";
constexpr const char* kPushPath = "/api/Roundrobin/pushRoundRobinData";

int64_t now() {
    return engine::clock().unixSeconds();
}

// FindMember() may only be asked of an object; the check lets callers pass array elements of any
// kind and get null.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A missing member, a string such as "5" or a number beyond 32 bits reads 0.
int intMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsInt() ? value->GetInt() : 0;
}

// A goods field: a string holding a whole decimal number in the grant range.
std::optional<int> goodsField(const rapidjson::Value& object, const char* name) {
    // The opposite of intMember(): the string "3" is accepted and the bare number 3 is refused.
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) return std::nullopt;
    return orv::parseGrantCount(std::string_view(value->GetString(), value->GetStringLength()));
}

// Whole seconds of a stored float time; a value that is no time reads 0.
int64_t floatSeconds(float value) {
    // Converting a NaN, an infinity or a value beyond 64 bits to an integer is undefined; the
    // limit lies just under 2^63, about 9.22e18.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f) return 0;
    return static_cast<int64_t>(value);
}

}  // namespace

bool RankSystem::isLeagueOpen() {
    const int openLevel = remoteInt(RemoteConfig::getRemoteConfig("race_open_level").level);
    return UserManager::getInstance()->userRef->topLevelId >= openLevel;
}

void RankSystem::load() {
    firstOpen = readSetting(SettingsKeys::Rank_FirstOpen);
    if (!isLeagueOpen() || !table.empty()) return;
    // The names are drawn before the pull because the reply's initAddInfo() hands them out.
    initNames(false, kNameCount);
    std::weak_ptr<void> alive = alive_.weak();
    pullRoundRobinData([this, alive](bool, const std::string& body) {
        // The token is tested first, since reading table through this is only allowed while the
        // instance lives.
        if (alive.expired() || !table.empty()) return;  // filled meanwhile
        if (!parseUserInfo(body) || table.empty()) return;
        initAddInfo();
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefreshUIRank", true);
    });
}

std::vector<std::string> RankSystem::splitNames(const std::string& text) {
    return Tools::split(text, ";");
}

std::vector<std::string> RankSystem::shuffleNames(const std::vector<std::string>& names, int count,
                                                  unsigned seed) {
    // Keeps the modulo below from dividing by 0 and each drawn index inside names.
    if (count <= 0 || names.size() < static_cast<size_t>(count)) return {};
    // The same seed gives the same order on this device.
    std::srand(seed);
    std::vector<std::string> shuffled(static_cast<size_t>(count));
    std::vector<bool> drawn(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        // Indexes already taken are drawn again, so no name appears twice: with count 3, draws of
        // 2, 2, 0, 1 give names 2, 0, 1. The loop can end because fewer than count indexes are
        // taken at this point.
        int r = std::rand() % count;
        while (drawn[static_cast<size_t>(r)])
            r = std::rand() % count;
        drawn[static_cast<size_t>(r)] = true;
        shuffled[static_cast<size_t>(i)] = names[static_cast<size_t>(r)];
    }
    return shuffled;
}

void RankSystem::initNames(bool fresh, int count) {
    if (count <= 0) return;
    const float stored = readSetting(SettingsKeys::NumberLastTime);
    const std::vector<std::string> names = splitNames(engine::Files::instance().readText(kNameFile));
    // More than count names are needed: with 100 asked, a list of exactly 100 leaves displayNames
    // as it was.
    if (names.size() <= static_cast<size_t>(count)) return;

    const int64_t current = now();
    // The stored time doubles as the seed, so runs that read the same stored time show the names
    // in the same order. An unusable stored time reads 0, which counts as long past and causes a
    // new shuffle.
    int64_t seed = floatSeconds(stored);
    if (fresh || current - seed > kReshuffleSeconds) {
        seed = current;
        writeSetting(SettingsKeys::NumberLastTime, static_cast<float>(current));
    }
    displayNames = shuffleNames(names, count, static_cast<unsigned>(seed));
    // The shuffle left the shared generator on a repeatable seed; without this, later std::rand()
    // calls elsewhere would repeat from run to run.
    std::srand(static_cast<unsigned>(current));
}

void RankSystem::post(const char* path, const std::string& body,
                      std::function<void(bool, const std::string&)> done) {
    // Here done runs before post() returns, so a caller must have its state ready before the call.
    if (!SDKConfig::hasIdentity()) {
        engine::log::info("RankSystem: no app id or player id; %s not sent", path);
        done(false, {});
        return;
    }
    std::weak_ptr<void> alive = alive_.weak();
    Http::send(SDKConfig::serverUrl + path, body, "",
               [alive, done = std::move(done)](engine::net::Client&, const engine::net::Reply& reply) {
                   // Once the instance is gone, done is dropped. That is why the callbacks below
                   // may capture this without a check of their own.
                   if (alive.expired()) return;
                   done(reply.succeeded, reply.body);
               });
}

namespace {

// Encoding keeps a "&" or "=" inside an id from being read as a separator. Further fields are
// appended with their own leading "&".
std::string identityBody() {
    return "&appid=" + encodeFormValue(SDKConfig::appid) + "&uid=" + encodeFormValue(SDKConfig::uuid);
}

}  // namespace

// A failed request ends silently, so nothing may wait for this callback to learn of a failure.
void RankSystem::pullRoundRobinData(PullCallback callback) {
    post(kPullPath, identityBody(), [callback = std::move(callback)](bool ok, const std::string& body) {
        if (ok && callback) callback(true, body);
    });
}

void RankSystem::nextRoundRobin(std::function<void(bool)> callback) {
    post(kNextPath, identityBody(), [this, callback = std::move(callback)](bool ok, const std::string& body) {
        // Parsing is only tried on success. A malformed reply leaves the old table in place, while
        // a valid one without members empties it; both report false.
        const bool started = ok && parseUserInfo(body) && !table.empty();
        if (started) {
            initNames(true, kNameCount);
            initAddInfo();
        }
        if (callback) callback(started);
    });
}

void RankSystem::pushRoundRobinData() {
    if (ownCount <= 0) return;
    // Until a usable reply arrives the table stays empty and getAward() returns nothing; a failed
    // upload does not bring the old table back.
    table.clear();
    const std::string body = identityBody() + "&count=" + std::to_string(ownCount) + "&uinfo={}";
    post(kPushPath, body, [this](bool ok, const std::string& reply) {
        if (ok && parseUserInfo(reply) && !table.empty()) initAddInfo();
    });
}

// True means that the text was a JSON object, not that it held members, so callers test
// table.empty() as well.
bool RankSystem::parseUserInfo(const std::string& text) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::log::info("userInfo error: %d:%u", static_cast<int>(document.GetParseError()),
                          static_cast<unsigned>(document.GetErrorOffset()));
        return false;
    }
    if (!document.IsObject()) {
        engine::log::info("userInfo error: the reply is not an object");
        return false;
    }
    // Cleared only now, so that the two failures above keep the previous race.
    table.clear();
    countdown = intMember(document, "countdown");
    level = intMember(document, "level");
    type = intMember(document, "type");
    const rapidjson::Value* data = member(document, "data");
    if (!data || !data->IsArray()) return true;
    for (const rapidjson::Value& element : data->GetArray()) {
        const rapidjson::Value* uid = member(element, "uid");
        // A member without a text uid is left out, which moves those after it up one rank.
        if (!uid || !uid->IsString()) continue;
        RankInfo info;
        info.uid.assign(uid->GetString(), uid->GetStringLength());
        info.count = intMember(element, "count");
        const rapidjson::Value* awards = member(element, "award");
        if (awards && awards->IsArray()) {
            for (const rapidjson::Value& award : awards->GetArray()) {
                const std::optional<int> id = goodsField(award, "goods_id");
                const std::optional<int> count = goodsField(award, "goods_num");
                // An award needs both fields and a grantable pair; otherwise only that award is
                // dropped and the member stays.
                if (id && count && orv::isGrantable(*id, *count)) info.awards.emplace_back(*id, *count);
            }
        }
        table.push_back(std::move(info));
    }
    return true;
}

void RankSystem::initAddInfo() {
    // The countdown is relative to the moment of the reply, so secondsLeft() needs this time as
    // its start.
    receivedTime = now();
    const std::string& self = SDKConfig::uuid;
    const size_t named = std::min(table.size(), displayNames.size());
    for (size_t i = 0; i < named; ++i)
        nameTable[table[i].uid] = displayNames[i];
    // The own entry is looked for in the whole table, named or not; without one there is no rank.
    selfRank = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].uid == self) {
            selfRank = static_cast<int>(i);
            break;
        }
    }
    // Set after the drawn names, because the loop above may have given the own uid one of them.
    nameTable[self] = "You";
    ownCount = selfRank >= 0 ? table[static_cast<size_t>(selfRank)].count : 0;
}

std::string RankSystem::getUserNameByID(const std::string& uid) const {
    const auto it = nameTable.find(uid);
    return it == nameTable.end() ? std::string() : it->second;
}

std::vector<std::pair<int, int>> RankSystem::getAward() const {
    // selfRank can be out of step with the table: it starts at 0 while the table is empty, and
    // pushRoundRobinData() clears the table without resetting it.
    if (selfRank < 0 || static_cast<size_t>(selfRank) >= table.size()) return {};
    return table[static_cast<size_t>(selfRank)].awards;
}

int32_t RankSystem::secondsLeft() const {
    // Unsigned arithmetic wraps without undefined behavior, and the cast restores the sign. A
    // countdown of 3600 received at 1000 gives 3000 at time 1600 and -100 at time 4700.
    const uint32_t left =
        static_cast<uint32_t>(countdown) + static_cast<uint32_t>(receivedTime) - static_cast<uint32_t>(now());
    return static_cast<int32_t>(left);
}

std::string RankSystem::getCntDown() const {
    return Tools::formatTime(secondsLeft(), true, false, false);
}

// Exactly 0 seconds left still counts as running; the race is over from -1 on.
bool RankSystem::isLeagueFinish() const {
    return secondsLeft() < 0;
}

void RankSystem::setFirstOpen(bool open) {
    firstOpen = open;
    writeSetting(SettingsKeys::Rank_FirstOpen, open);
}

bool RankSystem::isSelf(const std::string& uid) const {
    return uid == SDKConfig::uuid;
}

const orv::RankData* RankSystem::getRankData() const {
    const auto* reader = orv::RunDataManager::find<orv::RDRankData>();
    // Level 1 is row 0. A reply without a level leaves 0, which gives null here.
    if (!reader || level < 1 || static_cast<size_t>(level) > reader->ranks.size()) return nullptr;
    return &reader->ranks[static_cast<size_t>(level - 1)];
}
