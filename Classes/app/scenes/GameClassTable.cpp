// The game's class table: every form class under its form name and every scene under its game-state
// id, in registration order (orv::RuntimeConfigManager registers them at start-up).
#include "orvCore/component/ui/RuntimeConfigManager.h"

#include "app/scenes/CoverScene.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/LoadingScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/TempMainScene.h"
#include "forms/feature/UIFormAchievement.h"
#include "forms/feature/UIFormAchievementd.h"
#include "forms/feature/UIFormAchievements.h"
#include "forms/feature/UIFormChallenge.h"
#include "forms/feature/UIFormDMission.h"
#include "forms/feature/UIFormDTimeMission.h"
#include "forms/feature/UIFormDailybonus.h"
#include "forms/feature/UIFormLeaderBoard.h"
#include "forms/feature/UIFormRank.h"
#include "forms/feature/UIFormRankTips.h"
#include "forms/feature/UIFormStreakShow.h"
#include "forms/feature/UIFormWinStreak.h"
#include "forms/feature/UIFormWinStreakTips.h"
#include "forms/level/UIFormAdd10Balls.h"
#include "forms/level/UIFormAdd3Balls.h"
#include "forms/level/UIFormAddBalls.h"
#include "forms/level/UIFormExit.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormGameGuide.h"
#include "forms/level/UIFormItemget.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormItemshop.h"
#include "forms/level/UIFormMore5.h"
#include "forms/level/UIFormPause.h"
#include "forms/level/UIFormPrevVideeoShow.h"
#include "forms/level/UIFormRestart.h"
#include "forms/level/UIFormRetry.h"
#include "forms/level/UIFormStandby.h"
#include "forms/level/UIFormTeach.h"
#include "forms/level/UIFormWin.h"
#include "forms/menu/UIFormCDKey.h"
#include "forms/menu/UIFormCover.h"
#include "forms/menu/UIFormEnjoyGame.h"
#include "forms/menu/UIFormExitGame.h"
#include "forms/menu/UIFormFreeCoin.h"
#include "forms/menu/UIFormIconFly.h"
#include "forms/menu/UIFormMainMenu.h"
#include "forms/menu/UIFormMainMenuTemp.h"
#include "forms/menu/UIFormNewMainMenu.h"
#include "forms/menu/UIFormNickName.h"
#include "forms/menu/UIFormOneTimeGift.h"
#include "forms/menu/UIFormOption.h"
#include "forms/menu/UIFormRateus.h"
#include "forms/menu/UIFormShop.h"
#include "forms/menu/UIFormUserTips.h"
#include "forms/menu/UIFormVersionUpdateGift.h"
#include "forms/menu/UIFormVersionUpdateTips.h"

