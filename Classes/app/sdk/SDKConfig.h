// SDKConfig: the identity values that server requests and statistics uploads carry. All but the game
// server's base URL come from the platform SDK's configuration values, read once at the first preload
// step; the URL is a setting of the build (BuildSettings.h).
#pragma once

#include <string>

class SDKConfig {
public:
    static std::string appid;      // configuration value 1, sent as "appid"
    static std::string uuid;       // configuration value 11, the player's id, sent as "uid"
    static std::string version;    // configuration value 9, the app version
    static std::string serverUrl;  // the game server's base URL, without a trailing slash
    static std::string api;        // configuration value 3
    static std::string land;       // configuration value 7
    static std::string language;   // configuration value 6

    // Reads every value; each replaces the previous one. Without the platform's configuration method
    // all but serverUrl are "".
    static void initSDKConfig();

    // Whether both the app id and the player's id are known. League, leaderboard and redeem-code
    // requests are not sent without them: their callers answer a failure instead.
    static bool hasIdentity();

    SDKConfig() = delete;
};
