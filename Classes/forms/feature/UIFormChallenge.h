// orv::UIFormChallenge: the daily-challenge calendar "chanllenge", page 4 of the paged main menu. It
// shows one month as 42 day cells (copies of "or54" in the holders "or11".."or52", Sunday first):
// empty, locked, done (with a wandering crown shine) or playable; a playable day is picked with its
// check box "or7" and started with "bt3" through the pre-level form. It also shows the stars ("tb3",
// the number and "/5"), the star gift in "tb10" (five stars buy it with "bt4"), the month's trophy in
// "or3", and the crown that flies from the day just won to "or66" when the paged menu opens here
// after a won challenge level. State lives in ChallengeSystem; the form keeps display state only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/menu/CXPageDelegate.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace orv {

class LocalCheckBox;

class UIFormChallenge : public cc::CreateSimpleT<UIFormChallenge, cc::UICustomBase>, public CXPageDelegate {
public:
    static constexpr const char* kFormName = "chanllenge";
    static constexpr const char* kCrownTimerKey = "ShowCrown";
    static constexpr int kCellCount = 42;
    static constexpr int kGiftPrice = 5;

    using Callback = std::function<void()>;
    using RewardList = std::vector<std::pair<int, int>>;

    explicit UIFormChallenge(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormChallenge() override;

    void onStageEnter() override;

    // Today, the page, the stars, the day just won and the chosen level from ChallengeSystem.
    void initData();
    // Builds (first build) or refreshes the page: cells, buttons, stars, trophy, gift and shine.
    void initUI(bool firstBuild, bool pageChanged);
    void setUIDateByIdx(int cell, bool firstBuild);
    // The day number in the weekday label, or in the weekend label on Saturday and Sunday.
    void setUIWeekend(cc::UIBase* cell, const std::string& weekdayLabel, const std::string& weekendLabel,
                      int day, bool weekend);
    void enterForm() override;
    // Whether the challenge tab shows its red dot.
    bool hasRedPointExist();
    void resetForm();

    // ---- Star gift, trophy and crown ----
    // The gift in "tb10"; the callback runs once the gift stands still.
    void initStarReward(bool firstBuild, bool pageChanged, Callback callback);
    // The trophy of the page in "or3".
    void initTrophy(bool unused = false);
    // The trophy's show with the complete-month art, then the monthly reward; the callback runs
    // when the show ends (at once when there is no trophy to show).
    void showTrophyAni(Callback callback);
    // The crown flight from the day just won; `menu` is the paged main menu, whose touch is locked
    // until the flight (and a month's trophy) ends and the callback has run.
    void showFinishAni(cc::UIBase* menu, Callback callback);
    void showCrownAni();
    void stopCrownAni();

    // ---- State, for the paged menu and tests ----
    int getDoneCount() const { return doneCount; }
    int getStarCount() const { return starCount; }
    int getSelectedLevel() const { return selectedLevel; }
    int getFinishedCell() const { return finishedCell; }
    const std::vector<int>& getDoneCells() const { return doneCells; }
    int getShineIndex() const { return shineIndex; }
    cc::UIBase* getDayCell(int cell) const;
    LocalCheckBox* getSelectedBox() const { return selectedBox.get(); }
    const RewardList& getRewardList(int which) const { return rewardLists[which == 0 ? 0 : 1]; }

private:
    void onCellTapped(LocalCheckBox* box, int level);
    void startLevel();
    void claimStarGift();
    void showStars();
    // The crown's arrival at "or66" and the settling after it.
    void crownArrived(cc::UIBase* menu, Callback callback);
    void settleAfterCrown(cc::UIBase* menu, Callback callback);
    bool monthComplete() const;
    cc::UIBase* element(const std::string& name);

    cc::WeakNodeRef<LocalCheckBox> selectedBox;
    int doneCount = 0;
    int selectedLevel = -1;
    std::array<cc::WeakNodeRef<cc::UIBase>, kCellCount> dayCells;
    std::vector<int> doneCells;
    int shineIndex = 0;
    int starCount = 0;
    std::array<RewardList, 2> rewardLists;
    int finishedCell = -1;
};

}  // namespace orv
