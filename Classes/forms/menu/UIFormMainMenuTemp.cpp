/*
 * Runs the same mapflow functions as the paged menu's map form, with this form as its own scroll
 * host. Between the two halves of the entry the constructor sets up the leaderboard and
 * achievement buttons, which the paged menu replaces with tabs. The achievement dot is set from
 * one shared check, both during construction and whenever "RefreshUIAchieve" is raised.
 */
#include "forms/menu/UIFormMainMenuTemp.h"

#include "forms/feature/UIFormLeaderBoard.h"
#include "forms/menu/MapFormFlows.h"
#include "forms/menu/MenuControls.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/TileMap.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"

namespace orv {

int UIFormMainMenuTemp::_enterMapTimes = 0;

UIFormMainMenuTemp::UIFormMainMenuTemp(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    mapflow::enterMap(this);
    initLeaderboard();
    initAchievement();
    // Closes the entry begun by enterMap, after the form's own two buttons have been set up.
    mapflow::finishEnterMap(this);
    refreshAchievementDot();
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshUIAchieve", this,
                                                                    [this] { refreshAchievementDot(); });
}

UIFormMainMenuTemp::~UIFormMainMenuTemp() = default;

// The dot is recomputed from the waiting rewards on each call and no state is kept, so repeated
// refreshes do no harm.
void UIFormMainMenuTemp::refreshAchievementDot() {
    menu::setVisible(findChildByName(kFormName, "tb15"), menu::achievementRewardWaiting());
}

void UIFormMainMenuTemp::initScrollMap(ScrollDir dir) {
    // The single-map scene: the map scrolls for this form.
    mapflow::initScrollMap(this, dir, this);
}

void UIFormMainMenuTemp::checkPopForm() {
    mapflow::fillQueue(this);
}

void UIFormMainMenuTemp::startPopUpForm(ScrollFlag) {
    mapflow::startQueue(this);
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
    // One answer drives the frame, the button and its touch, so a hidden button does not stay
    // pressable.
    const bool open = LeaderboardSystem::getInstance()->leaderboardOpen();
    menu::setVisible(findChildByName(kFormName, "or64"), open);
    cc::UIBase* button = findChildByName(kFormName, "bt13");
    menu::setVisible(button, open);
    menu::setUserTouch(button, open);
    if (!button) return;
    button->setTouchEndCallback([](cc::UIBase*) {
        cc::UIBase* shown = cc::UIManager::getInstance()->popUpFormByName("top_player", false);
        // There is no pager here to report an entered page, so the page's enterForm is called by
        // hand after it pops up. The cast skips that call when the manager returns nothing or
        // another kind of form.
        if (auto* page = dynamic_cast<UIFormLeaderBoard*>(shown)) page->enterForm();
    });
}

void UIFormMainMenuTemp::initAchievement() {
    // The button stays available from its level on: with a level of 20 it shows at 20, 21 and
    // later, and is hidden with its frame at 19.
    const bool reached = UserManager::getInstance()->userRef->topLevelId >= mapform::achievementButtonLevel();
    menu::setVisible(findChildByName(kFormName, "or62"), reached);
    cc::UIBase* button = findChildByName(kFormName, "bt12");
    menu::setVisible(button, reached);
    menu::setUserTouch(button, reached);
    cc::UIBase* dot = findChildByName(kFormName, "tb15");
    menu::setVisible(dot, menu::achievementRewardWaiting());
    if (dot) {
        // The refresh callback can run long after this method returns, so it looks the dot up
        // through a weak reference instead of keeping the raw pointer.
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
    // This form has no navigation bar for an icon to fly to, so the caller goes on immediately.
    if (done) done();
}

void UIFormMainMenuTemp::setCustomTouchEnable(bool on) {
    mapflow::setCustomTouchEnable(this, on);
}

}  // namespace orv
