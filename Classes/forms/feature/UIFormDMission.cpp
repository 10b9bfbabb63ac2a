/*
 * Runs a mission panel with four slots (easy, normal, hard, time-limited) and, until missions
 * open, a lock view with an unlock bar instead. It works on missionValues, a copy of
 * MissionSystem's dMission that goes back through setDMission. After a level, showIncreAni adds
 * the increments, recomputes rewardMask and starts the bar fills; finished slots put a callback in
 * rewardQueue. A scheduled tick hands the rewards out one by one, and confirmReward resets the
 * slot and clears its bit. When the mask reaches zero, endUpdatePopUp stops the tick and pulls the
 * panel up. Delayed steps hold a weak reference, since the panel may be gone when they run.
 */
#include "forms/feature/UIFormDMission.h"

#include <algorithm>
#include <cstdlib>

#include "app/SdkCalls.h"
#include "app/config/RemoteConfig.h"
#include "engine/core/actions/act.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureActions.h"
#include "forms/feature/FeatureLookups.h"
#include "forms/feature/MissionRules.h"
#include "forms/feature/RewardPopUp.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/MissionSystem.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace act = engine::act;

namespace {

// Shared by the unlocking of the panel and the show of a time-limited mission.
constexpr const char* kOpenEffect = "mission_open";
constexpr const char* kOpenSound = "sounds/mission_open.mp3";
constexpr const char* kCompleteSound = "sounds/mission_complete.mp3";

// Editor actions of the panel.
constexpr int kPullDown = 44;
// The move is chosen by the time-limit group: 45 when it is hidden, 213 when it is shown and
// stays, 220 when it is shown and is to disappear with the move.
constexpr int kPushUp = 45;
constexpr int kPullDownWithTime = 212;
constexpr int kPushUpWithTime = 213;
constexpr int kPushUpHidingTime = 220;
constexpr int kHideTimeBar = 222;
constexpr int kIncrementLabelAction = 135;
constexpr int kIconAction = 136;

// Keeps every bar value in 0..100, so a progress beyond its target still ends on exactly 100,
// which the completion tests compare against.
float clampPercent(float p) {
    return std::clamp(p, 0.0f, 100.0f);
}

// progress / target as a percent for the bar animations, 0..100.
float targetPercent(float progress, float target) {
    // A target of zero or less counts as reached and also avoids the division. Otherwise 3 of 4
    // gives 75, and 5 of 4 is cut from 125 to 100.
    if (!(target > 0)) return 100.0f;
    return clampPercent(progress / target * 100.0f);
}

void playSound(const char* path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

// The shown count stays within the target: 7 of 5 reads "5/5", and -1 of 5 reads "0/5". The inner
// max keeps the upper bound from falling below 0, because std::clamp needs ordered bounds.
std::string countText(int count, int target) {
    return std::to_string(std::clamp(count, 0, std::max(target, 0))) + "/" + std::to_string(target);
}

}  // namespace

// Ties a slot to its bar, its "+n" label, its icon, its fill speed and its bit in rewardMask, so
// that one animation routine serves all four slots.
struct UIFormDMission::BarLook {
    const char* bar;
    const char* incrementLabel;
    const char* icon;
    float step;  // percent per frame
    // Set in rewardMask while the slot's mission is complete and its reward has not been
    // confirmed.
    int bit;
};

// Rows are indexed by slot, so their order must follow the Slot values. The table is static, which
// keeps the returned reference valid; a slot out of range falls to the nearest row.
const UIFormDMission::BarLook& UIFormDMission::barLook(int slot) {
    static const BarLook looks[SlotCount] = {
        {"or6", "tb13", "tb3", 0.5f, kEasyBit},
        {"or7", "tb14", "tb6", 1.0f, kNormalBit},
        {"or8", "tb15", "tb9", 1.0f, kHardBit},
        {"or12", "tb19", "tb16", 1.0f, kTimeBit},
    };
    // At 0.5 percent per frame a full easy bar takes 200 frames; the other slots need 100.
    return looks[std::clamp(slot, 0, SlotCount - 1)];
}

// The mission table must be set before initData and initUI, because the targets, texts and icons
// come from its rows. A locked panel skips the mission setup here; openAfterUnlock runs the same
// three init calls later.
UIFormDMission::UIFormDMission(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    missionTable = RunDataManager::find<RDMissionData>();
    if (isLockState()) {
        initLockUI();
    } else {
        initData();
        initUI();
        initAni();
    }
}

UIFormDMission::~UIFormDMission() = default;

// ---- Lookups ----

cc::UIBase* UIFormDMission::element(const std::string& name) {
    return findChildByName(kFormName, name);
}

// Gives null both when the element is missing and when it is not a progress bar, so callers test
// the result before use.
LocalProgressBar* UIFormDMission::bar(const std::string& name) {
    return dynamic_cast<LocalProgressBar*>(element(name));
}

void UIFormDMission::setLabel(const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(element(name))) label->setString(text);
}

// Locked while missions are closed, while no mission values exist, or while isFirstOpen is still
// set; one of the three is enough.
bool UIFormDMission::isLockState() const {
    const MissionSystem* missions = MissionSystem::getInstance();
    return !missions->isMissionOpen || missions->dMission.empty() || missions->isFirstOpen;
}

