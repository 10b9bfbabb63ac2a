// AchievementSystem: the player's progress on the achievements. Each achievement id has a running
// total, turned into stages by the thresholds of its row in the achievement table; values fed by the
// level-flow forms and the menus are accumulated by the rule of the row's kind, newly reached stages
// are reported to analytics and collected as toasts, and a host form pops the toasts one by one.
//
//   std::vector<AchievementToast> toasts;
//   AchievementSystem::getInstance()->checkStage({0, 7}, {cleared, 1}, toasts, hudForm);
//
// Progress lives in "Achievement_ArchiveVec" and is written whenever it changes. The whole feature
// follows the remote switch "achievement_open".
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "player/rundata/RunDataTypes.h"

namespace engine {
class Node;
}

// One toast: the stage's "title_text" and its icon.
using AchievementToast = std::pair<std::string, cc::AnimationID>;

struct AchievementArchive {
    int total = 0;
    int stage = 0;                           // stages reached
    std::unordered_set<int> rewardedStages;  // stage indices (from 0) whose reward was taken
    std::vector<int> stageDays;              // day number on which each reached stage was reached
    int extra = 0;                           // the second counter of kinds 3, 4 and 5
};

class AchievementSystem : public cc::SingletonT<AchievementSystem> {
    friend class cc::SingletonT<AchievementSystem>;

public:
    // The accumulation rules (a row's kind).
    enum Kind : int {
        KindSum = 0,
        KindMax = 1,
        KindNone = 2,
        KindStepSum = 3,
        KindStepMax = 4,
        KindStreak = 5
    };

    void load();

    // Several values at the end of a level. With a host, the toasts are popped from it 0.3 s apart
    // under the schedule "PopAchieves" (a new call replaces a pending one).
    void checkStage(const std::vector<int>& ids, const std::vector<int>& values,
                    std::vector<AchievementToast>& toasts, engine::Node* host);
    // One value (the menu's login-day check).
    void checkStage(int id, int value, std::vector<AchievementToast>& toasts);
    // Turns an archive's total into stages: analytics, toasts and days for each new stage.
    void checkStage(int id, std::vector<AchievementToast>& toasts, bool setStage);

    void addAcumulate(int id, int value);
    // The login-day step fed to achievement 15: 1 for a following day, -1 after a gap, 0 on the same
    // day (or the last step while the feature is off for the player).
    int getContinueLoginInDaysDelta();
    // The lowest reached stage whose reward is not taken; `stage` when all are; 0 without an archive.
    int getInitStage(int id) const;
    void addRewardGet(int id, int stage);
    // Achievements are on and the level is the unlock level of one of rows 0 to 16.
    bool isUnlockLvl(int level) const;
    void saveArchive() const;
    static std::string id2FirebaseStr(int id);

    void updateStage(int id);
    void resetAddWithReset(int id);
    int getStageByAcc(int id, int value) const;

    // The row of an id, or null.
    const orv::AchievementData* row(int id) const;

    std::unordered_map<int, AchievementArchive> archives;
    const std::vector<orv::AchievementData>* rows = nullptr;
    int loginDelta = 0;
    int lastLoginDays = 0;
    int today = 0;

    static constexpr const char* kPopSchedule = "PopAchieves";
    static constexpr double kToastInterval = 0.3;

private:
    AchievementSystem() = default;
    ~AchievementSystem() override = default;

    // Switched on, with a row, and the player has reached its unlock level.
    bool counts(int id) const;
    int stageOf(int id, int total) const;
    void popToasts(engine::Node* host, std::vector<AchievementToast> toasts);
};
