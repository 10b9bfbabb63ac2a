// The "battleui" layout of the play-layer tests: the HUD's nodes, the shooter control "or26" and the
// pop-ups a level opens, written as layout text (editorwriter::layoutFromText); the form classes
// behind it and the state a level starts from.
#pragma once

#include "app/config/RemoteConfig.h"
#include "app/net/DcUtil.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormMore5.h"
#include "forms/level/UIFormWin.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "player/UserManager.h"

// Design coordinates of the layout (editor rectangles: top-left origin, y down). The shooter control
// "or26" is centred on the HUD's shooter place "or47" at (360, 380) in world space; its places lie
// at fixed offsets from its centre.
inline constexpr const char* kBattleUi = R"(
type UIAniBox I I I
type UIButton I I I
form battleui
  or47 UIAniBox rect 310 850 100 100
  or48 UIAniBox rect 0 1100 720 180
  or14 UIButton rect 500 1150 80 80
  bt10 UIButton rect 300 600 120 60 hidden
  tb3 UIAniBox rect 600 20 50 30
  tb10 UIAniBox rect 600 60 50 30
  or26 UIAniBox rect 260 800 200 200
    or30 UIAniBox rect 340 860 40 40
    or27 UIAniBox rect 240 920 40 40
    or28 UIAniBox rect 220 900 40 40
    or29 UIAniBox rect 180 940 40 40
    bt9 UIButton rect 400 950 40 40
    or20 UIAniBox rect 260 800 200 200
    or31 UIAniBox rect 260 800 200 200
    or21 UIAniBox rect 260 800 200 200
form teach
  tb1 UIAniBox rect 200 400 320 320
  bt2 UIButton rect 300 800 120 60
form win
  bt1 UIButton rect 300 600 120 60
form more5
  bt1 UIButton rect 300 600 120 60
)";

// The HUD and the pop-ups a level opens, by form name.
inline void registerLevelForms() {
    orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormGame>("battleui");
    orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormWin>("win");
    orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormMore5>("more5");
}

// A level starts from fresh game data and player data, the remote defaults and no statistics.
inline void resetLevelState() {
    GameData::destroyInstance();
    UserManager::destroyInstance();
    RemoteConfig::loadDefaults("{}");
    DcUtil::levelInfo = LevelInfo{};
}