int UIFormDMission::openLevel() {
    return remoteInt(RemoteConfig::getRemoteConfig("task_open_level").level);
}

// Entry 1 of tMissionParams is the length of the window in seconds. The end is exclusive: with
// start 1000 and length 600 the window is open at 1599 and closed at 1600. A missing entry counts
// as length 0.
bool UIFormDMission::timeWindowOpen() {
    const MissionSystem* missions = MissionSystem::getInstance();
    const int window = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
    return engine::clock().unixSeconds() - missions->tStartTime < window;
}

// The stored type is an index into the table. Null covers a missing table, values not loaded yet
// and an index outside the table; callers then hide the slot or leave its text and icon alone.
const Mission* UIFormDMission::normalRow() const {
    if (!missionTable || missionValues.size() <= MissionSystem::NormalKind) return nullptr;
    const int type = missionValues[MissionSystem::NormalKind];
    if (type < 0 || static_cast<size_t>(type) >= missionTable->normalMissions.size()) return nullptr;
    return &missionTable->normalMissions[static_cast<size_t>(type)];
}

const Mission* UIFormDMission::hardRow() const {
    if (!missionTable || missionValues.size() <= MissionSystem::HardKind) return nullptr;
    const int type = missionValues[MissionSystem::HardKind];
    if (type < 0 || static_cast<size_t>(type) >= missionTable->hardMissions.size()) return nullptr;
    return &missionTable->hardMissions[static_cast<size_t>(type)];
}

// The easy mission has a fixed target and needs no table row. The time slot depends on the record
// that initData looked up, not on a fresh lookup.
bool UIFormDMission::slotHasRow(int slot) const {
    switch (slot) {
        case SlotEasy:
            return true;
        case SlotNormal:
            return normalRow() != nullptr;
        case SlotHard:
            return hardRow() != nullptr;
        default:
            return hasTimeLimitRecord;
    }
}

// The target is worked out from the row's kind and nFinishTimes on each call. endMissionBar raises
// that count, so a value fetched before a finish may differ from one fetched after it.
int UIFormDMission::getNMissionTarget() const {
    const Mission* row = normalRow();
    return missionrules::normalTarget(row ? row->collectKind : 0, MissionSystem::getInstance()->nFinishTimes);
}

int UIFormDMission::getHMissionTarget() const {
    const Mission* row = hardRow();
    return missionrules::hardTarget(row ? row->collectKind : 0, MissionSystem::getInstance()->hFinishTimes);
}

// Entry 2 of tMissionParams is the target; a shorter list gives 0.
int UIFormDMission::getTMissionTarget() const {
    const MissionSystem* missions = MissionSystem::getInstance();
    return missions->tMissionParams.size() > 2 ? missions->tMissionParams[2] : 0;
}

// Returns a reference, so the fill animation advances the stored percent in place. A slot outside
// the first three means the time-limited one.
float& UIFormDMission::percentOf(int slot) {
    switch (slot) {
        case SlotEasy:
            return easyPercent;
        case SlotNormal:
            return normalPercent;
        case SlotHard:
            return hardPercent;
        default:
            return timePercent;
    }
}

// Changes the label only; missionValues and the stored percent stay as they are.
void UIFormDMission::setCountOf(int slot, int count) {
    switch (slot) {
        case SlotEasy:
            setUIEasyMissionPro(count);
            break;
        case SlotNormal:
            setUINormalMissionPro(count);
            break;
        case SlotHard:
            setUIHardMissionPro(count);
            break;
        default:
            setUITMissionPro(count);
            break;
    }
}

// ---- Building ----

void UIFormDMission::switchUIVisible(bool open) {
    if (cc::UIBase* lock = element("or9")) lock->setVisible(!open);
    for (const char* name : {"or3", "or5", "or4", "bt1"}) {
        if (cc::UIBase* e = element(name)) e->setVisible(open);
    }
    // Hidden in both states: a freshly built panel offers the pull-down button "bt1", not the
    // pull-up button.
    if (cc::UIBase* up = element("bt2")) up->setVisible(false);
}

// Shows the unlock progress as it was last saved, not the current top level. The gap between the
// two is what updateUIlockMissionBar fills later.
void UIFormDMission::initLockUI() {
    switchUIVisible(false);
    topLevel = UserManager::getInstance()->userRef->topLevelId;
    unlockProgress = MissionSystem::getInstance()->unlockPro;
    setUIunlockMissionPro(unlockProgress);
    const int open = openLevel();
    // Progress 6 towards level 20 gives 30 percent. An open level of zero or less shows a full bar
    // instead of dividing by it.
    unlockPercent =
        open > 0 ? static_cast<float>(static_cast<double>(unlockProgress) * 100.0 / open) : 100.0f;
    timeLimitGroup = element("or11");
    if (LocalProgressBar* unlock = bar("or10")) unlock->setPercent(unlockPercent, false);
}

void UIFormDMission::setUIunlockMissionPro(int level) {
    setLabel("tb12", std::to_string(level) + "/" + std::to_string(openLevel()));
}

