#include "forms/menu/UIFormMainMenu.h"

#include "app/sdk/VelmSDK.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/menu/CXPageView.h"
#include "forms/menu/MainSceneUIType.h"
#include "forms/menu/MapFormFlows.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "forms/menu/UIFormIconFly.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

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
    _scrollMap->unLockNewLevel([this](int, int unlocked) { mapflow::onMapUnlocked(this, unlocked); });
    if (cc::UIBase* holder = findChildByName(kFormName, "tb1")) holder->addChild(_scrollMap);
}

void UIFormMainMenu::checkPopForm() {
    mapflow::fillQueue(this);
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
    mapflow::tickQueue(this);
}

void UIFormMainMenu::initRank() {
    mapflow::initRank(this);
}

void UIFormMainMenu::updateRankUI() {
    mapflow::updateRankUI(this);
}

void UIFormMainMenu::rankLeagueUpdate() {
    mapflow::rankLeagueUpdate(this);
}

void UIFormMainMenu::initWinStreakBar() {
    mapflow::initWinStreakBar(this);
}

void UIFormMainMenu::initWinStreakOther() {
    mapflow::initWinStreakOther(this);
}

void UIFormMainMenu::checkTimeLimitMissionVisible() {
    mapflow::checkTimeLimitMissionVisible(this);
}

void UIFormMainMenu::checkIconFly(std::function<void()> done) {
    UserManager* user = UserManager::getInstance();
    LeaderboardSystem* leaderboard = LeaderboardSystem::getInstance();
    const int top = user->userRef->topLevelId;
    FormType flag = FormTypeIconFlyFirst;
    MainSceneUIType page = MAIN_SCENE_UI_ACHIEVEMENT;
    if (top == mapform::achievementButtonLevel() && !user->isFirstPopForm(FormTypeIconFlyFirst)) {
        flag = FormTypeIconFlyFirst;
        page = MAIN_SCENE_UI_ACHIEVEMENT;
    } else if (top == leaderboard->getUnlockLevel() && leaderboard->leaderboardRemoteOpen() &&
               !user->isFirstPopForm(FormTypeIconFlySecond)) {
        flag = FormTypeIconFlySecond;
        page = MAIN_SCENE_UI_LEADERBOARD;
    } else {
        if (done) done();
        return;
    }
    const auto* events = RunDataManager::find<RDIconFly>();
    const EventConfigInfo* event = events ? events->getEventDatasWithType(page) : nullptr;
    auto* fly = event ? dynamic_cast<UIFormIconFly*>(
                            cc::UIManager::getInstance()->popUpFormByName(UIFormIconFly::kFormName, false))
                      : nullptr;
    if (!fly) {
        // No event or no form: nothing to fly, the caller goes on.
        if (done) done();
        return;
    }
    user->setFirstPopForm(flag, true);
    if (done) fly->onExitDelegate += [done](cc::UIBase*) { done(); };
    fly->initUI(*event, _pager ? _pager->getNavigationBar() : nullptr);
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
