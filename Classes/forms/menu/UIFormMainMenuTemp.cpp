#include "forms/menu/UIFormMainMenuTemp.h"

#include "app/sdk/VelmSDK.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/feature/UIFormLeaderBoard.h"
#include "forms/menu/MapFormFlows.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/ScrollMap.h"
#include "forms/menu/TileMap.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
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
    _scrollMap->unLockNewLevel([this](int, int unlocked) { mapflow::onMapUnlocked(this, unlocked); });
    if (cc::UIBase* holder = findChildByName(kFormName, "tb1")) holder->addChild(_scrollMap);
}

void UIFormMainMenuTemp::checkPopForm() {
    mapflow::fillQueue(this);
}

void UIFormMainMenuTemp::startPopUpForm(ScrollFlag) {
    if (isScheduled(mapform::kQueueTimerKey)) return;
    schedule(
        mapform::kQueueTimerKey, [this](float) { onQueueTick(); }, mapform::kQueueInterval);
}

void UIFormMainMenuTemp::onQueueTick() {
    if (_isBusy) return;
    mapflow::tickQueue(this);
}

void UIFormMainMenuTemp::initRank() {
    mapflow::initRank(this);
}

void UIFormMainMenuTemp::updateRankUI() {
    mapflow::updateRankUI(this);
}

void UIFormMainMenuTemp::rankLeagueUpdate() {
    mapflow::rankLeagueUpdate(this);
}

void UIFormMainMenuTemp::initWinStreakBar() {
    mapflow::initWinStreakBar(this);
}

void UIFormMainMenuTemp::initWinStreakOther() {
    mapflow::initWinStreakOther(this);
}

void UIFormMainMenuTemp::initLeaderboard() {
    const bool open = LeaderboardSystem::getInstance()->leaderboardOpen();
    menu::setVisible(findChildByName(kFormName, "or64"), open);
    cc::UIBase* button = findChildByName(kFormName, "bt13");
    menu::setVisible(button, open);
    menu::setUserTouch(button, open);
    if (!button) return;
    button->setTouchEndCallback([](cc::UIBase*) {
        cc::UIBase* shown = cc::UIManager::getInstance()->popUpFormByName("top_player", false);
        if (auto* page = dynamic_cast<UIFormLeaderBoard*>(shown)) page->enterForm();
    });
}

void UIFormMainMenuTemp::initAchievement() {
    const bool reached = UserManager::getInstance()->userRef->topLevelId >= mapform::achievementButtonLevel();
    menu::setVisible(findChildByName(kFormName, "or62"), reached);
    cc::UIBase* button = findChildByName(kFormName, "bt12");
    menu::setVisible(button, reached);
    menu::setUserTouch(button, reached);
    cc::UIBase* dot = findChildByName(kFormName, "tb15");
    menu::setVisible(dot, menu::achievementRewardWaiting());
    if (dot) {
        cc::WeakNodeRef<cc::UIBase> owner(dot);
        cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshUIAchieve", dot, [owner] {
            menu::setVisible(owner.get(), menu::achievementRewardWaiting());
        });
    }
}

void UIFormMainMenuTemp::checkTimeLimitMissionVisible() {
    mapflow::checkTimeLimitMissionVisible(this);
}

void UIFormMainMenuTemp::checkIconFly(std::function<void()> done) {
    if (done) done();
}

void UIFormMainMenuTemp::setCustomTouchEnable(bool on) {
    setTouchEnable(on);
}

}  // namespace orv