// Must run before initUI, which draws from the values, percents and record set here.
void UIFormDMission::initData() {
    const MissionSystem* missions = MissionSystem::getInstance();
    missionValues = missions->dMission;
    // Pads a short list with zeros, so the fixed indexes used below stay in range.
    missionValues.resize(MissionSystem::DMissionSize, 0);

    // The record is copied, so text and icon come from the panel's own data; hasTimeLimitRecord
    // tells a real record from the empty default.
    const TMission* record = feature::timeLimitRecord();
    hasTimeLimitRecord = record != nullptr;
    timeLimitRecord = record ? *record : TMission();

    // The division is done in float: 2 of 5 gives 40, where integers would give 0. A target of
    // zero or less shows an empty bar.
    auto percent = [](int progress, int target) {
        return target > 0 ? static_cast<float>(progress) / static_cast<float>(target) * 100.0f : 0.0f;
    };
    easyPercent = percent(missionValues[MissionSystem::EasyProgress], kEasyTarget);
    // getNMissionTarget and getHMissionTarget look up their rows through missionValues, so the
    // copy above has to be complete by now.
    normalPercent = percent(missionValues[MissionSystem::NormalProgress], getNMissionTarget());
    hardPercent = percent(missionValues[MissionSystem::HardProgress], getHMissionTarget());
    timePercent = percent(missionValues[MissionSystem::TimeLimitProgress], getTMissionTarget());
}

// Expects initData to have run. Draws all four slots first, then hides those without a row, and
// last decides whether the time-limited group is shown.
void UIFormDMission::initUI() {
    setUIMissionIcon();
    for (const char* name : {"or6", "or7", "or8", "or12"}) {
        if (LocalProgressBar* b = bar(name)) b->setDirection(0);
    }
    setUIMissionBar();
    setUIMissionDes();
    setUIMissionPro();
    // No row, no bar: a mission type outside its table shows neither bar nor count.
    for (const Slot slot : {SlotNormal, SlotHard}) {
        const bool withRow = slotHasRow(slot);
        if (cc::UIBase* b = element(barLook(slot).bar)) b->setVisible(withRow);
        if (cc::UIBase* count = element(slot == SlotNormal ? "tb8" : "tb11")) count->setVisible(withRow);
    }
    if (cc::UIBase* lock = element("or9")) lock->setVisible(false);
    timeLimitGroup = element("or11");

    // The time-limited bar: running, or kept for a last increment after its window closed.
    const MissionSystem* missions = MissionSystem::getInstance();
    // Entry 3 of missionIncre belongs to the time-limited slot. A waiting increment of at least 1
    // can keep the group visible after the window has closed, so that showIncreAni still has a bar
    // to fill.
    const bool lastIncrement =
        missions->hasIncre && missions->missionIncre.size() > 3 && missions->missionIncre[3] >= 1;
    if (timeWindowOpen() && !missions->tInactive) {
        setTimeLimitMissionVisible(true);
        showTMissionClock();
    } else if (lastIncrement) {
        // After the window only list type 1 keeps its bar. showIncreAni sets the same condition
        // for moving it.
        const bool countsLevels = timeRecordListType() == 1;
        setTimeLimitMissionVisible(countsLevels);
        if (countsLevels) showTMissionClock();
    } else {
        setTimeLimitMissionVisible(false);
    }
}

// The buttons hold weak references, so a tap that arrives after the panel is gone does nothing.
// Neither move passes a callback, as nothing waits for a tap.
void UIFormDMission::initAni() {
    cc::WeakNodeRef<UIFormDMission> self(this);
    if (cc::UIBase* down = element("bt1")) {
        down->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormDMission* panel = self.get()) panel->pullDown(nullptr, 0);
        });
    }
    if (cc::UIBase* up = element("bt2")) {
        up->setTouchEndCallback([self](cc::UIBase*) {
            if (UIFormDMission* panel = self.get()) panel->pullUp(nullptr, false);
        });
    }
}

// A slot without a row or record keeps the icon it already has.
void UIFormDMission::setUIMissionIcon() {
    if (auto* icon = dynamic_cast<cc::UIAniBox*>(element("tb9"))) {
        if (const Mission* row = hardRow()) icon->setAnimationID(row->icon);
    }
    if (auto* icon = dynamic_cast<cc::UIAniBox*>(element("tb6"))) {
        if (const Mission* row = normalRow()) icon->setAnimationID(row->icon);
    }
    if (auto* icon = dynamic_cast<cc::UIAniBox*>(element("tb16"))) {
        if (hasTimeLimitRecord) icon->setAnimationID(timeLimitRecord.icon);
    }
}

void UIFormDMission::setUIMissionDes() {
    if (const Mission* row = normalRow()) setLabel("tb7", row->text);
    if (const Mission* row = hardRow()) setLabel("tb10", row->text);
    if (hasTimeLimitRecord) setLabel("tb17", timeLimitRecord.text);
}

// Draws the stored percents at once; the gradual filling belongs to updateMissionBar.
void UIFormDMission::setUIMissionBar() {
    const float percents[SlotCount] = {easyPercent, normalPercent, hardPercent, timePercent};
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (LocalProgressBar* b = bar(barLook(slot).bar)) b->setPercent(percents[slot], false);
    }
}

void UIFormDMission::setUIEasyMissionPro(int count) {
    setLabel("tb5", countText(count, kEasyTarget));
}

