// orv::UIFormWinStreak: "streak", the win streak's vertical bar "tb5" with one marker per stage (a
// copy of "or5" in "tb6", "tb7", ...: the stage's icon "tb11" before it is reached, "tb12" once it
// is). It animates the rise to the next stage and the fall back to zero when a streak is lost:
//
//   auto* streak = dynamic_cast<orv::UIFormWinStreak*>(ui->popUpFormByName("streak", false));
//   if (streak) streak->showUpAni([] { WinStreakSystem::getInstance()->updateStage(); });
//
// The form reads WinStreakSystem once, when it is built, and never changes it. Both animations move
// the bar a fixed step per frame (50 frames up, 100 frames down) after a 0.5 s pause.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace orv {

class LocalProgressBar;

class UIFormWinStreak : public cc::CreateSimpleT<UIFormWinStreak, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "streak";
    static constexpr int kRiseFrames = 50;
    static constexpr int kFallFrames = 100;
    static constexpr double kStartDelay = 0.5;
    static constexpr double kEndDelay = 0.5;
    static constexpr int kEffectZOrder = 10000;

    explicit UIFormWinStreak(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormWinStreak() override;

    // stage and stage count from WinStreakSystem.
    void initData();
    // The bar at stage x 100 / stage count and one marker per stage.
    void initUI();
    // Rises one stage; `done` (may be empty) runs on the frame the bar reaches the new stage. At the
    // last stage already it does nothing (`done` does not run).
    void showUpAni(std::function<void()> done);
    // Falls to zero, turning each reached marker back on the way; `done` runs 0.5 s after the frame
    // that finds no stage left. The form's stage is not changed.
    void showReturn2ZeroAni(std::function<void()> done);
    void setExitButtonVisible(bool visible);
    void setExitButtonCallback(cc::UITouchCallback callback);

    // k x 100 / count in double precision, 0 when not above 0 and 100 from 100 on.
    static double percentOf(int k, int count);

    int getStage() const { return stage; }
    int getStageCount() const { return stageCount; }
    float getPercent() const { return percent; }
    // The marker of a stage index, or null (none built for it).
    cc::UIBase* getMarker(int index) const;

private:
    LocalProgressBar* bar();
    // Switches marker `index` to its reached (or not reached) icon, with the effect group of `effect`.
    void turnMarker(int index, bool reached, const std::string& effect);

    int stage = 0;
    int stageCount = 0;
    float percent = 0;
    std::vector<cc::WeakNodeRef<cc::UIBase>> markers;
};

}  // namespace orv
