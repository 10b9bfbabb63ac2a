// orv::UIFormMainMenuTemp: the form "map_a", the main form of the single-map menu (scene 6), used
// while the paged main menu is switched off. The twin of orv::UIFormMainMenu ("map") without the
// paged menu: no hooks, no touch lock to share, and its own leaderboard and achievement buttons.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/menu/MapFormCommon.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

class ScrollMap;

namespace orv {

class UIFormDMission;

class UIFormMainMenuTemp : public cc::CreateSimpleT<UIFormMainMenuTemp, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "map_a";
    static constexpr bool kPaged = false;
    // Its queue announces the login-days achievement ("achieve_s").
    static constexpr bool kLoginAchievement = true;

    explicit UIFormMainMenuTemp(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormMainMenuTemp() override;

    void initScrollMap(ScrollDir dir);
    void checkPopForm();
    void startPopUpForm(ScrollFlag flag);
    void initRank();
    void updateRankUI();
    void rankLeagueUpdate();
    void initWinStreakBar();
    void initWinStreakOther();
    // The leaderboard button "bt13" with "or64" and the achievement button "bt12" with "or62".
    void initLeaderboard();
    void initAchievement();
    void checkTimeLimitMissionVisible();
    void checkIconFly(std::function<void()> done);
    void setCustomTouchEnable(bool on);

    static int _enterMapTimes;

    UIFormDMission* _missionPanel = nullptr;
    ScrollMap* _scrollMap = nullptr;
    bool _isBusy = false;
    float _increAniDelay = 0;
    std::vector<std::string> _popUpQueue;

private:
    void refreshAchievementDot();
};

}  // namespace orv