void UIFormDMission::setUINormalMissionPro(int count) {
    setLabel("tb8", countText(count, getNMissionTarget()));
}

void UIFormDMission::setUIHardMissionPro(int count) {
    setLabel("tb11", countText(count, getHMissionTarget()));
}

void UIFormDMission::setUITMissionPro(int count) {
    setLabel("tb18", countText(count, getTMissionTarget()));
}

// Skips a list that is still too short for the progress indexes, as before initData has run.
void UIFormDMission::setUIMissionPro() {
    if (missionValues.size() < MissionSystem::DMissionSize) return;
    setUIEasyMissionPro(missionValues[MissionSystem::EasyProgress]);
    setUINormalMissionPro(missionValues[MissionSystem::NormalProgress]);
    setUIHardMissionPro(missionValues[MissionSystem::HardProgress]);
    setUITMissionPro(missionValues[MissionSystem::TimeLimitProgress]);
}

// ---- Moves ----

void UIFormDMission::pullDown(Callback callback, float delay) {
    // The move is picked by the group's visibility at this moment, so the group must be shown or
    // hidden before the call.
    cc::UIBase* group = timeLimitGroup.get();
    const int id = group && group->isVisible() ? kPullDownWithTime : kPullDown;
    // The delay applies only together with a callback: it is the pause between the end of the move
    // and the callback.
    if (!callback) {
        feature::runAction(this, id);
        return;
    }
    feature::runActionThen(this, id, {act::delay(delay), act::call(std::move(callback))});
}

// The visibility is read before the move starts. The group is hidden after the move and before the
// callback, so the bar stays in view while the panel travels and the caller finds it already gone.
void UIFormDMission::pullUp(Callback callback, bool hideTimeLimitBar) {
    cc::UIBase* group = timeLimitGroup.get();
    const bool groupShown = group && group->isVisible();
    const int id = !groupShown ? kPushUp : hideTimeLimitBar ? kPushUpHidingTime : kPushUpWithTime;
    cc::WeakNodeRef<UIFormDMission> self(this);
    feature::runActionThen(this, id, {act::call([self, hideTimeLimitBar, callback = std::move(callback)] {
                               UIFormDMission* panel = self.get();
                               if (!panel) return;
                               if (hideTimeLimitBar) panel->setTimeLimitMissionVisible(false);
                               if (callback) callback();
                           })});
}

// ---- The lock ----

void UIFormDMission::updateUIlockMissionBar(float open, Callback callback) {
    // The goal follows the current top level: level 12 with an open level of 20 fills to 60
    // percent.
    const float target = open > 0 ? clampPercent(static_cast<float>(topLevel) / open * 100.0f) : 100.0f;
    cc::WeakNodeRef<UIFormDMission> self(this);
    auto arrived = [self, open, callback]() {
        UIFormDMission* panel = self.get();
        if (!panel) return;
        // Saving the level makes the next lock view start where this fill ended.
        panel->setUIunlockMissionPro(panel->topLevel);
        MissionSystem::getInstance()->saveUnlockPro(panel->topLevel);
        // Away from the unlock level the panel stays locked, and the callback follows after a
        // short pause of 0.4 seconds.
        if (open != static_cast<float>(panel->topLevel)) {
            panel->run(act::sequence({act::delay(0.4), act::call([callback] {
                                          if (callback) callback();
                                      })}));
            return;
        }
        // Exactly on the unlock level: the lock opens with its effect.
        playSound(kOpenSound);
        cc::UIBase* lock = panel->element("or9");
        cc::ParticleGroup* effect =
            lock ? cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(kOpenEffect)
                 : nullptr;
        if (!effect) {
            // Nothing to wait for: the missions open at once.
            panel->openAfterUnlock(callback);
            return;
        }
        effect->setPosition(0, 0);
        // The missions open when the effect ends, so the callback travels with it. The weak
        // reference covers a panel that goes away during the effect.
        effect->finishCallback = [self, callback](cc::ParticleGroup*) {
            if (UIFormDMission* still = self.get()) still->openAfterUnlock(callback);
        };
        lock->addChild(effect, 1);
    };

    LocalProgressBar* unlock = bar("or10");
    if (!unlock) {
        unlockPercent = target;
        arrived();
        return;
    }
    // The fill starts on the next frame, 0.5 percent per frame.
    unlock->run(act::call([self, target, arrived] {
        // Panel and bar are looked up again because this runs later than the call that queued it.
        UIFormDMission* panel = self.get();
        LocalProgressBar* b = panel ? panel->bar("or10") : nullptr;
        if (!b) return;
        b->setRefreshFunc([self, target, arrived](LocalProgressBar* filling) {
            UIFormDMission* owner = self.get();
            if (!owner) {
                filling->setRefreshFunc({});
                return;
            }
            // The cap makes the last step land exactly on the target: from 59.8 towards 60 the sum
            // 60.3 is cut to 60. Without it the comparison two lines below might miss the end.
            owner->unlockPercent = std::min(owner->unlockPercent + 0.5f, target);
            filling->setPercent(owner->unlockPercent, false);
            if (owner->unlockPercent != target) return;
            filling->setRefreshFunc({});
            arrived();
        });
    }));
}

