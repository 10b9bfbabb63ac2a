/*
 * Answers tunable values and feature switches by key. A lookup checks the key against the
 * registered table, asks the platform for a JSON text, and parses it into a new record; an empty
 * answer yields a copy of the stored default instead. load() fills those defaults and the
 * remembered settings, so until it has run a key without remote text reads as off. The getters at
 * the end each fetch one record and reduce it to a bool or an int, and getWSReduceMoves,
 * getAchiRemoveConfig and closeUseSubfield may also write settings while doing so.
 */
#include "app/config/RemoteConfig.h"

#include <algorithm>
#include <cfloat>

#include "app/SdkCalls.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/ui/CommonTools.h"
#include "player/keys/SettingsKeys.h"

namespace {

// A key's position here is the index of its default record. Names that are not listed are never
// asked of the platform. "achievement_open" has to stay in the table, because load() uses its
// index without testing for -1.
constexpr const char* kKeys[] = {
    "new_version",
    "task_open_level",
    "race_open_level",
    "show_revival_video_times",
    "show_homecustom_ads",
    "open_ballcolor_level",
    "show_victory_ads",
    "show_fail_ads",
    "show_play_ads",
    "show_quit_ads",
    "show_retry_setting_ads",
    "show_exit_setting_ads",
    "open_highlight",
    "show_streak",
    "pass_map_level",
    "difficulty_add_moves",
    "show_doublecoin_video",
    "open_shotball",
    "streak_reduce_moves",
    "achievement_open",
    "buypop_levelin",
    "rate_open",
    "daily_challenge",
    "show_prelevel_video",
    "ui_slide",
    "daily_challenge_inter",
    "show_leaderboard",
    "hardlevel",
    "challenge_addmove",
    "challenge_prelevel_video",
    "challenge_revival_video",
    "newlevel_move",
    "stage_revival",
    "show_timelimited_mission",
    "background_ui",
    "page_ui",
    "newgame",
};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

// emplace keeps the first index of a repeated name, so a duplicate in the table would leave its
// later default slot unused.
std::unordered_map<std::string, int> buildKeyMap() {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kKeyCount; ++i)
        map.emplace(kKeys[i], i);
    return map;
}

// The strict grammar, parsed without recursion so deeply nested text cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// The pointer refers into `object` and is good only while the owning document lives. `object` must
// be a JSON object, since FindMember requires one; the callers test that first.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // FindMember compares length and bytes and answers the first member of a repeated name.
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A 32-bit integer member; a missing or wrongly typed member reads `absent`.
int intMember(const rapidjson::Value& object, const char* name, int absent = 0) {
    const rapidjson::Value* value = member(object, name);
    // IsInt is false for numbers written with a fraction and for those beyond 32 bits, so both 5.0
    // and 3000000000 read `absent`.
    return value && value->IsInt() ? value->GetInt() : absent;
}

float numberMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsNumber()) return 0.0f;
    const double number = value->GetDouble();
    // Converting a double outside the float range is undefined, so it is clamped first: 1e300
    // becomes FLT_MAX.
    return static_cast<float>(std::clamp(number, -double(FLT_MAX), double(FLT_MAX)));
}

}  // namespace

const char* const RemoteConfig::kDefaultsFile = "RemoteConfigDefault.json";

const std::unordered_map<std::string, int> RemoteConfig::_map = buildKeyMap();
// Sized at start-up so that each index from key2Idx() is already valid before load() has run.
std::vector<RemoteConfigData> RemoteConfig::_remoteConfigDefault(kKeyCount);
// The move change in force for the win streak. getWSReduceMoves() only lowers it or resets it to
// 0, and stores each change so that load() can restore it.
int RemoteConfig::_reduceMoves = 0;
bool RemoteConfig::_achiOpenLocalSave = true;
bool RemoteConfig::_useSlide = false;
// A reference, not a copy: load() and closeUseSubfield() write straight into the framework's own
// variable.
bool& RemoteConfig::_useSubfield = CommonTools::_useSubfield;

int RemoteConfig::key2Idx(const char* key) {
    // The lookup builds a std::string from the key, which must not be done with a null pointer.
    if (!key) return -1;
    const auto it = _map.find(key);
    return it == _map.end() ? -1 : it->second;
}

RemoteConfigData RemoteConfig::getRemoteConfig(const char* key) {
    const int index = key2Idx(key);
    if (index < 0) return {};
    const std::string text = sdk::calls().getRemoteConfigString(key, "");
    // A text that is present but unreadable still wins over the default: the caller then gets a
    // fresh record with everything off.
    if (!text.empty()) return parserRemoteData(text);
    return _remoteConfigDefault[static_cast<size_t>(index)];
}

