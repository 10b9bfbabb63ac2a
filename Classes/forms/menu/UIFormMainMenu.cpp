/*
 * Connects the map page to the shared map-form flows: nearly every method hands the form itself to
 * a mapflow function, which does the work on the form's public fields. The constructor runs the
 * entry in two halves, enterMap and then finishEnterMap. What is specific to the paged menu stays
 * here: the map scrolls for the running main form, and the icon flight needs the pager's
 * navigation bar.
 */
#include "forms/menu/UIFormMainMenu.h"

#include "forms/menu/CXPageView.h"
#include "forms/menu/MapFormFlows.h"
#include "forms/menu/TileMap.h"
#include "forms/menu/UIFormIconFly.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"
#include "player/rundata/MainSceneUIType.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

int UIFormMainMenu::_enterMapTimes = 0;

UIFormMainMenu::UIFormMainMenu(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    mapflow::enterMap(this);
    mapflow::finishEnterMap(this);
}

UIFormMainMenu::~UIFormMainMenu() = default;

void UIFormMainMenu::initScrollMap(ScrollDir dir) {
    // The map scrolls for the running main form, the paged menu.
    mapflow::initScrollMap(this, dir, getNewMainMenu());
}

void UIFormMainMenu::checkPopForm() {
    mapflow::fillQueue(this);
}

void UIFormMainMenu::startPopUpForm(ScrollFlag) {
    mapflow::startQueue(this);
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

// Picks at most one flight per call, achievements before leaderboard. If both unlock at level 20,
// the first call flies the achievement icon and sets its flag, and a later call at level 20 can
// reach the leaderboard. The level must match exactly, so a player already past it gets no flight.
// Without a flight `done` is called at once.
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
    // The flag is set only once the form is open, so a missing event or form leaves the flight
    // available for a later call.
    user->setFirstPopForm(flag, true);
    // Attached before initUI, because initUI may begin closing the form straight away when the
    // flight cannot run.
    if (done) fly->onExitDelegate += [done](cc::UIBase*) { done(); };
    fly->initUI(*event, _pager ? _pager->getNavigationBar() : nullptr);
}

void UIFormMainMenu::setCustomTouchEnable(bool on) {
    mapflow::setCustomTouchEnable(this, on);
}

cc::UIBase* UIFormMainMenu::getNewMainMenu() {
    // The form found first is kept for later calls; while none is found, each call asks the
    // manager again.
    if (!_runningForm) _runningForm = cc::UIManager::getInstance()->getRunningForm(0);
    return _runningForm;
}

}  // namespace orv