// Swaps the lock for the missions, then repeats the constructor's setup in the same order: data,
// drawing, buttons. The panel is pulled down and goes up 1.2 seconds after that, and the callback
// follows the upward move.
void UIFormDMission::openAfterUnlock(Callback callback) {
    cc::WeakNodeRef<UIFormDMission> self(this);
    run(act::sequence({act::call([self] {
                           UIFormDMission* panel = self.get();
                           if (!panel) return;
                           panel->switchUIVisible(true);
                           panel->initData();
                           panel->initUI();
                           panel->initAni();
                           panel->pullDown(nullptr, 0);
                       }),
                       act::delay(1.2), act::call([self, callback] {
                           if (UIFormDMission* panel = self.get()) panel->pullUp(callback, false);
                       })}));
}

// ---- After a level ----

void UIFormDMission::showIncreAni(Callback callback, float delay) {
    // A locked panel has no mission bars, so a finished level moves only the unlock bar; the delay
    // is not used on this path.
    if (isLockState()) {
        updateUIlockMissionBar(static_cast<float>(openLevel()), std::move(callback));
        return;
    }
    cc::WeakNodeRef<UIFormDMission> self(this);
    run(act::sequence(
        {act::delay(delay), act::call([self, callback] {
             UIFormDMission* panel = self.get();
             if (!panel) return;
             MissionSystem* missions = MissionSystem::getInstance();
             // With no increment waiting, the callback runs without any panel movement.
             if (!missions->hasIncre) {
                 if (callback) callback();
                 return;
             }
             panel->pullDown(nullptr, 0);
             std::vector<int> increments = missions->missionIncre;
             // Slots missing from a short list count as no progress.
             increments.resize(SlotCount, 0);
             panel->missionValues.resize(MissionSystem::DMissionSize, 0);
             // Relies on the four progress entries standing side by side in slot order, starting
             // at EasyProgress. Progress is added even for a bar that will not move.
             for (int slot = 0; slot < SlotCount; ++slot)
                 panel->missionValues[MissionSystem::EasyProgress + slot] += increments[slot];
             // Has to follow the addition: the mask must include missions completed by this level,
             // as the loop and the final pull-up below read it.
             panel->updatePopUpMask(-1);

             const int timeProgress = panel->missionValues[MissionSystem::TimeLimitProgress];
             const bool listOne = panel->timeRecordListType() == 1;
             cc::UIBase* group = panel->timeLimitGroup.get();
             // Decides whether the group disappears with the pull-up. A hidden group needs no
             // hiding. While the window is open, or for another list type, it goes once the target
             // is reached: 5 of 5 goes, 4 of 5 stays. For list type 1 after the window it goes in
             // any case.
             if (!group || !group->isVisible()) {
                 panel->hideTimeLimitBar = false;
             } else if (timeWindowOpen() || !listOne) {
                 panel->hideTimeLimitBar = timeProgress >= panel->getTMissionTarget();
             } else {
                 panel->hideTimeLimitBar = true;
             }

             const float targets[SlotCount] = {static_cast<float>(kEasyTarget),
                                               static_cast<float>(panel->getNMissionTarget()),
                                               static_cast<float>(panel->getHMissionTarget()),
                                               static_cast<float>(panel->getTMissionTarget())};
             // A level started inside the window still fills the bar when it ends after the
             // window, thanks to tRunningAtLevelStart.
             const bool timeBarMoves = (timeWindowOpen() || missions->tRunningAtLevelStart) && listOne;
             bool queuedWithoutBar = false;
             for (int slot = 0; slot < SlotCount; ++slot) {
                 const int progress = panel->missionValues[MissionSystem::EasyProgress + slot];
                 // A bar moves when its slot gained something and has a row; the time slot must
                 // also meet the condition above.
                 const bool barMoves =
                     increments[slot] > 0 && panel->slotHasRow(slot) && (slot != SlotTime || timeBarMoves);
                 if (barMoves) {
                     // Each completed slot receives the same callback. It does not run several
                     // times, because endUpdatePopUp drops it until the last reward has been
                     // confirmed.
                     panel->updateMissionBar(slot, increments[slot], static_cast<float>(progress),
                                             targets[slot], callback);
                 } else if ((panel->rewardMask & barLook(slot).bit) && !panel->rewardPending[slot]) {
                     // Completed before (its progress was stored with another bar's) but
                     // never handed out: it is handed out now too.
                     panel->rewardQueue.push_back(panel->rewardCallback(slot, callback));
                     // Marks the reward as queued, so the slot cannot enter the queue twice before
                     // confirmReward clears the flag.
                     panel->rewardPending[slot] = true;
                     queuedWithoutBar = true;
                 }
             }
             // The increments are used up; left set, a second call would add them again.
             missions->hasIncre = false;
             // With nothing completed no reward will trigger the pull-up, so it is scheduled here,
             // two seconds later to leave the bars time to move. Otherwise endUpdatePopUp pulls
             // the panel up after the last reward.
             if (panel->rewardMask == 0) {
                 const bool hide = panel->hideTimeLimitBar;
                 panel->run(act::sequence({act::delay(2.0), act::call([self, callback, hide] {
                                               if (UIFormDMission* p = self.get()) p->pullUp(callback, hide);
                                           })}));
             } else if (queuedWithoutBar) {
                 // Rewards queued without a moving bar have no endMissionBar to start the tick, so
                 // it is started here. If a finishing bar has started it already, startUpdatePopUp
                 // returns at once.
                 panel->run(act::sequence({act::delay(2.0), act::call([self] {
                                               if (UIFormDMission* p = self.get()) p->startUpdatePopUp();
                                           })}));
             }
         })}));
}