RemoteConfigData RemoteConfig::parserRemoteData(std::string text) {
    RemoteConfigData record;
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) {
        engine::log::warn("RemoteConfig: unreadable remote text (error %d at %u)",
                          static_cast<int>(document.GetParseError()),
                          static_cast<unsigned>(document.GetErrorOffset()));
        return record;
    }
    if (!document.IsObject()) {
        engine::log::warn("RemoteConfig: remote text is not an object");
        return record;
    }
    // The document ends with this function, so the record must own all it keeps; numbers and
    // strings are copied out of the JSON.
    parserRemoteData(document, record);
    return record;
}

void RemoteConfig::parserRemoteData(const rapidjson::Value& json, RemoteConfigData& record) {
    if (!json.IsObject()) return;
    const rapidjson::Value* show = member(json, "show");
    // Only the literal true switches on; {"show":1} and {"show":"true"} both give 0.
    record.show = show && show->IsTrue() ? 1.0f : 0.0f;

    const rapidjson::Value* level = member(json, "level");
    // "level" comes in two shapes, a single number or a list of ranges. For example
    // [{"start_level":10,"end_level":20,"moves":3}] appends {10, 20, 0, 3}, the missing "times"
    // reading 0.
    if (level && level->IsArray()) {
        for (const rapidjson::Value& element : level->GetArray()) {
            if (!element.IsObject()) continue;
            // The order of these four numbers is fixed: getRemainingbubbleOffset() reads positions
            // 0, 1 and 3, and checkNewSection() reads position 0.
            record.levelRanges.push_back({intMember(element, "start_level"), intMember(element, "end_level"),
                                          intMember(element, "times"), intMember(element, "moves")});
        }
    } else {
        record.level = static_cast<float>(level && level->IsInt() ? level->GetInt() : 0);
    }

    // The integers below are stored as floats, which hold whole numbers exactly up to 16777216;
    // larger ones may be rounded.
    record.times = static_cast<float>(intMember(json, "times"));
    record.time = numberMember(json, "time");
    record.start_time = static_cast<float>(intMember(json, "start_time"));
    record.end_time = static_cast<float>(intMember(json, "end_time"));
    record.streak2_moves = static_cast<float>(intMember(json, "streak2_moves"));
    record.streak4_moves = static_cast<float>(intMember(json, "streak4_moves"));
    record.price = static_cast<float>(intMember(json, "price"));
    record.start_level = static_cast<float>(intMember(json, "start_level"));
    record.interval_level = static_cast<float>(intMember(json, "interval_level", 1));
    record.moves = static_cast<float>(intMember(json, "moves"));
    record.online = static_cast<float>(intMember(json, "online"));
    record.number = static_cast<float>(intMember(json, "number"));

    const rapidjson::Value* version = member(json, "version");
    if (version && version->IsString()) {
        // Passing the length keeps a version with an embedded zero character whole.
        record.version.assign(version->GetString(), version->GetStringLength());
    } else {
        record.version.clear();
    }
}

void RemoteConfig::load() {
    // The settings come before the defaults because the stored achievement answer is written into
    // its default record at the end.
    _reduceMoves = readSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves);
    _achiOpenLocalSave = readSetting(SettingsKeys::RemoteConfig_AchievementOpen);
    _useSlide = readSetting(SettingsKeys::UserDefault_UseSlide);
    _useSubfield = readSetting(SettingsKeys::UserDefault_UseSubfield);

    if (!loadDefaults(engine::Files::instance().readText(kDefaultsFile))) return;
    // Without a remote text the achievement switch follows the last answer the game stored.
    _remoteConfigDefault[static_cast<size_t>(key2Idx("achievement_open"))].show =
        _achiOpenLocalSave ? 1.0f : 0.0f;
}

bool RemoteConfig::loadDefaults(const std::string& text) {
    // Starting from fresh records matters for "level" lists: parserRemoteData() appends ranges, so
    // a second load would otherwise pile them onto the first.
    _remoteConfigDefault.assign(static_cast<size_t>(kKeyCount), RemoteConfigData{});
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (text.empty() || document.HasParseError() || !document.IsObject()) {
        engine::log::warn("RemoteConfig: %s is missing or unreadable; every default is off", kDefaultsFile);
        return false;
    }
    // Walks the registered keys and not the file's members, so unknown names in the file are
    // passed over and keys the file lacks stay off.
    for (const auto& [key, index] : _map) {
        const rapidjson::Value* value = member(document, key.c_str());
        if (!value) continue;
        if (!value->IsObject()) {
            engine::log::warn("RemoteConfig: default of \"%s\" is not an object; ignored", key.c_str());
            continue;
        }
        parserRemoteData(*value, _remoteConfigDefault[static_cast<size_t>(index)]);
    }
    return true;
}

bool RemoteConfig::readHardNormalStage() {
    return getRemoteConfig("hardlevel").show != 0;
}

