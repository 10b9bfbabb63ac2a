/*
 * Gives typed access to the stored settings, with the key's struct type choosing the overload and
 * so the matching engine::Settings call. Readers without an explicit fallback forward to the
 * two-argument form with the key's own default. Range checks happen only on the way out, through
 * storedWithin(), and do not rewrite the store.
 */
#include "player/keys/SettingsKeys.h"

#include <algorithm>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace SettingsKeys {

// The list and kCount expand the same key table, so a new row there updates both. X(Int,
// UserDefault_Golds, 100) becomes {"UserDefault_Golds", SettingsKeyType::Int}. The static array is
// built on the first call and shared afterwards.
const std::array<Entry, kCount>& all() {
#define ORV_LIST_SETTINGS_KEY(type, key, fallback) Entry{#key, SettingsKeyType::type},
    static const std::array<Entry, kCount> entries{{ORV_SETTINGS_KEYS(ORV_LIST_SETTINGS_KEY)}};
#undef ORV_LIST_SETTINGS_KEY
    return entries;
}

}  // namespace SettingsKeys

bool readSetting(const BoolKey& key) {
    return readSetting(key, key.fallback);
}
bool readSetting(const BoolKey& key, bool fallback) {
    return engine::Settings::instance().getBool(key.name, fallback);
}
int32_t readSetting(const IntKey& key) {
    return readSetting(key, key.fallback);
}
int32_t readSetting(const IntKey& key, int32_t fallback) {
    return engine::Settings::instance().getInt(key.name, fallback);
}
float readSetting(const FloatKey& key) {
    return readSetting(key, key.fallback);
}
float readSetting(const FloatKey& key, float fallback) {
    return engine::Settings::instance().getFloat(key.name, fallback);
}
std::string readSetting(const StringKey& key) {
    return readSetting(key, key.fallback);
}
std::string readSetting(const StringKey& key, const std::string& fallback) {
    return engine::Settings::instance().getString(key.name, fallback);
}

int32_t readSettingWithin(const IntKey& key, int32_t lo, int32_t hi) {
    // The key's default is checked too: a default of -1 with lo = 0 yields 0 and a warning.
    return storedWithin(key.name, readSetting(key), lo, hi);
}

int32_t storedWithin(const std::string& what, int32_t value, int32_t lo, int32_t hi) {
    if (value >= lo && value <= hi) return value;
    // std::clamp requires lo <= hi, so the upper bound is raised to lo for an empty range. With lo
    // = 0 and hi = -1 the result is 0, which a caller must still not use to index an empty list.
    const int32_t nearest = std::clamp(value, lo, std::max(lo, hi));
    engine::log::warn("Settings: %s holds %d, outside %d to %d; %d is used", what.c_str(), value, lo, hi,
                      nearest);
    return nearest;
}

void writeSetting(const BoolKey& key, bool value) {
    engine::Settings::instance().setBool(key.name, value);
}
void writeSetting(const IntKey& key, int32_t value) {
    engine::Settings::instance().setInt(key.name, value);
}
void writeSetting(const FloatKey& key, float value) {
    engine::Settings::instance().setFloat(key.name, value);
}
void writeSetting(const StringKey& key, const std::string& value) {
    engine::Settings::instance().setString(key.name, value);
}
