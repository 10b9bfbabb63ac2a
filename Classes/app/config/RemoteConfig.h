// RemoteConfig: tunable values and feature switches by key. For each registered key the platform's
// remote-configuration service answers a JSON text that is parsed into a RemoteConfigData; when it
// has no text for the key, the record from "RemoteConfigDefault.json" stands in. Nothing is cached:
// every lookup asks the platform again.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "orvCore/component/base/RapidJson.h"

#include "app/config/RemoteConfigData.h"

class RemoteConfig {
public:
    // The record of a key: the platform's text parsed, or a copy of the default when the platform
    // has no text. An unregistered key gives a fresh record without asking the platform.
    static RemoteConfigData getRemoteConfig(const char* key);
    // The registered index of a key, or -1.
    static int key2Idx(const char* key);

    // A record from a JSON text; a fresh record when the text does not parse to an object.
    static RemoteConfigData parserRemoteData(std::string text);
    // Fills `record` from the JSON object `json`: every field is written (an absent or wrongly typed
    // member writes its absent value), except that an array "level" leaves `level` alone and appends
    // to `levelRanges`.
    static void parserRemoteData(const rapidjson::Value& json, RemoteConfigData& record);

    // Reads the four remembered settings and the defaults file. Run once while preloading.
    static void load();
    // Replaces every default with the records of a defaults text; false (all fresh) when the text
    // is not a JSON object.
    static bool loadDefaults(const std::string& text);
    static bool readHardNormalStage();

    // Typed switches and tunables.
    static bool useAI(int level);
    static bool useNewGame();
    static int getWSReduceMoves(int stage, bool streakOpen, bool firstTry);
    static int getRemainingbubbleOffset(int level);
    static int getChallengeAddMoves();
    static bool useGuideMask(int level);
    static bool useTargetBubbleTip(int level);
    static bool showBG2();
    static bool getAchiRemoveConfig();
    static void closeUseSubfield();
    static int getLevelInAdd10BallPrice();
    static bool checkNewSection(const char* key, int level);
    static bool getStageRevivalOpen();
    static int getDailyChallengeFailTimes();
    static int getChallengeOpenLvl();

    static const char* const kDefaultsFile;  // "RemoteConfigDefault.json"

    static const std::unordered_map<std::string, int> _map;
    static std::vector<RemoteConfigData> _remoteConfigDefault;
    static int _reduceMoves;
    static bool _achiOpenLocalSave;
    static bool _useSlide;
    // The paged main menu's switch; it is the framework's scene-switch setting (CommonTools).
    static bool& _useSubfield;
};
