#include "forms/menu/UIFormMainMenuTemp.h"

#include "app/sdk/VelmSDK.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"

namespace orv {

int UIFormMainMenuTemp::_enterMapTimes = 0;

UIFormMainMenuTemp::UIFormMainMenuTemp(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    ++_enterMapTimes;
    VelmSDK::closeBanner();
    MissionSystem::getInstance()->checkMissionOpen(UserManager::getInstance()->userRef->topLevelId);
    RankSystem::getInstance()->load();

    cc::UIManager* ui = cc::UIManager::getInstance();
    if (auto* panel = dynamic_cast<UIFormDMission*>(ui->createFormByName("d_mission", true))) {
        if (cc::UIBase* holder = findChildByName(kFormName, "or31")) {
            _missionPanel = panel;
            holder->addChild(panel);
        }
    }
    initRank();
    ui->registerUIRefreshFunctionWithName("RefreshUIRank", this, [this] { initRank(); });
    initScrollMap(SCROLL_DIR_LEVEL);
    checkPopForm();
    initLeaderboard();
    initAchievement();
    mapform::initPlayButton(this, _scrollMap);
    mapform::initCounters(this);
    initWinStreakBar();
    refreshAchievementDot();
    ui->registerUIRefreshFunctionWithName("RefreshUIAchieve", this, [this] { refreshAchievementDot(); });
}

UIFormMainMenuTemp::~UIFormMainMenuTemp() = default;

void UIFormMainMenuTemp::refreshAchievementDot() {
    menu::setVisible(findChildByName(kFormName, "tb15"), menu::achievementRewardWaiting());
}

void UIFormMainMenuTemp::initScrollMap(ScrollDir dir) {
    _scrollMap = ScrollMap::create();
    if (!_scrollMap) return;
    _scrollMap->initScroll(this);
    setTouchEnable(false);
    if (dir == SCROLL_DIR_BOTTOM)
        _scrollMap->jumpToBottom();
    else if (dir == SCROLL_DIR_TOP)
        _scrollMap->jumpToTop();
    else
        _scrollMap->jumpToLevelId(GameData::getInstance()->currentLevel);
    _scrollMap->unLockNewLevel([this](int, int unlocked) {
        ScrollFlag flag;
        if (!mapform::scrollFlagOf(unlocked, &flag)) return;
        // With the mission panel, its increment animation (UIFormDMission::showIncreAni with
        // _increAniDelay) plays first and starts the queue from its continuation.
        startPopUpForm(flag);
    });
    if (cc::UIBase* holder = findChildByName(kFormName, "tb1")) holder->addChild(_scrollMap);
}

void UIFormMainMenuTemp::checkPopForm() {
    _popUpQueue.emplace_back(mapform::kTouchOpenMarker);
    GameData* game = GameData::getInstance();
    if (game->newLevelUnlocked || game->leftLevelFromPause) _popUpQueue.emplace_back("standby");
    // The time-limited mission, league, login-days achievement, free-coin, win-streak, daily-bonus,
    // rating and update entries are appended here, between the pre-level form and the closing marker.
    _popUpQueue.emplace_back(mapform::kTouchCloseMarker);
}

void UIFormMainMenuTemp::startPopUpForm(ScrollFlag) {
    if (isScheduled(mapform::kQueueTimerKey)) return;
    schedule(
        mapform::kQueueTimerKey, [this](float) { onQueueTick(); }, mapform::kQueueInterval);
}

void UIFormMainMenuTemp::onQueueTick() {
    if (_isBusy) return;
    mapform::tickQueue(this, _popUpQueue, false);
}

void UIFormMainMenuTemp::initRank() {
    // The league button "bt4" with its count-down, league marks, place and gain badge.
}

void UIFormMainMenuTemp::updateRankUI() {
    // The league level marks "or49".."or52", the race icon "or53" and the place "tb9".
}

void UIFormMainMenuTemp::rankLeagueUpdate() {
    // The end-of-league flow: the finished table, the next race, its rewards and the result tips.
}

void UIFormMainMenuTemp::initWinStreakBar() {
    // The win-streak unlock bar "or59" with its text "tb14"; the button or count-down otherwise.
}

void UIFormMainMenuTemp::initWinStreakOther() {
    // The win-streak button "bt11", "or57", the closed-window group "or60" and its count-down "tb13".
}

void UIFormMainMenuTemp::initLeaderboard() {
    // "bt13" and "or64" while the leaderboard is open; "bt13" opens "top_player".
}

void UIFormMainMenuTemp::initAchievement() {
    // "bt12" and "or62" from the lowest achievement unlock level; the red dot "tb15".
}

void UIFormMainMenuTemp::checkTimeLimitMissionVisible() {
    // The mission panel's time-limit bar while the time-limited mission's window is open.
}

void UIFormMainMenuTemp::checkIconFly(std::function<void()> done) {
    if (done) done();
}

void UIFormMainMenuTemp::setCustomTouchEnable(bool on) {
    setTouchEnable(on);
}

}  // namespace orv
