// The settings keys: every value the game keeps across launches, one key each, with its one type
// and the default a reader passes when the key is absent.
//
//   int top = readSetting(SettingsKeys::UserDefault_TopLevelId);
//   writeSetting(SettingsKeys::UserDefault_Golds, 250);
//
// A key's type is part of its constant, so a reader and a writer can never disagree on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct BoolKey {
    const char* name;
    bool fallback;
};
struct IntKey {
    const char* name;
    int32_t fallback;
};
struct FloatKey {
    const char* name;
    float fallback;
};
struct StringKey {
    const char* name;
    const char* fallback;
};

enum class SettingsKeyType { Bool, Int, Float, String };

// X(type, name, default): the whole key table. The name is both the constant and the stored key.
#define ORV_SETTINGS_KEYS(X)                             \
    X(Int, UserDefault_TopLevelId, 1)                    \
    X(Int, UserDefault_Golds, 100)                       \
    X(Bool, UserDefault_IsNewPlayer, true)               \
    X(Bool, UserDefault_isFirstTimeEnterPreDirect, true) \
    X(String, UserDefault_Score, "")                     \
    X(String, UserDefault_Stars, "")                     \
    X(String, UserDefault_UserNickName, "")              \
    X(String, UserDefault_Props, "1_3,2_3,3_3,4_3,6_3")  \
    X(String, UserDefault_Videos, "")                    \
    X(String, UserDefault_Teach, "")                     \
    X(Bool, UserDefault_Music, true)                     \
    X(Bool, UserDefault_Sound, true)                     \
    X(Bool, UserDefault_IsFirstTry, true)                \
    X(Int, UserDefault_FirstPlayDay, -1)                 \
    X(Int, UserDefault_LastPlayDay, -1)                  \
    X(Bool, UserDefault_IsOneTimeGiftBuy, false)         \
    X(Float, UserDefault_OneTimeGiftLastTime, 0.0f)      \
    X(Bool, UserDefault_IsFirstPurchase, true)           \
    X(Bool, UserDefault_IsFirstRevival, true)            \
    X(Bool, UserDefault_IsFirstLackCoin, true)           \
    X(Int, UserDefault_NewPlayerLastLoginDay, -1)        \
    X(Int, UserDefault_NewPlayerLoginDay, 0)             \
    X(Int, UserDefault_DailyUseGold, 0)                  \
    X(Int, RemoteConfig_VersionTimes, 0)                 \
    X(Int, RemoteConfig_StartADTimes, 0)                 \
    X(Int, RemoteConfig_ExitADTimes, 0)                  \
    X(Int, RemoteConfig_DoublecoinVideoADTimes, 0)       \
    X(Int, RemoteConfig_AwardVideoADTimes, 0)            \
    X(Int, RemoteConfig_ChallangeAwardVideoADTimes, 0)   \
    X(Int, UserDefault_DailyEnterLevelTimes, 0)          \
    X(String, UserDefault_FirstPopForm, "")              \
    X(Int, UserDefault_LastEnterMapDay, -1)              \
    X(Int, UserDefault_PlayTimes, 0)                     \
    X(Int, UserDefault_PlayFailTimes, 0)                 \
    X(Int, UserDefault_PlayWinTimes, 0)                  \
    X(Int, UserDefault_ClickExitTimes, 0)                \
    X(Int, UserDefault_ClickRetryTimes, 0)               \
    X(Bool, UserDefault_IsExtensionCordOpen, true)       \
    X(Int, UserDefault_EnterGameTimes, 0)                \
    X(String, UserDefault_NewVer, "")                    \
    X(Int, UserDefault_UseBuypopLevelin, 0)              \
    X(Int, RemoteConfig_WinStreakReduceMoves, 0)         \
    X(Bool, RemoteConfig_AchievementOpen, true)          \
    X(Bool, UserDefault_UseSlide, false)                 \
    X(Bool, UserDefault_UseSubfield, true)               \
    X(String, UserDimension_AllData, "")                 \
    X(String, Achievement_ArchiveVec, "")                \
    X(Int, Achievement_LastLoginInDays, 0)               \
    X(String, Challenge_ChallengeFinishIdxStr, "")       \
    X(String, Challenge_MonthRewardGetStr, "")           \
    X(Int, Challenge_StarCount, 0)                       \
    X(String, Challenge_CurPage, "0-0-0")                \
    X(Bool, Challenge_StartBtnRedPoint, true)            \
    X(Bool, Challenge_HasTrackUnlock, false)             \
    X(Bool, Challenge_HasTrackEnter, false)              \
    X(Int, Challenge_FailADShowTimes, 0)                 \
    X(Int, DailyBonusProIdx, 0)                          \
    X(Float, DailyBonusLastTime, 0.0f)                   \
    X(Int, DailyBonusNextTime, 0)                        \
    X(Bool, DailyBonusIsNormalGet, false)                \
    X(Bool, DailyBonusIsVideoGet, false)                 \
    X(Int, DailyBonusLastDays, 0)                        \
    X(Bool, FirstPopNickName, false)                     \
    X(String, UserDefault_EMission, "")                  \
    X(String, UserDefault_NMission, "")                  \
    X(String, UserDefault_HMission, "")                  \
    X(Int, UserDefault_TMission, 0)                      \
    X(Bool, UserDefault_IsMissionOpen, false)            \
    X(Int, UserDefault_NMissionFinishTimes, 0)           \
    X(Int, UserDefault_HMissionFinishTimes, 0)           \
    X(Int, UserDefault_UnlockMissionPro, 1)              \
    X(String, DailyMission_TimeLimitMissionState, "")    \
    X(Bool, Rank_FirstOpen, true)                        \
    X(Float, NumberLastTime, 0.0f)                       \
    X(Int, WinStreak_LastCheckDays, 0)                   \
    X(String, WinStreak_LevelsWithTimeStamp, "0_0")

