#include "forms/menu/UIFormMainMenu.h"

#include "app/sdk/VelmSDK.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/menu/MainSceneUIType.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"

namespace orv {

int UIFormMainMenu::_enterMapTimes = 0;

UIFormMainMenu::UIFormMainMenu(cc::CustomControlCreateFuncParameters&& params) {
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
    mapform::initPlayButton(this, _scrollMap);
    mapform::initCounters(this);
    initWinStreakBar();
}

UIFormMainMenu::~UIFormMainMenu() = default;

void UIFormMainMenu::initScrollMap(ScrollDir dir) {
    _scrollMap = ScrollMap::create();
    if (!_scrollMap) return;
    _scrollMap->initScroll(getNewMainMenu());
    setTouchEnable(false);
    if (UIFormNewMainMenu* menu = mapform::pagedMenu()) menu->setCustomTouchEnable(false);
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

void UIFormMainMenu::checkPopForm() {
    _popUpQueue.emplace_back(mapform::kTouchOpenMarker);
    GameData* game = GameData::getInstance();
    if (game->newLevelUnlocked || game->leftLevelFromPause) _popUpQueue.emplace_back("standby");
    // The time-limited mission, league, free-coin, win-streak, daily-bonus, rating and update entries
    // are appended here, between the pre-level form and the closing marker.
    _popUpQueue.emplace_back(mapform::kTouchCloseMarker);
}

void UIFormMainMenu::startPopUpForm(ScrollFlag) {
    if (isScheduled(mapform::kQueueTimerKey)) return;
    schedule(
        mapform::kQueueTimerKey, [this](float) { onQueueTick(); }, mapform::kQueueInterval);
    if (UIFormNewMainMenu* menu = mapform::pagedMenu()) menu->setCustomTouchEnable(true);
}

bool UIFormMainMenu::pageShown() {
    // No gate (the form outside the paged menu): the map counts as shown.
    return !_pageGate || _pageGate(MAIN_SCENE_UI_MAP);
}

void UIFormMainMenu::onQueueTick() {
    if (_isBusy || !pageShown()) return;
    mapform::tickQueue(this, _popUpQueue, true);
}

void UIFormMainMenu::initRank() {
    // The league button "bt4" with its count-down, league marks, place and gain badge.
}

void UIFormMainMenu::updateRankUI() {
    // The league level marks "or49".."or52", the race icon "or53" and the place "tb9".
}

void UIFormMainMenu::rankLeagueUpdate() {
    // The end-of-league flow: the finished table, the next race, its rewards and the result tips.
}

void UIFormMainMenu::initWinStreakBar() {
    // The win-streak unlock bar "or59" with its text "tb14"; the button or count-down otherwise.
}

void UIFormMainMenu::initWinStreakOther() {
    // The win-streak button "bt11", "or57", the closed-window group "or60" and its count-down "tb13".
}

void UIFormMainMenu::checkTimeLimitMissionVisible() {
    // The mission panel's time-limit bar while the time-limited mission's window is open.
}

void UIFormMainMenu::checkIconFly(std::function<void()> done) {
    // The icon flight towards a tab that the top level has just unlocked runs first.
    if (done) done();
}

void UIFormMainMenu::setCustomTouchEnable(bool on) {
    setTouchEnable(on);
    if (UIFormNewMainMenu* menu = mapform::pagedMenu()) menu->setCustomTouchEnable(on);
}

cc::UIBase* UIFormMainMenu::getNewMainMenu() {
    if (!_runningForm) _runningForm = cc::UIManager::getInstance()->getRunningForm(0);
    return _runningForm;
}

}  // namespace orv
