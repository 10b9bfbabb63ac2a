/*
 * Draws a vertical bar with one marker per stage and animates it one stage up or all the way down.
 * The constructor reads the stage and stage count before it draws, because the bar height and the
 * markers are worked out from them. Both animations share a pattern: after a pause an action
 * installs a refresh function on the bar, which moves percent by a fixed step per call and removes
 * itself at the end. The callbacks reach the shared stage, percent and markers through weak
 * references, since the form can close while an animation waits or runs.
 */
#include "forms/feature/UIFormWinStreak.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "forms/feature/FeatureLookups.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace act = engine::act;

namespace {

constexpr const char* kRiseSound = "sounds/streak_rise_up.mp3";
constexpr const char* kSuccessSound = "sounds/streak_success.mp3";
constexpr const char* kFallSound = "sounds/streak_rise_down.mp3";
constexpr const char* kFailSound = "sounds/streak_fail.mp3";
constexpr int kVerticalUp = 3;

// Row j of the streak table, or null outside it.
const WinStreak* streakRow(int j) {
    const RDWinStreakData* table = WinStreakSystem::getInstance()->rdData;
    // Without a loaded table no stage has a row, and the markers keep the icons of their layout.
    if (!table || j < 0 || static_cast<size_t>(j) >= table->stages.size()) return nullptr;
    return &table->stages[static_cast<size_t>(j)];
}

void playSound(const char* path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f, nullptr);
}

}  // namespace

UIFormWinStreak::UIFormWinStreak(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    initData();
    initUI();
}

UIFormWinStreak::~UIFormWinStreak() {
    markers.clear();
}

double UIFormWinStreak::percentOf(int k, int count) {
    if (count <= 0) return 0;
    // Stage 3 of 8 gives 37.5. The tests below take a negative k to 0 and hold a stage beyond the
    // table at 100.
    const double p = static_cast<double>(k) * 100.0 / static_cast<double>(count);
    if (!(p > 0)) return 0;
    return std::min(p, 100.0);
}

void UIFormWinStreak::initData() {
    const WinStreakSystem* streak = WinStreakSystem::getInstance();
    stage = streak->stage;
    // A loaded table decides the count, so that markers match its rows; the system's own count
    // serves when there is no table.
    stageCount = streak->rdData ? static_cast<int>(streak->rdData->stages.size()) : streak->stageCount;
    // A stage past the count is logged but kept: percentOf then gives 100 and showUpAni returns at
    // once.
    if (stage > stageCount)
        engine::log::warn("win streak: stage %d beyond the %d stages of the table", stage, stageCount);
}

LocalProgressBar* UIFormWinStreak::bar() {
    return feature::find<LocalProgressBar>(this, kFormName, "tb5");
}

cc::UIBase* UIFormWinStreak::getMarker(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= markers.size()) return nullptr;
    // The result can be null for an index in range too, when its slot was left empty or the marker
    // node is gone.
    return markers[static_cast<size_t>(index)].get();
}

void UIFormWinStreak::initUI() {
    percent = static_cast<float>(percentOf(stage, stageCount));
    if (LocalProgressBar* b = bar()) {
        b->setVisible(true);
        b->setDirection(kVerticalUp);
        b->setPercent(percent, false);
    }
    markers.clear();
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (int j = 0; j < stageCount; ++j) {
        cc::UIBase* marker = ui->createUIControlByName(kFormName, "or5", true);
        // Holder names start at "tb6", so stage index 0 hangs in "tb6" and index 3 in "tb9".
        cc::UIBase* holder = findChildByName(kFormName, "tb" + std::to_string(j + 6));
        if (!marker || !holder) {
            markers.emplace_back();  // keeps the stage indexes of the markers after it
            continue;
        }
        feature::show(marker->findChildByName(kFormName, "or5"), true);
        const WinStreak* row = streakRow(j);
        if (auto* reached = feature::find<cc::UIAniBox>(marker, kFormName, "tb12")) {
            if (row) reached->setAnimationID(row->icon2);
            // The two icons of a marker exclude each other: at stage 3, indexes 0 to 2 show "tb12"
            // and the later ones "tb11".
            reached->setVisible(j < stage);
        }
        if (auto* ahead = feature::find<cc::UIAniBox>(marker, kFormName, "tb11")) {
            if (row) ahead->setAnimationID(row->icon1);
            ahead->setVisible(j >= stage);
        }
        holder->addChild(marker);
        marker->setPosition(0, 0);
        // The vector keeps only a weak reference; the marker itself hangs in the node tree under
        // its holder.
        markers.emplace_back(marker);
    }
}

void UIFormWinStreak::turnMarker(int index, bool reached, const std::string& effect) {
    cc::UIBase* marker = getMarker(index);
    if (!marker) return;
    if (cc::UIBase* spot = marker->findChildByName(kFormName, "or6")) {
        // A missing spot or effect group costs only the particles; the icons below are switched
        // all the same.
        if (cc::ParticleGroup* group =
                cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(effect))
            spot->addChild(group, kEffectZOrder);
    }
    feature::show(marker->findChildByName(kFormName, "tb11"), !reached);
    feature::show(marker->findChildByName(kFormName, "tb12"), reached);
}