// This and the next three functions fix the slot and leave the work to updateMissionBar.
void UIFormDMission::updateUIEasyMissionBar(int increment, float progress, float target, Callback callback) {
    updateMissionBar(SlotEasy, increment, progress, target, std::move(callback));
}

void UIFormDMission::updateUINormalMissionBar(int increment, float progress, float target,
                                              Callback callback) {
    updateMissionBar(SlotNormal, increment, progress, target, std::move(callback));
}

void UIFormDMission::updateUIHardMissionBar(int increment, float progress, float target, Callback callback) {
    updateMissionBar(SlotHard, increment, progress, target, std::move(callback));
}

void UIFormDMission::updateUITimeMissionBar(int increment, float progress, float target, Callback callback) {
    updateMissionBar(SlotTime, increment, progress, target, std::move(callback));
}

// The progress is the total after the addition, while the increment is used for the "+n" label
// alone. Example for the normal slot: from 2 to 3 of 5 the goal is 60, and the bar climbs from 40
// in 20 frames.
void UIFormDMission::updateMissionBar(int slot, int increment, float progress, float target,
                                      Callback callback) {
    const BarLook& look = barLook(slot);
    const float goal = targetPercent(progress, target);
    // targetPercent clamps to 100, so the exact comparison also holds for progress beyond the
    // target. The reward is queued before the fill, but the tick that hands it out normally starts
    // when a completed bar ends.
    if (goal == 100.0f && !rewardPending[slot]) {
        rewardQueue.push_back(rewardCallback(slot, std::move(callback)));
        rewardPending[slot] = true;
        if (slot == SlotTime) sdk::calls().trackEvent("mission_success");
    }
    LocalProgressBar* missionBar = bar(look.bar);
    if (!missionBar) {
        // No bar to fill: the mission ends at once.
        percentOf(slot) = goal;
        endMissionBar(slot, progress);
        return;
    }
    cc::WeakNodeRef<UIFormDMission> self(this);
    // Shown half a second after the call, and half a second before the fill begins.
    auto showIncrement = [self, slot, increment] {
        UIFormDMission* panel = self.get();
        if (!panel) return;
        const BarLook& s = barLook(slot);
        panel->setLabel(s.incrementLabel, "+" + std::to_string(increment));
        feature::runAction(panel->element(s.incrementLabel), kIncrementLabelAction);
    };
    // The bar is looked up again, as a second has passed since the animation was set up.
    auto startFill = [self, slot, goal, target, progress] {
        UIFormDMission* panel = self.get();
        if (!panel) return;
        const BarLook& s = barLook(slot);
        feature::runAction(panel->element(s.icon), kIconAction);
        LocalProgressBar* b = panel->bar(s.bar);
        if (!b) return;
        b->setRefreshFunc([self, slot, goal, target, progress](LocalProgressBar* filling) {
            UIFormDMission* owner = self.get();
            if (!owner) {
                filling->setRefreshFunc({});
                return;
            }
            float& percent = owner->percentOf(slot);
            // Capping at the goal makes the final step equal to it, which the end test below
            // needs.
            percent = std::min(percent + barLook(slot).step, goal);
            filling->setPercent(percent, false);
            // The count runs along with the bar and is cut to whole numbers: 50 percent of 5 is
            // 2.5 and reads "2/5".
            owner->setCountOf(slot, static_cast<int>(percent / 100.0f * target));
            if (percent != goal) return;
            filling->setRefreshFunc({});
            // Leaves the filled bar in view for half a second before the slot is settled.
            filling->run(act::sequence({act::delay(0.5), act::call([self, slot, progress] {
                                            if (UIFormDMission* p = self.get())
                                                p->endMissionBar(slot, progress);
                                        })}));
        });
    };
    missionBar->run(act::sequence({act::delay(0.5), act::call(std::move(showIncrement)), act::delay(0.5),
                                   act::call(std::move(startFill))}));
}

void UIFormDMission::endMissionBar(int slot, float progress) {
    // Writes the exact count, since the one derived from the percent is cut down and rounding
    // could leave it one short.
    if (slot != SlotEasy) setCountOf(slot, static_cast<int>(progress));
    // An unfinished mission only stores its new progress. A finished one is stored by its reset
    // function, after the reward.
    if (percentOf(slot) != 100.0f) {
        MissionSystem::getInstance()->setDMission(missionValues);
        return;
    }
    // Raised when the bar completes, before the reward is confirmed. Easy and time-limited
    // missions keep no such count.
    if (slot == SlotNormal) MissionSystem::getInstance()->addNFinishTimes(1);
    if (slot == SlotHard) MissionSystem::getInstance()->addHFinishTimes(1);
    startUpdatePopUp();
    // The flag keeps several bars that finish together from each playing the sound.
    if (!completionSoundPlayed) {
        playSound(kCompleteSound);
        completionSoundPlayed = true;
    }
}

// ---- Rewards ----

