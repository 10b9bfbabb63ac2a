// Fills a settings store from the input, a value (of its own kind or another, or none) for each of the
// game's keys, then loads the player data and the meta-game systems as the preload does and uses what
// they read: the player, user properties, missions, daily bonus, win streak, achievements and the
// challenge calendar. No crash, and every value the game indexes with stays in its range.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/SdkCalls.h"
#include "app/analytics/UserDimension.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/services/sqlite_settings.h"
#include "player/AchievementSystem.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/MissionSystem.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"

namespace {

// Nothing leaves the process.
class QuietSdk : public sdk::Calls {
public:
    std::string getRemoteConfigString(const char*, const char* fallback) override { return fallback; }
    void trackEvent(const char*, const char*) override {}
    void trackEvent(const char*) override {}
    void setUserProperty(const char*, const char*) override {}
    bool hasRewardAd(const char*) override { return false; }
};

void setUp() {
    engine::log::setSink([](const engine::log::Record&) {});
    auto clock = std::make_shared<engine::ManualClock>(1718193600);  // 2024-06-12 12:00 UTC
    engine::setClock(clock);
    sdk::setCalls(std::make_unique<QuietSdk>());
}

void store(FuzzedDataProvider& in, engine::Settings& s, const std::string& key, SettingsKeyType type) {
    // Mostly the key's own kind; sometimes another, as a store written by other code might hold.
    const int kind = in.ConsumeIntegralInRange(0, 7);
    const SettingsKeyType as = kind < 4 ? type : static_cast<SettingsKeyType>(kind - 4);
    switch (as) {
        case SettingsKeyType::Bool:
            s.setBool(key, in.ConsumeBool());
            break;
        case SettingsKeyType::Int:
            s.setInt(key, in.ConsumeIntegral<int32_t>());
            break;
        case SettingsKeyType::Float:
            s.setFloat(key, in.ConsumeFloatingPoint<float>());
            break;
        case SettingsKeyType::String:
            s.setString(key, in.ConsumeRandomLengthString(64));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    FuzzedDataProvider in(data, size);
    engine::Settings::install(engine::SqliteSettings::inMemory());
    engine::Settings& settings = engine::Settings::instance();
    for (const SettingsKeys::Entry& key : SettingsKeys::all()) {
        if (in.ConsumeBool()) store(in, settings, key.name, key.type);
    }

    UserManager::destroyInstance();
    UserManager* user = UserManager::getInstance();
    user->levelCount = 7000;
    UserDimension::_udd.fill(0.0f);
    UserDimension::load();
    user->load();
    if (user->userRef->topLevelId < 1 || user->userRef->topLevelId > 7001) __builtin_trap();
    (void)user->getUserStar(user->userRef->topLevelId);
    (void)user->getItemCount(in.ConsumeIntegralInRange(0, 7));
    for (int upload = 0; upload < UserDimension::UploadCount; ++upload)
        (void)UserDimension::uploadValue(static_cast<UserDimension::UserDimensionUpload>(upload));

    MissionSystem::destroyInstance();
    MissionSystem::getInstance()->load();
    DBSystem::destroyInstance();
    DBSystem* bonus = DBSystem::getInstance();
    bonus->load();
    if (bonus->proIdx < 0 || bonus->proIdx >= DBSystem::kCycleDays) __builtin_trap();
    (void)bonus->getPreProIdx();
    WinStreakSystem::destroyInstance();
    WinStreakSystem* streak = WinStreakSystem::getInstance();
    streak->load();
    if (streak->levels < 0) __builtin_trap();
    (void)streak->getWSState();
    AchievementSystem::destroyInstance();
    AchievementSystem::getInstance()->load();
    ChallengeSystem::destroyInstance();
    ChallengeSystem* challenge = ChallengeSystem::getInstance();
    challenge->load();
    if (challenge->savedPage.month < 0 || challenge->savedPage.month > 11) __builtin_trap();
    challenge->initData();
    for (int cell = -1; cell <= 42; ++cell) {
        bool today = false, weekend = false;
        int day = 0;
        (void)challenge->getStateByPageIdx(cell, today, weekend, day);
        (void)challenge->getIdxByPageIdx(cell);
    }

    ChallengeSystem::destroyInstance();
    AchievementSystem::destroyInstance();
    WinStreakSystem::destroyInstance();
    DBSystem::destroyInstance();
    MissionSystem::destroyInstance();
    UserManager::destroyInstance();
    engine::Settings::install(nullptr);
    return 0;
}
