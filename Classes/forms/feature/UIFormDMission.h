// orv::UIFormDMission: the daily-mission panel "d_mission" that both map forms hang under their
// element "or31" (it is not a pop-up). Open, it shows three daily missions as bars with counts and
// icons (easy "or6"/"tb5": 20 stars; normal "or7"/"tb8" and hard "or8"/"tb11": bubbles of one kind)
// and, while one runs, the time-limited mission's bar "or12" in the group "or11" with its count-down
// "tb20". Until the missions open it shows the lock "or9" with an unlock bar "or10" filling toward the
// unlock level ("task_open_level"). A mission whose type or index names no row of its table has no
// bar: it shows none, moves none and is never handed out.
//
// After a won level the map form calls showIncreAni: the panel pulls down, adds MissionSystem's
// increments to its copy of the mission values, fills every bar that gained something frame by frame
// and hands out completed missions through "item_get" one at a time, starting each slot's next
// mission on confirm; then it pushes up and runs the map form's callback. Moves are the editor
// actions 44/45 (212/213/220 while the time-limit group shows). All state belongs to MissionSystem;
// the panel writes its copy back through MissionSystem::setDMission.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

class RDMissionData;
class LocalProgressBar;

class UIFormDMission : public cc::CreateSimpleT<UIFormDMission, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "d_mission";
    static constexpr const char* kPopUpKey = "updatePopUp";
    static constexpr const char* kClockKey = "TMissionClock";
    // Reward mask bits.
    static constexpr int kEasyBit = 0x1;
    static constexpr int kNormalBit = 0x10;
    static constexpr int kHardBit = 0x100;
    static constexpr int kTimeBit = 0x1000;
    static constexpr int kEasyTarget = 20;

    using Callback = std::function<void()>;

    explicit UIFormDMission(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormDMission() override;

    // ---- Building and the static display ----
    void initLockUI();
    void initData();
    void initUI();
    void initAni();
    // "or9" (the lock) when closed; "or3", "or4", "or5" and "bt1" when open; "bt2" hidden.
    void switchUIVisible(bool open);
    void setUIMissionIcon();
    void setUIMissionDes();
    void setUIMissionBar();
    void setUIEasyMissionPro(int count);
    void setUINormalMissionPro(int count);
    void setUIHardMissionPro(int count);
    void setUITMissionPro(int count);
    void setUIMissionPro();
    // "tb12": the level "/" the unlock level.
    void setUIunlockMissionPro(int level);
    int getNMissionTarget() const;
    int getHMissionTarget() const;
    int getTMissionTarget() const;
    // The unlock bar's fill toward top level / unlock level (the lock state's answer to a level).
    void updateUIlockMissionBar(float openLevel, Callback callback);
    // Editor action 44 (212 with the time-limit group shown); with a callback it runs `delay`
    // seconds after the action.
    void pullDown(Callback callback, float delay);
    // Editor action 45 (213, or 220 with the hide flag, with the group shown); then the group hides
    // when asked, then the callback.
    void pullUp(Callback callback, bool hideTimeLimitBar);

    // ---- After a level ----
    // Runs `callback` exactly once: at once when nothing is pending (after `delay`), after the unlock
    // bar, after the push-up 2 s later when no mission completed, or after the last reward.
    void showIncreAni(Callback callback, float delay);
    void updateUIEasyMissionBar(int increment, float progress, float target, Callback callback);
    void updateUINormalMissionBar(int increment, float progress, float target, Callback callback);
    void updateUIHardMissionBar(int increment, float progress, float target, Callback callback);
    void updateUITimeMissionBar(int increment, float progress, float target, Callback callback);

    // ---- Rewards ----
    // A negative argument recomputes the mask from the mission values; other values clear bits.
    void updatePopUpMask(int bits);
    bool isPopUpClear() const { return rewardMask == 0; }
    void startUpdatePopUp();
    // Pushes up and runs the callback once no completed mission is left.
    void endUpdatePopUp(Callback callback);
    void resetEMission();
    void resetNMission();
    void resetHMission();
    void resetTMission();

    // ---- The time-limited mission ----
    void setTimeLimitMissionVisible(bool visible);
    // The announcement: the effect on the group, pull down, 1 s, push up, then the callback.
    void showTimeLimitMission(Callback callback);
    void showTMissionClock();

    // ---- State, for the map forms and tests ----
    bool isLockState() const;
    float getEasyPercent() const { return easyPercent; }
    float getNormalPercent() const { return normalPercent; }
    float getHardPercent() const { return hardPercent; }
    float getUnlockPercent() const { return unlockPercent; }
    float getTimePercent() const { return timePercent; }
    int getRewardMask() const { return rewardMask; }
    size_t getRewardQueueSize() const { return rewardQueue.size(); }
    const std::vector<int>& getMissionValues() const { return missionValues; }
    bool getHideTimeLimitBarFlag() const { return hideTimeLimitBar; }

private:
    enum Slot : int { SlotEasy = 0, SlotNormal = 1, SlotHard = 2, SlotTime = 3, SlotCount = 4 };
    struct BarLook;
    static const BarLook& barLook(int slot);

    void updateMissionBar(int slot, int increment, float progress, float target, Callback callback);
    void endMissionBar(int slot, float progress);
    float& percentOf(int slot);
    void setCountOf(int slot, int count);
    // The reward pop-up of a slot, as a queued callback.
    Callback rewardCallback(int slot, Callback callback);
    void confirmReward(int slot, const std::vector<Goods>& goods, Callback callback);
    // The unlock step once the lock has opened (or at once without the effect).
    void openAfterUnlock(Callback callback);
    // The time-limited mission's window is open now.
    static bool timeWindowOpen();
    int timeRecordListType() const { return hasTimeLimitRecord ? timeLimitRecord.listType : 0; }
    const Mission* normalRow() const;
    const Mission* hardRow() const;
    // Whether a slot's mission has its row (the easy mission always has).
    bool slotHasRow(int slot) const;
    static int openLevel();
    cc::UIBase* element(const std::string& name);
    LocalProgressBar* bar(const std::string& name);
    void setLabel(const std::string& name, const std::string& text);

    float easyPercent = 0;
    float normalPercent = 0;
    float hardPercent = 0;
    float unlockPercent = 0;
    float timePercent = 0;
    int unlockProgress = 1;
    int topLevel = 1;
    int rewardMask = 0;
    std::deque<Callback> rewardQueue;
    const RDMissionData* missionTable = nullptr;
    std::vector<int> missionValues;
    bool completionSoundPlayed = false;
    cc::WeakNodeRef<cc::UIBase> timeLimitGroup;
    TMission timeLimitRecord;
    bool hasTimeLimitRecord = false;
    bool hideTimeLimitBar = false;
    // Slots whose reward pop-up is queued or open (so a completed mission is handed out once).
    bool rewardPending[SlotCount] = {false, false, false, false};
};

}  // namespace orv
