// MissionSystem: the three daily missions (an easy one of the fixed kind 0, a normal and a hard one
// drawn from their tables when missions unlock), each with its progress, and the time-limited
// mission picked from one of the two time-limit lists. The HUD and the mission forms compute the
// progress and rewards and write them back here; the main menus unlock the missions.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "orvCore/component/base/SingletonT.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {
class RDMissionData;
}

class MissionSystem : public cc::SingletonT<MissionSystem> {
    friend class cc::SingletonT<MissionSystem>;

public:
    // Positions in dMission.
    enum DMissionIdx : int {
        NormalKind = 0,
        HardKind = 1,
        EasyProgress = 2,
        NormalProgress = 3,
        HardProgress = 4,
        TimeLimitProgress = 5,
        DMissionSize = 6,
    };
    // Flags of updateUIDMission.
    enum RedrawFlags : int { RedrawEasy = 0x1, RedrawNormal = 0x10, RedrawHard = 0x100 };

    void load();
    // Unlocks the missions at the remote unlock level (the menus pass the top level).
    void checkMissionOpen(int level);
    void setDMission(const std::vector<int>& missions);
    void saveDMission();
    void setEMission(const std::pair<int, int>& mission);
    void setNMission(const std::pair<int, int>& mission);
    void setHMission(const std::pair<int, int>& mission);
    const std::pair<int, int>& getEMission() const { return eMission; }
    const std::pair<int, int>& getNMission() const { return nMission; }
    const std::pair<int, int>& getHMission() const { return hMission; }
    void setTMission(int progress);
    void setMissionOpen(bool open);
    void addNFinishTimes(int n);
    void addHFinishTimes(int n);
    void saveUnlockPro(int progress);
    void saveTimeLimitMission() const;
    void updateUIDMission(int flags);
    bool checkTMissionOpen() const { return false; }

    // The time-limit list that tListType chooses (empty without the reader).
    const std::vector<orv::TMission>& timeLimitList() const;

    orv::RDMissionData* rdMissionData = nullptr;
    std::vector<int> dMission;
    std::pair<int, int> eMission{0, 0};
    std::pair<int, int> nMission{0, 0};
    std::pair<int, int> hMission{0, 0};
    int tMission = 0;
    bool isMissionOpen = false;
    bool isFirstOpen = false;
    int nFinishTimes = 0;
    int hFinishTimes = 0;
    int unlockPro = 1;
    std::vector<int> missionIncre = std::vector<int>(4, 0);
    bool hasIncre = false;
    int tIndex = 0;
    int64_t tStartTime = 0;  // Unix seconds
    int tListType = 1;
    bool tActive = false;
    bool tInactive = true;
    bool tRunningAtLevelStart = false;
    bool tVisible = false;
    const std::vector<orv::TMission>* tMissionList1 = nullptr;
    const std::vector<orv::TMission>* tMissionList2 = nullptr;
    std::vector<int> tMissionParams = {1, 1, 1};

private:
    MissionSystem() = default;
    ~MissionSystem() override = default;

    // A kind drawn from a table of `count` rows, different from `avoid` while another row exists.
    static int drawKind(int count, int avoid);
};
