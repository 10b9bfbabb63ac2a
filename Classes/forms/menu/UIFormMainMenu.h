// orv::UIFormMainMenu: the form "map", the level-map page (page 2) of the paged main menu. It holds
// the scrolling level map, the daily-mission panel ("d_mission" in "or31"), the play button of the
// top level, the coin count, the league button, the win-streak bar and red dots, and runs the queue
// of entry pop-ups once the map's unlock animation has called back. The paged menu hands it three
// hooks: the pager, a page-show function and the page gate, which holds the queue while another
// page shows.
//
// Its twin for the single-map menu is orv::UIFormMainMenuTemp ("map_a").
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/menu/CXPageDelegate.h"
#include "forms/menu/MapFormCommon.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

class CXPageView;
class ScrollMap;

namespace orv {

class UIFormDMission;

class UIFormMainMenu : public cc::CreateSimpleT<UIFormMainMenu, cc::UICustomBase>, public CXPageDelegate {
public:
    static constexpr const char* kFormName = "map";
    // The paged menu's page: the queue's markers and the end of a league step its touch lock.
    static constexpr bool kPaged = true;
    static constexpr bool kLoginAchievement = false;

    explicit UIFormMainMenu(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormMainMenu() override;

    void initScrollMap(ScrollDir dir);
    // Fills the entry pop-up queue (once, from the constructor).
    void checkPopForm();
    // Starts the queue's timer (later calls do nothing) and gives back the paged menu's touch-lock
    // step taken by initScrollMap.
    void startPopUpForm(ScrollFlag flag);
    // The league button (count-down, level, place and the last gain).
    void initRank();
    void updateRankUI();
    void rankLeagueUpdate();
    // The win-streak corner: the unlock bar, or the button or the count-down to the daily window.
    void initWinStreakBar();
    void initWinStreakOther();
    // Nothing calls these two: the mission panel's time-limit bar while the window is open, and the
    // flight of a newly unlocked tab's icon (achievements, leaderboard) before `done`.
    void checkTimeLimitMissionVisible();
    void checkIconFly(std::function<void()> done);
    // The form's own touch and a step of the paged menu's lock.
    void setCustomTouchEnable(bool on);
    cc::UIBase* getNewMainMenu();

    static int _enterMapTimes;

    UIFormDMission* _missionPanel = nullptr;
    ScrollMap* _scrollMap = nullptr;
    CXPageView* _pager = nullptr;
    bool _isBusy = false;
    float _increAniDelay = 0;
    std::function<void(int)> _showPageFunc;
    std::function<bool(int)> _pageGate;
    cc::UIBase* _runningForm = nullptr;
    std::vector<std::string> _popUpQueue;
};

}  // namespace orv