void UIFormDMission::updatePopUpMask(int bits) {
    // Two uses in one: a value of zero or more clears those bits, a negative one recomputes all
    // four from missionValues. With easy and hard set, passing kEasyBit leaves hard.
    if (bits >= 0) {
        rewardMask &= ~bits;
        return;
    }
    if (missionValues.size() < MissionSystem::DMissionSize) return;
    auto setBit = [this](int bit, bool on) { rewardMask = on ? (rewardMask | bit) : (rewardMask & ~bit); };
    // A mission without its row is never complete.
    setBit(kEasyBit, missionValues[MissionSystem::EasyProgress] >= kEasyTarget);
    setBit(kNormalBit,
           slotHasRow(SlotNormal) && missionValues[MissionSystem::NormalProgress] >= getNMissionTarget());
    setBit(kHardBit,
           slotHasRow(SlotHard) && missionValues[MissionSystem::HardProgress] >= getHMissionTarget());
    setBit(kTimeBit,
           slotHasRow(SlotTime) && missionValues[MissionSystem::TimeLimitProgress] >= getTMissionTarget());
}

void UIFormDMission::startUpdatePopUp() {
    // Several bars may finish and each calls this; one timer serves them all.
    if (isScheduled(kPopUpKey)) return;
    schedule(
        kPopUpKey,
        [this](float) {
            // An empty queue does not stop the timer, since a bar still filling can bring the last
            // rewards; endUpdatePopUp stops it.
            if (rewardQueue.empty()) return;
            Callback next = rewardQueue.front();
            // The entry stays at the front until the way is free, so rewards appear one after
            // another, in queue order, and a wait loses none.
            if (cc::UIManager::getInstance()->isPopUpFormExit()) return;  // the next tick tries again
            rewardQueue.pop_front();
            if (next) next();
        },
        0.1);
}

void UIFormDMission::endUpdatePopUp(Callback callback) {
    // Called after each confirmed reward, but acts on the last alone. With easy and hard complete,
    // confirming easy leaves the hard bit set and returns; confirming hard empties the mask, stops
    // the timer and pulls the panel up with the callback.
    if (!isScheduled(kPopUpKey) || rewardMask != 0) return;
    unschedule(kPopUpKey);
    pullUp(std::move(callback), hideTimeLimitBar);
}

// Builds the queue entry for a slot. The goods are worked out when the entry runs, so they use the
// level current at that time, not the one at queueing.
UIFormDMission::Callback UIFormDMission::rewardCallback(int slot, Callback callback) {
    cc::WeakNodeRef<UIFormDMission> self(this);
    return [self, slot, callback] {
        if (!self.get()) return;
        // Only the easy and normal slots draw a random prop; the other two pass 1 to the reward
        // rule.
        int prop = 1;
        if (slot == SlotEasy || slot == SlotNormal) {
            std::srand(static_cast<unsigned>(engine::clock().unixSeconds()));
            prop = missionrules::randomProp(std::rand());
        }
        const std::vector<Goods> goods =
            missionrules::reward(slot, GameData::getInstance()->currentLevel, prop);
        UIFormItemget* shown = feature::popUpReward(goods, 1, [self, slot, goods, callback] {
            if (UIFormDMission* panel = self.get()) {
                // The panel is still there, so the mission is reset and the queue moves on as
                // well; without it, the goods alone are handed over.
                panel->confirmReward(slot, goods, callback);
            } else {
                UserManager::getInstance()->addItems(goods);  // the player keeps what was shown
            }
        });
        // Without the pop-up the reward is handed out at once and the panel goes on.
        if (!shown) {
            if (UIFormDMission* panel = self.get()) panel->confirmReward(slot, goods, callback);
        }
    };
}

// The order matters: the goods are added, the slot is reset and stored, then its pending flag and
// bit are cleared. endUpdatePopUp comes last because it tests the mask and would otherwise still
// see this slot as open.
void UIFormDMission::confirmReward(int slot, const std::vector<Goods>& goods, Callback callback) {
    for (const Goods& g : goods)
        UserManager::getInstance()->addItem(g.id, g.count);
    switch (slot) {
        case SlotEasy:
            resetEMission();
            break;
        case SlotNormal:
            resetNMission();
            break;
        case SlotHard:
            resetHMission();
            break;
        default:
            resetTMission();
            break;
    }
    rewardPending[slot] = false;
    updatePopUpMask(barLook(slot).bit);
    endUpdatePopUp(std::move(callback));
}

// Progress beyond the target is not carried over. setDMission stores the whole list, so progress
// just added to the other slots is saved along with this one.
void UIFormDMission::resetEMission() {
    missionValues.resize(MissionSystem::DMissionSize, 0);
    missionValues[MissionSystem::EasyProgress] = 0;
    MissionSystem::getInstance()->setDMission(missionValues);
    easyPercent = 0;
    if (LocalProgressBar* b = bar("or6")) b->setPercent(0, false);
    setUIEasyMissionPro(0);
}

