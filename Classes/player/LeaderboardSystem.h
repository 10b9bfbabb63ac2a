// LeaderboardSystem: the client of the monthly leaderboard on the game server, in a global and a
// country view. It finds the player's country once per run through an IP-geolocation service,
// registers the player (country and nickname), uploads the packed progress score when it changed,
// downloads both top lists and tells the leaderboard form when a list has arrived. It also keeps the
// leaderboard's copy of the nickname and the flag that the nickname prompt was shown.
//
// Every request is an HTTP POST of a form body through Http; at most one request of each kind waits
// for its reply at a time. Values in URLs and bodies are form-encoded, and no log line carries the
// player id or a body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/counted.h"

struct LeaderBoardUserInfo {
    int rank = -1;  // 1 is the first place; -1 until known
    int stars = 0;  // the low 16 bits of the score
    int level = 0;  // the score shifted right by 16 bits: levels passed
    std::string countryCode = "WW";
    std::string nick = "test";
    std::string uid;
};

enum RequestCommand : int {
    REQUEST_REGISTER_USER = 0,
    REQUEST_PULL_GLOBAL = 1,
    REQUEST_PULL_COUNTRY = 2,
    REQUEST_PUSH_SCORE = 3,
};

enum LeaderBoradType : int {
    LEADERBOARD_ALL_TIME = 0,
    LEADERBOARD_MONTHLY = 1,
};

class LeaderboardSystem {
public:
    // (succeeded, the reply body on success or the error text on failure)
    using Callback = std::function<void(bool succeeded, const std::string& text)>;

    static LeaderboardSystem* getInstance();
    // For tests: ends the instance (its replies still on the way are dropped).
    static void destroyInstance();
    static LeaderboardSystem* _instance;

    void load();
    bool leaderboardOpen() const;
    bool leaderboardRemoteOpen() const;
    int getUnlockLevel() const;
    // Online and the country known; starts a country lookup while it is not.
    bool hasNetwork();
    bool isSelf(const std::string& uid) const;

    const std::vector<LeaderBoardUserInfo>& getAllUserInfo() const { return globalList_; }
    const std::vector<LeaderBoardUserInfo>& getCountryUserInfo() const { return countryList_; }
    const LeaderBoardUserInfo& getOwnUserInfo() const { return ownInfo_; }

    // The leaderboard form's entry: registers when needed, then pushes (or pulls) the global list.
    void updateUserInfo();
    void pushLeaderBoardData();
    void pullGlobalInfo();
    void pullLocalInfo();
    void pullLeaderBoardData(bool local);

    // The four requests.
    void registerUserInfo(Callback callback);
    void registerUserInfo();
    void pushLeaderBoardData(Callback callback);
    void pullLeaderBoardLocalData(Callback callback);
    void pullLeaderBoardGlobalData(Callback callback);

    void updateNickName();
    bool getFirstPopNickName() const { return firstPopNickName_; }
    void setFirstPopNickName();

    // (top level - 1) x 65536 + all stars, in 32-bit arithmetic.
    int dataToPost() const;
    std::string getUrl(RequestCommand command) const;
    std::string getMessage(RequestCommand command) const;
    // Fills the country or the global list from a reply body; the first element updates the own entry.
    bool parseUserInfo(const std::string& text, bool country);
    static int getStarsFromPullData(unsigned score) { return static_cast<int>(score & 0xFFFFu); }
    static int getLevelFromPullData(unsigned score) { return static_cast<int>(score >> 16); }
    // The "type" value: {"month":"yyyymm"} of the local clock, or {"allrak":"allrak"}.
    std::string getExData(LeaderBoradType type) const;

    // Starts one lookup of the player's country.
    void requestCountryCode();
    // Takes in a country lookup's reply.
    void onCountryReply(bool succeeded, const std::string& errorText, const std::string& body);

    // The geolocation service (scheme and host, no trailing slash); "/json/" is asked.
    static std::string geolocationUrl;

    bool isRegistered() const { return registered_; }
    bool isCountryKnown() const { return countryKnown_; }
    const std::string& ownCountryCode() const { return ownCountryCode_; }
    const std::string& ownNick() const { return ownNick_; }
    int lastPushedScore() const { return lastPushedScore_; }

    bool _isPush = false;
    bool _isLocalPull = false;
    bool _isGlobalPull = false;
    bool _isRegist = false;

private:
    LeaderboardSystem() = default;
    ~LeaderboardSystem() = default;

    // Sends a request unless one of its kind waits; the flag is cleared after the callback ran.
    void send(RequestCommand command, Callback callback);
    bool& inFlight(RequestCommand command);
    std::string userInfoJson() const;

    std::vector<LeaderBoardUserInfo> globalList_;
    std::vector<LeaderBoardUserInfo> countryList_;
    LeaderBoardUserInfo ownInfo_;
    std::string ownCountryCode_ = "WW";
    std::string ownUid_;
    std::string ownNick_ = "test";
    std::string tag_ = "leaderboard";
    bool registered_ = false;
    bool countryKnown_ = false;
    bool firstPopNickName_ = false;
    int lastPushedScore_ = 0;
    engine::AliveToken alive_;  // replies check it before touching the instance
};
