// orv::UIFormDailybonus: the seven-day daily bonus "dailybonus". It shows the seven days of the cycle
// ("or8".."or14", one cell copied from "or4" each: its day card, the claimed mark "or5" on the days
// before the current one and the to-claim mark "or6" on the current one), the count-down "tb2" to
// the next claim, and the claim buttons: "bt4" the free claim, "bt5" a rewarded video that doubles
// the day's reward (twice the reward as the day's first claim, the reward once more after the free
// claim), and "bt3", shown once no claim is left, which closes the form. Claims go through
// "item_get" and are made when it is confirmed: DBSystem moves the cycle and the claim times, the
// player gets the items and "RefreshDBRedPoint" is broadcast. A day the reward table lacks shows no
// cell and is claimed for nothing.
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormDailybonus : public cc::CreateSimpleT<UIFormDailybonus, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "dailybonus";
    static constexpr const char* kCountDownKey = "updateCntDown";
    static constexpr int kVideoRewardKind = 5;

    explicit UIFormDailybonus(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormDailybonus() override;

    // The seven cells: days before `currentDay` claimed, `currentDay` marked to claim.
    void initBonus(int currentDay);
    // The holder of a day's cell: "or8".."or14" for days 0..6, "" otherwise.
    static std::string getDayStr(int day);
    // The count-down text, the new-day check and the one-second timer.
    void startUpdateCntDown();
    // Buttons and marks by the claim flags and the video offer.
    void updateVisible();
    // Pops up the reward of dayIndex; the claim is made when it is confirmed.
    void getReward(bool video);

    int getDayIndex() const { return dayIndex; }
    bool isVideoReady() const { return videoReady; }

private:
    // The touch-end of "bt5": the video is asked for.
    void startVideoClaim();
    // The cycle day the claims pay: the current one, or the one just claimed when the video may
    // still double it.
    int claimDay() const;
    // Once the next claim is open and the free claim was taken: clears both claim flags, and the
    // claim day and the cells follow the new day.
    void clearFlagsOnNewDay();

    int dayIndex = 0;
    bool videoReady = false;
};

}  // namespace orv
