/*
 * Accumulates achievement values, turns totals into stages and keeps the result in the settings. A
 * fed value passes through counts, which checks the switch, the row and the unlock level, then
 * addAcumulate, which applies the rule of the row's kind, and then the checkStage that reports new
 * stages and collects toasts. load must run first, since it connects the table that gives the
 * thresholds. The archives map is the shared state, and saveArchive writes it out whole.
 */
#include "player/AchievementSystem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "app/SdkCalls.h"
#include "app/config/RemoteConfig.h"
#include "engine/core/node.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/AchievementToastForm.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

constexpr int kLoginDaysId = 15;
constexpr int kWinRunId = 10;
constexpr int kUnlockScanRows = 17;  // rows 0 to 16 carry unlock levels the map marks

// The sum is made in long long and then clamped, so INT_MAX plus 1 stays INT_MAX instead of
// overflowing.
int saturatedAdd(int a, int b) {
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

bool switchedOn() {
    return RemoteConfig::getAchiRemoveConfig();
}

int topLevel() {
    return UserManager::getInstance()->userRef->topLevelId;
}

}  // namespace

// The table is connected before the records are read because stageOf needs its thresholds. A
// record reads id_total_extra, then one day per stage, then the rewarded stages. With thresholds
// 10, 50, 100 the record 7_60_0_19000_19005_0 gives stage 2, two days and stage 0 as rewarded.
void AchievementSystem::load() {
    if (auto* reader = orv::RunDataManager::find<orv::RDAchievementData>()) rows = &reader->achievements;

    for (const std::string& piece : Tools::split(readSetting(SettingsKeys::Achievement_ArchiveVec), ",")) {
        const std::vector<std::string> fields = Tools::split(piece, "_");
        // Also drops an empty piece, such as the one that may follow the comma saveArchive puts
        // after the last record.
        if (fields.size() < 3) continue;
        const int id = Tools::readField(fields[0]);
        AchievementArchive archive;
        archive.total = Tools::readField(fields[1]);
        archive.extra = Tools::readField(fields[2]);
        // The stage is not stored but worked out from the total. It also marks where the days end
        // and the rewarded stages begin, so the split relies on one saved day per stage.
        archive.stage = stageOf(id, archive.total);
        const size_t stage = static_cast<size_t>(archive.stage);
        // With fewer days than stages the split point is unknown, and both lists stay empty while
        // total and extra are kept.
        if (fields.size() >= 3 + stage) {
            for (size_t i = 3; i < 3 + stage; ++i)
                archive.stageDays.push_back(Tools::readField(fields[i]));
            for (size_t i = 3 + stage; i < fields.size(); ++i)
                archive.rewardedStages.insert(Tools::readField(fields[i]));
        }
        archives[id] = std::move(archive);
    }

    // The day is taken here, and getContinueLoginInDaysDelta compares against this value rather
    // than asking for the day again.
    today = Tools::getRealDays();
    lastLoginDays = readSetting(SettingsKeys::Achievement_LastLoginInDays);
}