bool RemoteConfig::useAI(int level) {
    const RemoteConfigData record = getRemoteConfig("open_ballcolor_level");
    // The limit itself is excluded: with a level of 20, level 19 gives true and level 20 gives
    // false. A "level" list leaves the limit at 0, so no level from 0 up qualifies.
    return record.show != 0 && record.level > static_cast<float>(level);
}

bool RemoteConfig::useNewGame() {
    return getRemoteConfig("newgame").show != 0;
}

// Gives the move change for a win streak and remembers the strongest one reached. With
// streak2_moves -2 and streak4_moves -4, stage 2 gives -2 and stage 4 gives -4; a later stage 3
// still gives -4, because only a smaller value replaces the held one.
int RemoteConfig::getWSReduceMoves(int stage, bool streakOpen, bool firstTry) {
    const RemoteConfigData record = getRemoteConfig("streak_reduce_moves");
    if (streakOpen) {
        float moves = 0;
        if (stage >= 4) {
            moves = record.streak4_moves;
        } else if (stage >= 2) {
            moves = record.streak2_moves;
        }
        const int m = remoteInt(moves);
        // Starting from 0, a positive value never takes effect, and stages below 2 offer 0, which
        // leaves a negative value standing.
        if (m < _reduceMoves) {
            _reduceMoves = m;
            writeSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves, _reduceMoves);
        }
    } else if (_reduceMoves != 0 && firstTry) {
        _reduceMoves = 0;
        writeSetting(SettingsKeys::RemoteConfig_WinStreakReduceMoves, 0);
    }
    return _reduceMoves;
}

int RemoteConfig::getRemainingbubbleOffset(int level) {
    const RemoteConfigData record = getRemoteConfig("difficulty_add_moves");
    if (record.show == 0) return 0;
    for (const std::vector<int>& range : record.levelRanges) {
        // Both ends count, and the first matching range wins. {10, 20, 0, 3} gives 3 for levels 10
        // and 20, and the search goes on for level 21. The size test guards the fixed positions
        // read here.
        if (range.size() >= 4 && range[0] <= level && range[1] >= level) return range[3];
    }
    return 0;
}

int RemoteConfig::getChallengeAddMoves() {
    return remoteInt(getRemoteConfig("challenge_addmove").moves);
}

bool RemoteConfig::useGuideMask(int level) {
    const RemoteConfigData record = getRemoteConfig("open_highlight");
    // The same exclusive limit as in useAI().
    return record.show != 0 && record.level > static_cast<float>(level);
}

bool RemoteConfig::useTargetBubbleTip(int level) {
    const RemoteConfigData record = getRemoteConfig("open_shotball");
    return record.show != 0 && record.level > static_cast<float>(level);
}

bool RemoteConfig::showBG2() {
    return getRemoteConfig("background_ui").show != 0;
}

bool RemoteConfig::getAchiRemoveConfig() {
    const bool on = getRemoteConfig("achievement_open").show != 0;
    // Stores the answer only when it changes; load() uses the stored one as the default at the
    // next start, so the switch holds while the platform has no text.
    if (on != _achiOpenLocalSave) {
        _achiOpenLocalSave = on;
        writeSetting(SettingsKeys::RemoteConfig_AchievementOpen, on);
    }
    return on;
}

void RemoteConfig::closeUseSubfield() {
    // With "page_ui" on, the switch is left as it is and not turned on; this method can only turn
    // it off.
    if (getRemoteConfig("page_ui").show != 0) return;
    _useSubfield = false;
    writeSetting(SettingsKeys::UserDefault_UseSubfield, false);
}

int RemoteConfig::getLevelInAdd10BallPrice() {
    const RemoteConfigData record = getRemoteConfig("buypop_levelin");
    // -1 marks the offer as off, which keeps it apart from a configured price of 0.
    return record.show != 0 ? remoteInt(record.price) : -1;
}

bool RemoteConfig::checkNewSection(const char* key, int level) {
    const RemoteConfigData record = getRemoteConfig(key);
    // A switched-off record lets every level pass, and so does an unregistered key, whose fresh
    // record is off.
    if (record.show == 0) return true;
    for (const std::vector<int>& range : record.levelRanges) {
        // Only the first level of a range matches: with ranges starting at 10 and 30, levels 10
        // and 30 give true and 11 gives false.
        if (!range.empty() && range[0] == level) return true;
    }
    return false;
}

bool RemoteConfig::getStageRevivalOpen() {
    return getRemoteConfig("stage_revival").show != 0;
}

int RemoteConfig::getDailyChallengeFailTimes() {
    const RemoteConfigData record = getRemoteConfig("daily_challenge_inter");
    // 0 stands both for a switched-off record and for a configured count of 0.
    return record.show != 0 ? remoteInt(record.times) : 0;
}

int RemoteConfig::getChallengeOpenLvl() {
    // Reads the start level without looking at `show`, so a switched-off record still gives its
    // number.
    return remoteInt(getRemoteConfig("daily_challenge").start_level);
}
