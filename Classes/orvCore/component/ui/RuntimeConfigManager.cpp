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
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIControlCreators.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "orvCore/component/ui/game/LocalCheckBoxGroup.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "orvCore/component/ui/tutorial/GameTeachStepTypes.h"
#include "orvCore/component/ui/tutorial/TeachStepTypes.h"

namespace orv {

const std::vector<std::string>& RuntimeConfigManager::formNames() {
    static const std::vector<std::string> names = {
        "cover",     "battleui",   "win",        "retry",      "pause",      "more5",      "addballs",
        "itemshop",  "map",        "standby",    "exit",       "d_mission",  "itemlist",   "restart",
        "item_get",  "dailybonus", "rank",       "ranktips",   "teach",      "guide",      "shop",
        "freecoin",  "exitgame",   "+10balls",   "+3balls",    "gift_1",     "option",     "rateus",
        "update",    "updateget",  "streak",     "streaktips", "streakshow", "achieve",    "achieve_d",
        "achieve_s", "top_ui",     "chanllenge", "enjoygame",  "ad_show",    "top_player", "edit_name",
        "cdkey",     "icon_fly",   "t_mission",  "map_a",      "user_tips"};
    return names;
}

const std::vector<int>& RuntimeConfigManager::sceneIds() {
    static const std::vector<int> ids = {2, 5, 4, 3, 6};
    return ids;
}

void RuntimeConfigManager::registerUI() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    // 1. Control types 0 to 23, in ascending order (a type without a class of its own yet gets the
    // plain control).
    for (int type = 0; type < cc::kDefaultControlTypeCount; ++type)
        ui->registerUIControlCreateFunc(type, cc::defaultControlCreator(type));

    // 2. The framework's tutorial step types 0, 1, 2, 4 and 3.
    cc::TeachStepTypes::registerFrameworkTypes();

    // 3. The 47 form classes.
    registUIFormCreate<UIFormCover>("cover");
    registUIFormCreate<UIFormGame>("battleui");
    registUIFormCreate<UIFormWin>("win");
    registUIFormCreate<UIFormRetry>("retry");
    registUIFormCreate<UIFormPause>("pause");
    registUIFormCreate<UIFormMore5>("more5");
    registUIFormCreate<UIFormAddBalls>("addballs");
    registUIFormCreate<UIFormItemshop>("itemshop");
    registUIFormCreate<UIFormMainMenu>("map");
    registUIFormCreate<UIFormStandby>("standby");
    registUIFormCreate<UIFormExit>("exit");
    registUIFormCreate<UIFormDMission>("d_mission");
    registUIFormCreate<UIFormItemlist>("itemlist");
    registUIFormCreate<UIFormRestart>("restart");
    registUIFormCreate<UIFormItemget>("item_get");
    registUIFormCreate<UIFormDailybonus>("dailybonus");
    registUIFormCreate<UIFormRank>("rank");
    registUIFormCreate<UIFormRankTips>("ranktips");
    registUIFormCreate<UIFormTeach>("teach");
    registUIFormCreate<UIFormGameGuide>("guide");
    registUIFormCreate<UIFormShop>("shop");
    registUIFormCreate<UIFormFreeCoin>("freecoin");
    registUIFormCreate<UIFormExitGame>("exitgame");
    registUIFormCreate<UIFormAdd10Balls>("+10balls");
    registUIFormCreate<UIFormAdd3Balls>("+3balls");
    registUIFormCreate<UIFormOneTimeGift>("gift_1");
    registUIFormCreate<UIFormOption>("option");
    registUIFormCreate<UIFormRateus>("rateus");
    registUIFormCreate<UIFormVersionUpdateTips>("update");
    registUIFormCreate<UIFormVersionUpdateGift>("updateget");
    registUIFormCreate<UIFormWinStreak>("streak");
    registUIFormCreate<UIFormWinStreakTips>("streaktips");
    registUIFormCreate<UIFormStreakShow>("streakshow");
    registUIFormCreate<UIFormAchievement>("achieve");
    registUIFormCreate<UIFormAchievementd>("achieve_d");
    registUIFormCreate<UIFormAchievements>("achieve_s");
    registUIFormCreate<UIFormNewMainMenu>("top_ui");
    registUIFormCreate<UIFormChallenge>("chanllenge");
    registUIFormCreate<UIFormEnjoyGame>("enjoygame");
    registUIFormCreate<UIFormPrevVideeoShow>("ad_show");
    registUIFormCreate<UIFormLeaderBoard>("top_player");
    registUIFormCreate<UIFormNickName>("edit_name");
    registUIFormCreate<UIFormCDKey>("cdkey");
    registUIFormCreate<UIFormIconFly>("icon_fly");
    registUIFormCreate<UIFormDTimeMission>("t_mission");
    registUIFormCreate<UIFormMainMenuTemp>("map_a");
    registUIFormCreate<UIFormUserTips>("user_tips");
}

void RuntimeConfigManager::registerCustomizeUI() {
    // 1. The game's tutorial step types 6, 7 and 8.
    GameTeachStepTypes::registerGameTypes();
    // 2. The game's control classes replace types 4, 6 and 5, in that order.
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->registerUIControlCreateFunc(4, cc::controlCreatorOf<LocalProgressBar>());
    ui->registerUIControlCreateFunc(6, cc::controlCreatorOf<LocalCheckBoxGroup>());
    ui->registerUIControlCreateFunc(5, cc::controlCreatorOf<LocalCheckBox>());
}

void RuntimeConfigManager::registerScenes() {
    cc::GameStateManager* states = cc::GameStateManager::getInstance();
    states->regiterGameState(2, [] { return static_cast<engine::Scene*>(CoverScene::create()); });
    states->regiterGameState(5, [] { return static_cast<engine::Scene*>(LoadingScene::create()); });
    states->regiterGameState(4, [] { return static_cast<engine::Scene*>(GameScene::create()); });
    states->regiterGameState(3, [] { return static_cast<engine::Scene*>(MainScene::create()); });
    states->regiterGameState(6, [] { return static_cast<engine::Scene*>(TempMainScene::create()); });
}

}  // namespace orv
