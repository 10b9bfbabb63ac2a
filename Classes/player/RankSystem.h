// RankSystem: the client of the league race, a timed race in a small group that the game server
// forms. It pulls the group table (task type, tier, countdown, members with points and rewards),
// gives every member a display name drawn from the shipped "name.txt" (the player shows as "You"),
// uploads the player's points after each won level, tells the time left and asks for the next race
// once one has ended. Only the HUD raises the points; the league forms and the menu read them here.
//
// Requests are HTTP POSTs through Http with form-encoded values; rewards from the server count only
// for items 0..6 with counts of 1..1,000,000.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/counted.h"
#include "orvCore/component/base/SingletonT.h"

namespace orv {
struct RankData;
}

struct RankInfo {
    std::string uid;
    int count = 0;
    std::string name;                         // left empty: display names live in the name table
    std::vector<std::pair<int, int>> awards;  // (goods id, goods count) for the member's place
};

class RankSystem : public cc::SingletonT<RankSystem> {
    friend class cc::SingletonT<RankSystem>;

public:
    using PullCallback = std::function<void(bool succeeded, const std::string& body)>;

    // The race tasks.
    enum TaskType : int { TaskStars = 1, TaskLevels = 2, TaskBombs = 3, TaskFireBalls = 4 };

    static constexpr int kNameCount = 100;
    static constexpr int kReshuffleSeconds = 172799;  // one second short of two days
    static constexpr const char* kNameFile = "name.txt";

    // The league is open from the remote "race_open_level" on ("show" is not asked).
    static bool isLeagueOpen();

    void load();
    void initNames(bool fresh, int count);
    // The callback runs only for a reply that arrived with success.
    void pullRoundRobinData(PullCallback callback);
    // Asks for the next race; true once a new table is in.
    void nextRoundRobin(std::function<void(bool started)> callback);
    // Uploads the own count (nothing while it is 0 or less); the table is emptied until the reply.
    void pushRoundRobinData();
    bool parseUserInfo(const std::string& text);
    // Links the table to the display names and the own entry.
    void initAddInfo();

    RankSystem* getUserInfo() { return this; }
    std::string getUserNameByID(const std::string& uid) const;
    int getSelfRank() const { return selfRank; }
    std::vector<std::pair<int, int>> getAward() const;
    // "hh:mm:ss" left in the race.
    std::string getCntDown() const;
    bool isLeagueFinish() const;
    void setFirstOpen(bool open);
    bool isSelf(const std::string& uid) const;
    // The tier row of the race's level (level - 1), or null outside the tier table.
    const orv::RankData* getRankData() const;

    // The pieces of a name list text.
    static std::vector<std::string> splitNames(const std::string& text);
    // The first `count` names in the order the seed gives (seeds the C library's generator); empty
    // with fewer names.
    static std::vector<std::string> shuffleNames(const std::vector<std::string>& names, int count,
                                                 unsigned seed);

    int countdown = 0;
    int level = 0;
    int type = 0;
    std::vector<RankInfo> table;
    int64_t receivedTime = 0;                      // Unix seconds
    int selfRank = 0;                              // -1 when the table has no own entry
    std::map<std::string, std::string> nameTable;  // uid -> display name
    int ownCount = 0;
    std::vector<std::string> displayNames;
    int lastGain = 0;
    bool lastGainTripled = false;
    bool firstOpen = true;

private:
    RankSystem() = default;
    ~RankSystem() override = default;

    void post(const char* path, const std::string& body, std::function<void(bool, const std::string&)> done);
    // Seconds left in 32-bit arithmetic, as the race's clock has always counted them.
    int32_t secondsLeft() const;

    engine::AliveToken alive_;
};
