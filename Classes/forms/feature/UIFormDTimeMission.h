// orv::UIFormDTimeMission: the pop-up "t_mission" of the time-limited mission: its text "tb1", a bar
// "or4" with its count "tb2", the window's count-down "tb4", the go button "bt1" (its behaviour is the
// editor data's) and, once done, the claim button "bt2". Building the form starts the mission's
// window: MissionSystem's start time becomes now and is stored.
//
//   auto* form = dynamic_cast<orv::UIFormDTimeMission*>(ui->popUpFormByName("t_mission", false));
//   if (form) form->switchState(false);   // running (the map's entry queue); true: done (the paged menu)
//
// The claim hands out one bomb, one fire ball and 5 coins. The caller has already ended the mission
// in storage when it opens the done state, so the items are added with the claim itself and
// "item_get" only shows them.
#pragma once

#include <cstdint>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

class UIFormDTimeMission : public cc::CreateSimpleT<UIFormDTimeMission, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "t_mission";
    static constexpr const char* kClockKey = "TMissionClock";

    explicit UIFormDTimeMission(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormDTimeMission() override;

    // Text, bar at 0, "0 / target" and the count-down.
    void initUI();
    // Running: the go button. Done: the bar fills 1 percent per frame, then the claim shows.
    void switchState(bool done);

    const TMission& getRecord() const { return record; }
    int64_t getStartTime() const { return startTime; }

private:
    void claim();

    TMission record;
    int64_t startTime = 0;
    bool claimed = false;
};

}  // namespace orv