// The id is the index into the table, so the order of the rows matters.
const orv::AchievementData* AchievementSystem::row(int id) const {
    if (!rows || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return &(*rows)[static_cast<size_t>(id)];
}

// The index of the first threshold above the total equals the number of thresholds reached,
// provided they ascend. With 10, 50, 100: 9 gives 0, 10 gives 1, 60 gives 2 and 100 gives 3. An id
// without a row gives 0.
int AchievementSystem::stageOf(int id, int total) const {
    const orv::AchievementData* data = row(id);
    if (!data) return 0;
    const auto& thresholds = data->thresholds;
    const auto it = std::find_if(thresholds.begin(), thresholds.end(), [total](int t) { return t > total; });
    return static_cast<int>(it - thresholds.begin());
}

bool AchievementSystem::counts(int id) const {
    const orv::AchievementData* data = row(id);
    return data && switchedOn() && topLevel() >= data->unlockLevel;
}

void AchievementSystem::addAcumulate(int id, int value) {
    const orv::AchievementData* data = row(id);
    if (!data) return;
    // Creates an empty archive for an id fed for the first time. The stage is only read here;
    // checkStage raises it afterwards.
    AchievementArchive& a = archives[id];
    const std::vector<int>& t = data->thresholds;
    const int n = static_cast<int>(t.size());
    // Kinds 3 to 5 stop at the next threshold; without thresholds they have none and keep still.
    const bool stepped = data->kind == KindStepSum || data->kind == KindStepMax || data->kind == KindStreak;
    if (stepped && n == 0) return;
    // With thresholds 10, 50, 100, stage 0 gives next 10 and after 50. At stage 2 and beyond the
    // clamp makes both 100, which caps the total at the last threshold.
    const int next = stepped ? t[static_cast<size_t>(std::clamp(a.stage, 0, n - 1))] : 0;
    const int after = stepped ? t[static_cast<size_t>(std::clamp(a.stage + 1, 0, n - 1))] : 0;

    switch (data->kind) {
        case KindSum:
            a.total = saturatedAdd(a.total, value);
            break;
        case KindMax:
            a.total = std::max(a.total, value);
            break;
        case KindStepSum:
            a.total = saturatedAdd(a.total, value);
            // One feed gains at most one stage. At stage 0 with thresholds 10, 50, 100, a total of
            // 8 plus 50 makes 58, which passes 50 and falls back to 10; 8 plus 30 stays at 38.
            if (a.total >= after) a.total = next;
            a.extra = a.total;
            break;
        case KindStepMax:
            // extra keeps the best value uncapped while the total stops at the next threshold: 70
            // at stage 0 gives extra 70 and total 10. checkStage clears extra when a stage is
            // gained.
            a.extra = std::max(a.extra, value);
            a.total = std::max(a.total, value);
            if (a.total >= next) a.total = next;
            break;
        case KindStreak:
            // A negative value breaks the streak, whatever its size. The win run restarts at 0,
            // the login days at 1 because today is already the first day of the new streak.
            if (value < 0) {
                if (id == kWinRunId) a.extra = 0;
                if (id == kLoginDaysId) a.extra = 1;
            } else {
                a.extra = saturatedAdd(a.extra, value);
            }
            // The total holds the best streak, so a break does not lower it. After 4 login days
            // and a gap, extra is 1 and the total still 4.
            a.total = std::max(a.total, a.extra);
            if (a.total >= after) a.total = next;
            break;
        default:  // kind 2 and unknown kinds accumulate nothing
            break;
    }
}

void AchievementSystem::checkStage(int id, std::vector<AchievementToast>& toasts, bool setStage) {
    const auto found = archives.find(id);
    if (found == archives.end()) return;
    AchievementArchive& a = found->second;
    const orv::AchievementData* data = row(id);
    const int reached = stageOf(id, a.total);
    const int old = a.stage;
    const std::string event = id2FirebaseStr(id);

    // Goes through each stage gained since the last check. From old 1 to reached 3 it reports
    // stage2 and stage3 and adds two toasts and two days.
    for (int i = old; i < reached; ++i) {
        if (!event.empty()) {
            char stage[24];
            std::snprintf(stage, sizeof stage, "stage%d", i + 1);
            sdk::calls().trackEvent(event.c_str(), stage);
        }
        const size_t s = static_cast<size_t>(i);
        std::string label;
        cc::AnimationID icon;
        // A stage missing from one of the lists still gets a toast, with an empty label and a
        // default icon.
        if (data && s < data->stageTexts4.size() && s < data->stageTexts3.size() &&
            s < data->stageIcons1.size()) {
            label = data->stageTexts4[s] + "_" + data->stageTexts3[s];
            icon = data->stageIcons1[s];
        }
        toasts.emplace_back(std::move(label), icon);
        a.stageDays.push_back(Tools::getRealDays());
    }

    if (data && data->kind == KindStepMax && old < reached && reached != 10) a.extra = 0;
    // With setStage false the old stage remains, so a later call would report the same stages
    // again.
    if (setStage) a.stage = reached;
}

void AchievementSystem::checkStage(int id, int value, std::vector<AchievementToast>& toasts) {
    if (!counts(id)) return;
    addAcumulate(id, value);
    checkStage(id, toasts, true);
    saveArchive();
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
}

void AchievementSystem::checkStage(const std::vector<int>& ids, const std::vector<int>& values,
                                   std::vector<AchievementToast>& toasts, engine::Node* host) {
    bool changed = false;
    const size_t count = std::min(ids.size(), values.size());
    for (size_t i = 0; i < count; ++i) {
        // Ids that do not count are skipped one by one, so the rest of the batch still goes
        // through.
        if (!counts(ids[i])) continue;
        addAcumulate(ids[i], values[i]);
        checkStage(ids[i], toasts, true);
        // A value of 0 still has its stages checked but does not by itself cause a save or a
        // refresh.
        changed = changed || values[i] != 0;
    }
    if (host && !toasts.empty()) {
        // Reversed because popToasts takes from the back, so toasts appear in the order they were
        // earned. The caller's list is copied, not emptied.
        std::vector<AchievementToast> pending(toasts.rbegin(), toasts.rend());
        popToasts(host, std::move(pending));
    }
    if (changed) {
        saveArchive();
        cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("RefreshUIAchieve", true);
    }
}

// The host must not be null; the caller checks it. A pending run is cancelled first, and its
// remaining toasts are dropped with it.
void AchievementSystem::popToasts(engine::Node* host, std::vector<AchievementToast> toasts) {
    if (host->isScheduled(kPopSchedule)) host->unschedule(kPopSchedule);
    // The list lives in the callback, which ends with the schedule (and so with the host).
    auto list = std::make_shared<std::vector<AchievementToast>>(std::move(toasts));
    host->schedule(
        kPopSchedule,
        [host, list](float) {
            if (!list->empty()) {
                // A toast that cannot be built is skipped; the next one follows on time.
                AchievementToastForm::popUp(list->back());
                list->pop_back();
            }
            // Kept as the last statement, since unscheduling may release this callback along with
            // the captured host and list.
            if (list->empty()) host->unschedule(kPopSchedule);
        },
        kToastInterval);
}

// Gives the day's step once, since recording today makes the next call return 0. With 100 as the
// last day, 101 gives 1 and 103 gives -1. While the feature is off or locked nothing is recorded,
// so the day can still be counted later.
int AchievementSystem::getContinueLoginInDaysDelta() {
    if (lastLoginDays == today) return 0;
    const orv::AchievementData* data = row(kLoginDaysId);
    if (!switchedOn() || !data || topLevel() < data->unlockLevel) return loginDelta;
    loginDelta = today == lastLoginDays + 1 ? 1 : -1;
    lastLoginDays = today;
    writeSetting(SettingsKeys::Achievement_LastLoginInDays, lastLoginDays);
    return loginDelta;
}

// With three stages reached and rewards 0 and 2 taken, the answer is 1.
int AchievementSystem::getInitStage(int id) const {
    const auto found = archives.find(id);
    if (found == archives.end()) return 0;
    const AchievementArchive& a = found->second;
    for (int i = 0; i < a.stage; ++i) {
        if (!a.rewardedStages.contains(i)) return i;
    }
    return a.stage;
}

void AchievementSystem::addRewardGet(int id, int stage) {
    const auto found = archives.find(id);
    // A reward already noted returns early and saves the write.
    if (found == archives.end() || found->second.rewardedStages.contains(stage)) return;
    found->second.rewardedStages.insert(stage);
    saveArchive();
}

bool AchievementSystem::isUnlockLvl(int level) const {
    if (!switchedOn() || !rows) return false;
    const size_t scan = std::min(rows->size(), static_cast<size_t>(kUnlockScanRows));
    for (size_t i = 0; i < scan; ++i) {
        if ((*rows)[i].unlockLevel == level) return true;
    }
    return false;
}

// Writes the layout that load reads, days before rewarded stages. Neither the records nor the
// rewarded stages have a fixed order, and load does not need one; the days keep the order in which
// they were added.
void AchievementSystem::saveArchive() const {
    std::string text;
    char field[48];
    for (const auto& [id, a] : archives) {
        std::snprintf(field, sizeof field, "%d_%d_%d", id, a.total, a.extra);
        text += field;
        for (int day : a.stageDays) {
            std::snprintf(field, sizeof field, "_%d", day);
            text += field;
        }
        for (int stage : a.rewardedStages) {
            std::snprintf(field, sizeof field, "_%d", stage);
            text += field;
        }
        text += ",";
    }
    writeSetting(SettingsKeys::Achievement_ArchiveVec, text);
}

std::string AchievementSystem::id2FirebaseStr(int id) {
    // The position is the achievement id, so entries must not be moved: 10 is kWinRunId and 15 is
    // kLoginDaysId. Ids outside the list give an empty string, for which checkStage sends no
    // event.
    static constexpr const char* kNames[] = {
        "ach_clearball",
        "ach_dropball",
        "ach_use_bomb",
        "ach_use_fireball",
        "ach_use_swap",
        "ach_use_add5_prelevel",
        "ach_use_lightball_prelevel",
        "ach_level_complete_sum",
        "ach_3star_complete_sum",
        "ach_highscore",
        "ach_continuous_pass_number",
        "ach_revival_sum",
        "ach_cost_coin_sum",
        "ach_success_0step",
        "ach_fail_number",
        "ach_continuous_sign_day",
    };
    if (id < 0 || id >= static_cast<int>(std::size(kNames))) return {};
    return kNames[id];
}

// Raises the stage to match the total without toasts, analytics or days. Taking the maximum means
// it does not lower a stage.
void AchievementSystem::updateStage(int id) {
    const auto found = archives.find(id);
    if (found == archives.end()) return;
    found->second.stage = std::max(found->second.stage, stageOf(id, found->second.total));
    saveArchive();
}

// Restarts a streak with the same values as the negative branch of addAcumulate. The total is
// untouched and nothing is saved here; other ids are left alone.
void AchievementSystem::resetAddWithReset(int id) {
    const auto found = archives.find(id);
    if (found == archives.end()) return;
    if (id == kWinRunId) found->second.extra = 0;
    if (id == kLoginDaysId) found->second.extra = 1;
}

// Looks only at the thresholds for the given value; the player's archive plays no part.
int AchievementSystem::getStageByAcc(int id, int value) const {
    return stageOf(id, value);
}
