// WinStreakSystem: the levels won in a row today and the streak stage they reach in the win-streak
// table; each stage carries reward items for the next level. The remote key "show_streak" gives the
// unlock level and a daily closed period from its "start_time" to its "end_time" hour.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace orv {
class RDWinStreakData;
}

class WinStreakSystem : public cc::SingletonT<WinStreakSystem> {
    friend class cc::SingletonT<WinStreakSystem>;

public:
    struct RemoteWindow {
        int level = -1;      // unlock level
        int startHour = -1;  // the closed period begins
        int endHour = -1;    // and ends
    };
    static constexpr int kIconLevel = 30;  // the icon shows above this top level
    static constexpr int kDaySeconds = 86400;

    void load();
    void setLevels(int n);
    void updateStage();
    // 0 the count's stage equals `stage`, 1 it is lower, 2 it is higher.
    int getWSState() const;
    bool checkPopCondition() const;
    void updateCheckDays();
    bool isWSLevelOpen() const;
    bool isWSTimeOpen() const;
    bool isWSOpen() const;
    bool isWSIconOpen() const;
    // (top level - 30, unlock level - 30).
    std::pair<int, int> getWSBarPercent() const;
    // Seconds until the closed period ends when inside it; else minus the seconds until it begins.
    int getRemainingTimes() const;
    int getStageByLevels(int n) const;
    bool checkItemReward(int id) const;
    static int getDayTimes();
    static int getThroughDayTimes(int a, int b);
    static RemoteWindow getWSRemoteConfigure();

    int lastCheckDays = 0;
    int levels = 0;
    orv::RDWinStreakData* rdData = nullptr;
    int stage = 0;
    int stageCount = 0;
    std::vector<int> stageRewards;

private:
    WinStreakSystem() = default;
    ~WinStreakSystem() override = default;
};