namespace SettingsKeys {
#define ORV_DECLARE_SETTINGS_KEY(type, key, fallback) inline constexpr type##Key key{#key, fallback};
ORV_SETTINGS_KEYS(ORV_DECLARE_SETTINGS_KEY)
#undef ORV_DECLARE_SETTINGS_KEY

struct Entry {
    const char* name;
    SettingsKeyType type;
};

#define ORV_COUNT_SETTINGS_KEY(type, key, fallback) +1
inline constexpr size_t kCount = 0 ORV_SETTINGS_KEYS(ORV_COUNT_SETTINGS_KEY);
#undef ORV_COUNT_SETTINGS_KEY

// Every key in table order.
const std::array<Entry, kCount>& all();
}  // namespace SettingsKeys

// Typed access through engine::Settings::instance(); the default is the key's own unless given.
bool readSetting(const BoolKey& key);
bool readSetting(const BoolKey& key, bool fallback);
int32_t readSetting(const IntKey& key);
int32_t readSetting(const IntKey& key, int32_t fallback);
float readSetting(const FloatKey& key);
float readSetting(const FloatKey& key, float fallback);
std::string readSetting(const StringKey& key);
std::string readSetting(const StringKey& key, const std::string& fallback);

// A stored number the game indexes or counts with, taken into [lo, hi]. A value outside logs a warning
// and answers the nearest valid one; the store keeps what it holds, for the next save to correct.
int32_t readSettingWithin(const IntKey& key, int32_t lo, int32_t hi);
// The same for a number read from inside a stored text (`what` names it in the warning).
int32_t storedWithin(const std::string& what, int32_t value, int32_t lo, int32_t hi);

void writeSetting(const BoolKey& key, bool value);
void writeSetting(const IntKey& key, int32_t value);
void writeSetting(const FloatKey& key, float value);
void writeSetting(const StringKey& key, const std::string& value);