namespace orv {

// The table is a function-local static rather than a global, so the first call builds it, and it
// does not depend on the order in which source files initialise their globals, which C++ leaves
// open. The language runs the initialiser once even if several threads arrive together; the others
// wait until it is done. Building the table creates no scene, because the scene rows hold lambdas:
// CoverScene::create() runs when the lambda of id 2 is called, and again at each further call. The
// lambdas capture nothing, so they depend on no object that would have to outlive the table.
const GameClassTable& gameClassTable() {
    // The outer braces fill two lists: form names with their creators, then state ids with their
    // scene lambdas. The names are plain strings that the compiler cannot check against their
    // users: "cover" has to equal CoverScene::kMainForm letter for letter, so renaming a row means
    // changing the places that ask for it. The ids are not in number order, so a row's position
    // says nothing about its id: the second scene row is id 5, while id 4, which the title scene's
    // level jump passes, is GameScene in the third. The static_cast gives the scene lambdas one
    // common return type, engine::Scene*.
    static const GameClassTable table = {
        {
            {"cover", RuntimeConfigManager::formCreator<UIFormCover>()},
            {"battleui", RuntimeConfigManager::formCreator<UIFormGame>()},
            {"win", RuntimeConfigManager::formCreator<UIFormWin>()},
            {"retry", RuntimeConfigManager::formCreator<UIFormRetry>()},
            {"pause", RuntimeConfigManager::formCreator<UIFormPause>()},
            {"more5", RuntimeConfigManager::formCreator<UIFormMore5>()},
            {"addballs", RuntimeConfigManager::formCreator<UIFormAddBalls>()},
            {"itemshop", RuntimeConfigManager::formCreator<UIFormItemshop>()},
            {"map", RuntimeConfigManager::formCreator<UIFormMainMenu>()},
            {"standby", RuntimeConfigManager::formCreator<UIFormStandby>()},
            {"exit", RuntimeConfigManager::formCreator<UIFormExit>()},
            {"d_mission", RuntimeConfigManager::formCreator<UIFormDMission>()},
            {"itemlist", RuntimeConfigManager::formCreator<UIFormItemlist>()},
            {"restart", RuntimeConfigManager::formCreator<UIFormRestart>()},
            {"item_get", RuntimeConfigManager::formCreator<UIFormItemget>()},
            {"dailybonus", RuntimeConfigManager::formCreator<UIFormDailybonus>()},
            {"rank", RuntimeConfigManager::formCreator<UIFormRank>()},
            {"ranktips", RuntimeConfigManager::formCreator<UIFormRankTips>()},
            {"teach", RuntimeConfigManager::formCreator<UIFormTeach>()},
            {"guide", RuntimeConfigManager::formCreator<UIFormGameGuide>()},
            {"shop", RuntimeConfigManager::formCreator<UIFormShop>()},
            {"freecoin", RuntimeConfigManager::formCreator<UIFormFreeCoin>()},
            {"exitgame", RuntimeConfigManager::formCreator<UIFormExitGame>()},
            {"+10balls", RuntimeConfigManager::formCreator<UIFormAdd10Balls>()},
            {"+3balls", RuntimeConfigManager::formCreator<UIFormAdd3Balls>()},
            {"gift_1", RuntimeConfigManager::formCreator<UIFormOneTimeGift>()},
            {"option", RuntimeConfigManager::formCreator<UIFormOption>()},
            {"rateus", RuntimeConfigManager::formCreator<UIFormRateus>()},
            {"update", RuntimeConfigManager::formCreator<UIFormVersionUpdateTips>()},
            {"updateget", RuntimeConfigManager::formCreator<UIFormVersionUpdateGift>()},
            {"streak", RuntimeConfigManager::formCreator<UIFormWinStreak>()},
            {"streaktips", RuntimeConfigManager::formCreator<UIFormWinStreakTips>()},
            {"streakshow", RuntimeConfigManager::formCreator<UIFormStreakShow>()},
            {"achieve", RuntimeConfigManager::formCreator<UIFormAchievement>()},
            {"achieve_d", RuntimeConfigManager::formCreator<UIFormAchievementd>()},
            {"achieve_s", RuntimeConfigManager::formCreator<UIFormAchievements>()},
            {"top_ui", RuntimeConfigManager::formCreator<UIFormNewMainMenu>()},
            {"chanllenge", RuntimeConfigManager::formCreator<UIFormChallenge>()},
            {"enjoygame", RuntimeConfigManager::formCreator<UIFormEnjoyGame>()},
            {"ad_show", RuntimeConfigManager::formCreator<UIFormPrevVideeoShow>()},
            {"top_player", RuntimeConfigManager::formCreator<UIFormLeaderBoard>()},
            {"edit_name", RuntimeConfigManager::formCreator<UIFormNickName>()},
            {"cdkey", RuntimeConfigManager::formCreator<UIFormCDKey>()},
            {"icon_fly", RuntimeConfigManager::formCreator<UIFormIconFly>()},
            {"t_mission", RuntimeConfigManager::formCreator<UIFormDTimeMission>()},
            {"map_a", RuntimeConfigManager::formCreator<UIFormMainMenuTemp>()},
            {"user_tips", RuntimeConfigManager::formCreator<UIFormUserTips>()},
        },
        {
            {2, [] { return static_cast<engine::Scene*>(CoverScene::create()); }},
            {5, [] { return static_cast<engine::Scene*>(LoadingScene::create()); }},
            {4, [] { return static_cast<engine::Scene*>(GameScene::create()); }},
            {3, [] { return static_cast<engine::Scene*>(MainScene::create()); }},
            {6, [] { return static_cast<engine::Scene*>(TempMainScene::create()); }},
        },
    };
    // Returned by reference, so later calls copy no row and cost little more than the check that
    // the static is built. A caller should keep it as a const reference too, since plain auto
    // would copy both lists. The reference stays valid until static objects are destroyed at
    // program exit, so a destructor that runs after that must not use it. The table is const and
    // cannot be extended through this reference: a new form or scene needs a row in the
    // initialiser above and its header among the includes, because formCreator and create() name
    // the class itself.
    return table;
}

}  // namespace orv