void UIFormDMission::resetNMission() {
    missionValues.resize(MissionSystem::DMissionSize, 0);
    normalPercent = 0;
    if (LocalProgressBar* b = bar("or7")) b->setPercent(0, false);
    // Without a table there are no rows to draw from, so the count passed on is 0.
    const int rows = missionTable ? static_cast<int>(missionTable->normalMissions.size()) : 0;
    // The hard mission's type and the old normal type both go into the draw. The new type must be
    // set before the description, icon and count below, as all three look up the row through it.
    missionValues[MissionSystem::NormalKind] = missionrules::drawType(
        rows, missionValues[MissionSystem::HardKind], missionValues[MissionSystem::NormalKind]);
    missionValues[MissionSystem::NormalProgress] = 0;
    setUIMissionDes();
    setUIMissionIcon();
    setUINormalMissionPro(0);
    MissionSystem::getInstance()->setDMission(missionValues);
}

// Mirrors resetNMission with the roles swapped: here the normal mission's type is the other one
// handed to the draw.
void UIFormDMission::resetHMission() {
    missionValues.resize(MissionSystem::DMissionSize, 0);
    hardPercent = 0;
    if (LocalProgressBar* b = bar("or8")) b->setPercent(0, false);
    const int rows = missionTable ? static_cast<int>(missionTable->hardMissions.size()) : 0;
    missionValues[MissionSystem::HardKind] = missionrules::drawType(
        rows, missionValues[MissionSystem::NormalKind], missionValues[MissionSystem::HardKind]);
    missionValues[MissionSystem::HardProgress] = 0;
    setUIMissionDes();
    setUIMissionIcon();
    setUIHardMissionPro(0);
    MissionSystem::getInstance()->setDMission(missionValues);
}

void UIFormDMission::resetTMission() {
    missionValues.resize(MissionSystem::DMissionSize, 0);
    missionValues[MissionSystem::TimeLimitProgress] = 0;
    MissionSystem* missions = MissionSystem::getInstance();
    missions->setDMission(missionValues);
    // A start time of 0 lies so far back that the window counts as closed. The start time is not
    // part of missionValues, so it needs its own save.
    missions->tStartTime = 0;
    missions->saveTimeLimitMission();
}

// ---- The time-limited mission ----

void UIFormDMission::setTimeLimitMissionVisible(bool visible) {
    // No row, no bar: without a time-limit record the group stays hidden.
    visible = visible && feature::timeLimitRecord() != nullptr;
    cc::UIBase* open = element("or4");
    const bool openShown = open && open->isVisible();
    cc::UIBase* group = timeLimitGroup.get();
    // Falls back to a lookup when the group has not been cached yet.
    if (!group) group = element("or11");
    // The rest of the panel needs adjusting only when a visible group goes away on its own. With
    // hideTimeLimitBar set this is skipped, because pullUp then uses the move that hides the bar.
    if (group && group->isVisible() && !visible && !hideTimeLimitBar) {
        // With "or4" visible an action closes the gap; otherwise "or3" is simply shown again.
        if (openShown) {
            feature::runAction(this, kHideTimeBar);
        } else if (cc::UIBase* rest = element("or3")) {
            rest->setVisible(true);
        }
    }
    if (group) group->setVisible(visible);
    // MissionSystem is told the final state, after the record check above, not the one the caller
    // asked for.
    MissionSystem::getInstance()->tVisible = visible;
}

void UIFormDMission::showTMissionClock() {
    auto* clock = dynamic_cast<cc::UILabelBase*>(element("tb20"));
    // A clock that is already running is left alone, so initUI and showTimeLimitMission can both
    // ask for it.
    if (!clock || clock->isScheduled(kClockKey)) return;
    auto update = [clock] {
        const MissionSystem* missions = MissionSystem::getInstance();
        const int window = missions->tMissionParams.size() > 1 ? missions->tMissionParams[1] : 0;
        // Start 1000, window 600 and now 1540 leave 60 seconds.
        const int64_t left = missions->tStartTime + window - engine::clock().unixSeconds();
        // Clamped before the cast: a closed window shows zero rather than a negative time, and a
        // huge value cannot overflow the int.
        const int seconds = static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
        clock->setString(Tools::formatTime(seconds, true, false, false));
    };
    // Sets the text right away instead of leaving the old one until the first tick.
    update();
    clock->schedule(
        kClockKey, [update](float) { update(); }, 0.0);
}

// Plays the opening effect, pulls the panel down, holds it for a second, pulls it up and then runs
// the callback. It does not show the group itself: that must have happened before, or pullDown
// picks the move without the time bar.
void UIFormDMission::showTimeLimitMission(Callback callback) {
    showTMissionClock();
    cc::WeakNodeRef<UIFormDMission> self(this);
    auto afterEffect = [self, callback] {
        UIFormDMission* panel = self.get();
        if (!panel) return;
        panel->pullDown(
            [self, callback] {
                if (UIFormDMission* p = self.get()) p->pullUp(callback, false);
            },
            1.0f);
    };
    cc::UIBase* group = timeLimitGroup.get();
    // The effect is attached to the group, so without a group none is created.
    cc::ParticleGroup* effect =
        group ? cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(kOpenEffect)
              : nullptr;
    if (effect) {
        effect->setPosition(0, 0);
        effect->finishCallback = [afterEffect](cc::ParticleGroup*) { afterEffect(); };
        group->addChild(effect, 1);
    } else {
        // No effect to wait for: the panel moves at once.
        afterEffect();
    }
    playSound(kOpenSound);
}

}  // namespace orv