void UIFormWinStreak::showUpAni(std::function<void()> done) {
    // Past the last stage there is nothing to rise to: no bar, no marker, no sound, no callback.
    if (stage >= stageCount) return;
    const int s = stage;
    // The stage moves on before the pause, so getStage reports the new stage while the bar still
    // stands at the old one. The callbacks below read this advanced value and therefore use stage
    // - 1 as the marker index.
    stage = s + 1;
    const float target = static_cast<float>(percentOf(s + 1, stageCount));
    cc::WeakNodeRef<UIFormWinStreak> self(this);
    run(act::sequence({act::delay(kStartDelay), act::call([self, target, done = std::move(done)] {
                           UIFormWinStreak* form = self.get();
                           if (!form) return;
                           LocalProgressBar* b = form->bar();
                           if (!b) {
                               // Without the bar the rise ends at once.
                               form->percent = target;
                               form->turnMarker(form->stage - 1, true,
                                                "streak_up_" + std::to_string(form->stage));
                               playSound(kSuccessSound);
                               if (done) done();
                               return;
                           }
                           // The step is measured from where the bar stands after the pause. Going
                           // from stage 2 to 3 of 8 means 25 to 37.5, so 12.5 / 50 = 0.25 per
                           // frame.
                           const float step = (target - form->percent) / kRiseFrames;
                           b->setRefreshFunc([self, target, step, done](LocalProgressBar* bar) {
                               UIFormWinStreak* owner = self.get();
                               if (!owner) {
                                   bar->setRefreshFunc({});
                                   return;
                               }
                               // Clamping to the target makes the end test below exact: rounding
                               // in the summed steps may cost one more frame but cannot overshoot.
                               owner->percent = std::min(target, owner->percent + step);
                               bar->setPercent(owner->percent, false);
                               if (owner->percent < target) return;
                               const int reached = owner->stage;
                               // Effect names count from 1 and markers from 0: reaching stage 3
                               // turns marker 2 with "streak_up_3".
                               owner->turnMarker(reached - 1, true, "streak_up_" + std::to_string(reached));
                               playSound(kSuccessSound);
                               bar->setRefreshFunc({});
                               if (done) done();
                           });
                           playSound(kRiseSound);
                       })}));
}

void UIFormWinStreak::showReturn2ZeroAni(std::function<void()> done) {
    // Each mark is the bar height at which a reached marker turns back: stage 3 of 8 gives 0, 12.5
    // and 25. The list sits behind a shared pointer because the captures of these lambdas are
    // const, yet the refresh function has to pop marks from it.
    auto marks = std::make_shared<std::vector<float>>();
    for (int k = 0; k < stage && stageCount > 0; ++k)
        marks->push_back(static_cast<float>(k) * 100.0f / static_cast<float>(stageCount));
    cc::WeakNodeRef<UIFormWinStreak> self(this);
    run(act::sequence({act::delay(kStartDelay), act::call([self, marks, done = std::move(done)] {
                           UIFormWinStreak* form = self.get();
                           if (!form) return;
                           LocalProgressBar* b = form->bar();
                           if (!b) {
                               // Without the bar every reached marker turns back at once.
                               form->percent = 0;
                               // There is one mark per reached stage, so counting down from the
                               // size turns the markers back from the highest to the lowest.
                               for (int m = static_cast<int>(marks->size()); m > 0; --m)
                                   form->turnMarker(m - 1, false, "streak_down_" + std::to_string(m));
                               form->run(act::sequence({act::delay(kEndDelay), act::call([done] {
                                                            if (done) done();
                                                        })}));
                               return;
                           }
                           // Dividing the current height makes a fall take about 100 frames from
                           // any stage: from 37.5 the step is -0.375.
                           const float step = -form->percent / kFallFrames;
                           b->setRefreshFunc([self, marks, step, done](LocalProgressBar* bar) {
                               UIFormWinStreak* owner = self.get();
                               if (!owner) {
                                   bar->setRefreshFunc({});
                                   return;
                               }
                               // The floor of 0 is also the lowest mark, so the bar does reach it
                               // and the list empties.
                               owner->percent = std::max(0.0f, owner->percent + step);
                               bar->setPercent(owner->percent, false);
                               // This branch runs on the frame after the last mark was popped, or
                               // on the first frame when no stage had been reached.
                               if (marks->empty()) {
                                   bar->run(act::sequence({act::delay(kEndDelay), act::call([done] {
                                                               if (done) done();
                                                           })}));
                                   // With the refresh function removed, later frames cannot queue
                                   // the callback again.
                                   bar->setRefreshFunc({});
                                   return;
                               }
                               // The last mark is the highest one left. With marks 0, 12.5 and 25,
                               // marker 2 turns back once the bar is at 25 or lower, marker 1 at
                               // 12.5 and marker 0 at 0, with at most one marker per frame.
                               if (owner->percent > marks->back()) return;
                               const int left = static_cast<int>(marks->size());
                               owner->turnMarker(left - 1, false, "streak_down_" + std::to_string(left));
                               playSound(kFailSound);
                               marks->pop_back();
                           });
                           playSound(kFallSound);
                       })}));
}

void UIFormWinStreak::setExitButtonVisible(bool visible) {
    feature::show(findChildByName(kFormName, "bt1"), visible);
}

void UIFormWinStreak::setExitButtonCallback(cc::UITouchCallback callback) {
    if (cc::UIBase* exit = findChildByName(kFormName, "bt1")) exit->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
