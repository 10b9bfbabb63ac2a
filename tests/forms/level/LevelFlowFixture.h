// A fixture for the level-flow forms: the UI fixture's harness and form manager with the game's
// control and form classes, layouts of the level forms written from readable lines, fresh player data
// and meta-game systems, game tables, level sets, stand-ins for the skeletons and effects the forms
// show, a recording SDK, a recording editor action runner, and scenes 3 and 6 that only record that
// they were asked for (scene 4 is the real game scene with the HUD).
//
//   class HudTest : public levelflowtest::LevelFlowFixture {};
//   TEST_F(HudTest, Something) {
//       orv::UIFormGame* form = openGame();      // the game scene with the HUD on level 1
//       frames().advance(2.5);                    // the level's enter animation
//   }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../../support/FakeEffects.h"
#include "../../support/GameTables.h"
#include "../../support/LevelFiles.h"
#include "../../support/RecordingSdkCalls.h"
#include "../../support/UIFixture.h"
#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "app/net/DcUtil.h"
#include "app/scenes/GameScene.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/audio.h"
#include "forms/level/UIFormGame.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "player/AchievementSystem.h"
#include "player/ChallengeSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"

namespace levelflowtest {

// Control types 0 to 5 in type-id order, as the sample data declares them.
inline const char* kControlTypes =
    "type UIAniBox      I I I U I I I I I\n"
    "type UIButton      I I I I I I I I I I I\n"
    "type UILabelTTF    I I I S S I U I I I U I U I I U I I I I I I F F I I\n"
    "type UILabelFNT    I I I S S I U I I U I I I I I I F F I S I F F\n"
    "type UIProgressBar I I I S I U I I I I S U I I I F F I\n"
    "type UICheckBox    I I I I I I I I I I\n";

// The level forms with the elements their classes look up. Templates stand left of the screen.
// The elements the restart confirmation and the quit dialog share (the restart form adds "bt1").
inline const char* kLeaveDialogElements = R"(  bt2 UIButton rect 50 900 120 80 values 0 -1 -1
  bt3 UIButton rect 180 900 120 80 values 0 -1 -1
  bt4 UIButton rect 310 900 120 80 values 0 -1 -1
  bt5 UIButton rect 440 900 120 80 values 0 -1 -1
  or5 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  tb5 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb4 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb6 UILabelTTF rect 100 100 300 50 hidden values 0 -1 -1 "" "fonts/main.ttf"
  or7 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or8 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or9 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or10 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or12 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or13 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or14 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or15 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  tb3 UIAniBox rect 100 100 100 100 values 0 -1 -1
)";

// Indentation gives the nesting: in "battleui", tb2 belongs to or16, which belongs to or11. A
// nested rectangle is written in the same coordinates as its parent's, not as an offset: or7 of
// "standby" repeats the 110 220 500 840 of its parent or2. Element names are unique only within a
// form ("bt1" is in several), so a lookup needs the form's name too. The leading std::string turns
// the whole chain into string concatenation, since two character pointers cannot be added.
// "restart" and "exit" both take in the shared dialog elements, so an edit there changes both
// forms.
inline const std::string kLevelForms = std::string(R"(
form battleui
  or2  UIAniBox   rect 0 0 720 140 z 3 values 0 -1 -1
    or7  UIAniBox   rect 20 20 400 100 values 0 -1 -1
    tb3  UILabelTTF rect 440 30 140 60 values 0 -1 -1 "0" "fonts/main.ttf"
    tb10 UILabelTTF rect 440 30 140 60 hidden values 0 -1 -1 "0" "fonts/main.ttf"
    tb7  UILabelTTF rect 440 90 140 40 values 0 -1 -1 "" "fonts/main.ttf"
    bt1  UIButton   rect 620 30 80 80 values 0 -1 -1
  or1  UIAniBox   rect 310 560 100 100 z 6 values 0 -1 -1
  or47 UIAniBox   rect 310 850 100 100 values 0 -1 -1
  or26 UIAniBox   rect 260 800 200 200 values 0 -1 -1
    or30 UIAniBox rect 340 860 40 40 values 0 -1 -1
    or27 UIAniBox rect 240 920 40 40 values 0 -1 -1
    or28 UIAniBox rect 220 900 40 40 values 0 -1 -1
    or29 UIAniBox rect 180 940 40 40 values 0 -1 -1
    bt9  UIButton rect 400 950 40 40 values 0 -1 -1
    or20 UIAniBox rect 260 800 200 200 values 0 -1 -1
    or31 UIAniBox rect 260 800 200 200 values 0 -1 -1
    or21 UIAniBox rect 260 800 200 200 values 0 -1 -1
  bt10 UIButton   rect 260 620 200 80 z 7 hidden values 0 -1 -1
  bt7  UIButton   rect 20 980 140 90 z 4 hidden values 0 -1 -1
  bt8  UIButton   rect 560 980 140 90 z 4 hidden values 0 -1 -1
  or3  UIAniBox   rect 0 1110 720 170 z 3 values 0 -1 -1
    or11 UIButton   rect 60 1140 120 120 values 0 -1 -1
      or16 UIAniBox   rect 140 1140 40 40 z 1 values 0 -1 -1
        tb2 UILabelTTF rect 140 1140 40 40 values 0 -1 -1 "0" "fonts/main.ttf"
      or17 UIAniBox   rect 140 1140 40 40 z 1 values 0 -1 -1
      or40 UIAniBox   rect 60 1140 120 120 z 2 hidden values 0 -1 -1
      or49 UIAniBox   rect 60 1080 120 60 z 3 hidden values 0 -1 -1
    or14 UIButton   rect 300 1140 120 120 values 0 -1 -1
      or39 UIProgressBar rect 310 1240 100 16 values 0 -1 -1 "" 0
      or38 UIAniBox   rect 380 1140 40 40 z 1 values 0 -1 -1
        tb5 UILabelTTF rect 380 1140 40 40 values 0 -1 -1 "0" "fonts/main.ttf"
      or35 UIAniBox   rect 380 1140 40 40 z 1 values 0 -1 -1
      or41 UIAniBox   rect 300 1140 120 120 z 2 hidden values 0 -1 -1
      or50 UIAniBox   rect 300 1080 120 60 z 3 hidden values 0 -1 -1
    or13 UIButton   rect 540 1140 120 120 values 0 -1 -1
      or37 UIAniBox   rect 620 1140 40 40 z 1 values 0 -1 -1
        tb4 UILabelTTF rect 620 1140 40 40 values 0 -1 -1 "0" "fonts/main.ttf"
      or34 UIAniBox   rect 620 1140 40 40 z 1 values 0 -1 -1
      or33 UIAniBox   rect 540 1140 120 120 z 2 hidden values 0 -1 -1
    or58 UIAniBox   rect 0 1110 720 170 hidden values 0 -1 -1
    or48 UIAniBox   rect 0 1110 720 170 z 5 hidden values 0 -1 -1
  or51 UIAniBox   rect -800 0 120 60 values 0 -1 -1
form standby
  or2  UIAniBox   rect 110 220 500 840 values 0 -1 -1
    or7  UIAniBox   rect 110 220 500 840 hidden values 0 -1 -1
    or8  UIAniBox   rect 110 220 500 840 hidden values 0 -1 -1
    or9  UIAniBox   rect 110 220 500 840 hidden values 0 -1 -1
    or10 UIAniBox   rect 110 220 500 840 hidden values 0 -1 -1
    or29 UIAniBox   rect 110 220 500 100 hidden values 0 -1 -1
    or30 UIAniBox   rect 110 220 500 100 hidden values 0 -1 -1
    or31 UIAniBox   rect 110 220 500 100 hidden values 0 -1 -1
    or32 UIAniBox   rect 110 220 500 100 hidden values 0 -1 -1
    tb2  UILabelTTF rect 160 250 400 60 z 1 values 0 -1 -1 "" "fonts/main.ttf" 40 0xFFFFFFFF 0 0 0 0 1 0xFF000000 3
    tb3  UILabelTTF rect 160 320 400 40 z 1 values 0 -1 -1 "Boosts" "fonts/main.ttf"
    or45 UIAniBox   rect 210 380 300 80 z 1 values 0 -1 -1
      or4  UIAniBox rect 220 390 60 60 hidden values 0 -1 -1
      or5  UIAniBox rect 330 390 60 60 hidden values 0 -1 -1
      or6  UIAniBox rect 440 390 60 60 hidden values 0 -1 -1
    or46 UIAniBox   rect 310 380 100 80 z 1 hidden values 0 -1 -1
    bt3  UICheckBox rect 170 520 160 160 z 1 values 0 -1 -1 0 -1 -1 1 0 0
      or11 UIAniBox   rect 280 520 50 50 hidden values 0 -1 -1
      or12 UIAniBox   rect 280 520 50 50 hidden values 0 -1 -1
      tb4  UILabelTTF rect 280 520 50 50 values 0 -1 -1 "0" "fonts/main.ttf"
    bt4  UICheckBox rect 390 520 160 160 z 1 values 0 -1 -1 0 -1 -1 1 0 0
      or13 UIAniBox   rect 500 520 50 50 hidden values 0 -1 -1
      or14 UIAniBox   rect 500 520 50 50 hidden values 0 -1 -1
      tb5  UILabelTTF rect 500 520 50 50 values 0 -1 -1 "0" "fonts/main.ttf"
    or16 UIAniBox   rect 160 720 400 90 z 1 hidden values 0 -1 -1
      tb6  UIProgressBar rect 180 740 300 20 values 0 -1 -1 "" 0
      tb8  UILabelTTF rect 490 730 60 40 values 0 -1 -1 "0" "fonts/main.ttf"
      or17 UIAniBox rect 180 770 30 30 hidden values 0 -1 -1
      or18 UIAniBox rect 240 770 30 30 hidden values 0 -1 -1
      or19 UIAniBox rect 300 770 30 30 hidden values 0 -1 -1
      or20 UIAniBox rect 360 770 30 30 hidden values 0 -1 -1
    or15 UIAniBox   rect 160 850 400 120 z 1 hidden values 0 -1 -1
      bt5  UIButton rect 260 860 200 90 hidden values 0 -1 -1
      bt6  UIButton rect 260 860 200 90 hidden values 0 -1 -1
      bt7  UIButton rect 260 860 200 90 hidden values 0 -1 -1
      bt8  UIButton rect 260 860 200 90 hidden values 0 -1 -1
    or24 UIAniBox   rect 160 850 400 120 z 1 hidden values 0 -1 -1
      bt11 UIButton rect 160 860 190 90 hidden values 0 -1 -1
      bt12 UIButton rect 160 860 190 90 hidden values 0 -1 -1
      bt13 UIButton rect 160 860 190 90 hidden values 0 -1 -1
      bt14 UIButton rect 160 860 190 90 hidden values 0 -1 -1
      bt9  UIButton rect 370 860 190 90 hidden values 0 -1 -1
      bt10 UIButton rect 370 860 190 90 hidden values 0 -1 -1
      or27 UIAniBox rect 370 860 190 90 hidden values 0 -1 -1
  or34 UIAniBox   rect -800 0 100 80 values 0 -1 -1
  or35 UIAniBox   rect -800 100 100 80 values 0 -1 -1
  or36 UIAniBox   rect -800 200 100 80 values 0 -1 -1
  or37 UIAniBox   rect -800 300 100 80 values 0 -1 -1
form win
  or7  UIAniBox   rect 90 240 540 800 hidden values 0 -1 -1
  or8  UIAniBox   rect 90 240 540 800 hidden values 0 -1 -1
  or9  UIAniBox   rect 90 240 540 800 hidden values 0 -1 -1
  or10 UIAniBox   rect 90 240 540 800 hidden values 0 -1 -1
  or16 UIAniBox   rect 90 240 540 120 hidden values 0 -1 -1
  or17 UIAniBox   rect 90 240 540 120 hidden values 0 -1 -1
  or18 UIAniBox   rect 90 240 540 120 hidden values 0 -1 -1
  or19 UIAniBox   rect 90 240 540 120 hidden values 0 -1 -1
  or20 UIAniBox   rect 90 920 540 120 hidden values 0 -1 -1
  or21 UIAniBox   rect 90 920 540 120 hidden values 0 -1 -1
  or22 UIAniBox   rect 90 920 540 120 hidden values 0 -1 -1
  or23 UIAniBox   rect 90 920 540 120 hidden values 0 -1 -1
  tb3  UILabelTTF rect 140 270 440 60 z 1 values 0 -1 -1 "" "fonts/main.ttf" 40 0xFFFFFFFF 0 0 0 0 1 0xFF000000 3
  or24 UIAniBox   rect 210 350 300 100 z 1 values 0 -1 -1
    or4  UIAniBox rect 220 360 80 80 hidden values 0 -1 -1
    or5  UIAniBox rect 320 350 80 80 hidden values 0 -1 -1
    or6  UIAniBox rect 420 360 80 80 hidden values 0 -1 -1
  or25 UIAniBox   rect 310 350 100 100 z 1 hidden values 0 -1 -1
  tb4  UILabelTTF rect 140 470 440 50 z 1 values 0 -1 -1 "" "fonts/main.ttf"
  tb1  UILabelTTF rect 140 540 440 40 z 1 values 0 -1 -1 "Collected" "fonts/main.ttf"
  tb5  UIAniBox   rect 310 600 100 120 z 1 values 0 -1 -1
  tb2  UILabelTTF rect 140 630 440 40 z 1 hidden values 0 -1 -1 "Nothing" "fonts/main.ttf"
  or13 UIAniBox   rect 140 760 440 60 z 1 hidden values 0 -1 -1
    or12 UIProgressBar rect 160 775 300 20 values 0 -1 -1 "" 0
    tb6  UILabelTTF rect 470 765 100 40 hidden values 0 -1 -1 "" "fonts/main.ttf"
  bt4  UIButton   rect 140 850 200 90 z 2 values 0 -1 -1
  bt1  UIButton   rect 380 850 200 90 z 2 values 0 -1 -1
form itemlist rect 0 0 120 120
  tb1  UIAniBox   rect 10 0 100 100 values 0 -1 -1
  tb2  UILabelTTF rect 10 90 100 30 z 1 values 0 -1 -1 "0" "fonts/main.ttf"
  or2  UIAniBox   rect 90 0 30 30 z 2 values 0 -1 -1
form itemshop
  tb6  UILabelTTF rect 170 410 380 50 z 1 values 0 -1 -1 "" "fonts/main.ttf"
  tb2  UIAniBox   rect 300 480 120 120 z 1 values 0 -1 -1
  tb4  UILabelTTF rect 170 620 380 40 z 1 values 0 -1 -1 "0" "fonts/main.ttf"
  tb5  UILabelTTF rect 300 680 120 50 z 1 values 0 -1 -1 "0" "fonts/main.ttf"
  bt2  UIButton   rect 170 770 180 90 z 2 values 0 -1 -1
  bt1  UIButton   rect 370 770 180 90 z 2 values 0 -1 -1
form item_get
  or6  UIAniBox   rect 260 440 200 200 z 1 values 0 -1 -1
  or4  UIAniBox   rect -800 0 100 120 values 0 -1 -1
    tb3 UIAniBox  rect -800 0 100 100 values 0 -1 -1
    tb4 UILabelTTF rect -800 90 100 30 values 0 -1 -1 "" "fonts/main.ttf"
  bt1  UIButton   rect 270 820 180 90 z 2 values 0 -1 -1
form ad_show
  tb1  UIAniBox   rect 310 560 100 100 z 1 values 0 -1 -1
form streakshow
  tb1  UIAniBox   rect 310 550 100 100 z 1 values 0 -1 -1
  or4  UIAniBox   rect -800 0 110 110 values 0 -1 -1
    tb3 UIAniBox  rect -800 0 110 110 values 0 -1 -1
form addballs
  bt1  UIButton   rect 150 700 180 90 values 0 -1 -1
  bt2  UIButton   rect 390 700 180 90 values 0 -1 -1
form shop
  bg   UIAniBox   rect 0 0 720 1280 values 0 -1 -1
form more5
  tb3 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb8 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb9 UILabelTTF rect 100 100 300 50 hidden values 0 -1 -1 "" "fonts/main.ttf"
  or5 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or6 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or7 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or8 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or15 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or16 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or17 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or18 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  tb5 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb4 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb6 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  bt1 UIButton rect 100 900 120 80 values 0 -1 -1
  bt5 UIButton rect 250 900 120 80 values 0 -1 -1
  bt6 UIButton rect 400 900 120 80 values 0 -1 -1
  or12 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or13 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  bt2 UIButton rect 550 900 120 80 values 0 -1 -1
  tb2 UIAniBox rect 100 100 100 100 values 0 -1 -1
form pause
  bt3 UICheckBox rect 100 700 90 90 values 0 -1 -1 0 -1 -1 1 0 0
  or5 UICheckBox rect 300 700 90 90 values 0 -1 -1 0 -1 -1 1 0 0
  bt2 UIButton rect 100 900 120 80 values 0 -1 -1
  bt6 UIButton rect 300 900 120 80 values 0 -1 -1
)") + "form restart\n" + kLeaveDialogElements +
                                       "  bt1 UIButton rect 570 900 120 80 values 0 -1 -1\n" + "form exit\n" +
                                       kLeaveDialogElements + R"(form retry
  tb3 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb1 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  or8 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or9 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or10 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or11 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or20 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or21 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or22 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or23 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or24 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or25 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  bt4 UIButton rect 50 900 120 80 values 0 -1 -1
  bt3 UIButton rect 180 900 120 80 values 0 -1 -1
  bt1 UIButton rect 310 900 120 80 values 0 -1 -1
  bt7 UIButton rect 440 900 120 80 values 0 -1 -1
  or16 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  bt2 UIButton rect 570 900 120 80 values 0 -1 -1
  bt5 UICheckBox rect 100 700 90 90 values 0 -1 -1 0 -1 -1 1 0 0
  bt6 UICheckBox rect 300 700 90 90 values 0 -1 -1 0 -1 -1 1 0 0
  or12 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or14 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or13 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  or15 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
  tb4 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb5 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
form +10balls
  tb5 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  tb2 UILabelTTF rect 100 100 300 50 values 0 -1 -1 "" "fonts/main.ttf"
  bt3 UIButton rect 150 900 120 80 values 0 -1 -1
form +3balls
  bt3 UIButton rect 150 900 120 80 values 0 -1 -1
  or7 UIAniBox rect 100 100 100 100 hidden values 0 -1 -1
form streaktips
  tb2 UIAniBox rect 100 100 100 100 values 0 -1 -1
  or7 UIAniBox rect -300 0 110 110 values 0 -1 -1
    tb3 UIAniBox rect -300 0 110 110 values 0 -1 -1
  bt2 UIButton rect 140 900 120 80 values 0 -1 -1
  bt3 UIButton rect 380 900 120 80 values 0 -1 -1
form streak
  bt1 UIButton rect 260 900 120 80 values 0 -1 -1
)";

// Item table: item i has the icon (3, 10 + i).
inline const char* kItems = R"(  fields id:int icon:pair
  row 0 3,10
  row 1 3,11
  row 2 3,12
  row 3 3,13
  row 4 3,14
  row 5 3,15
  row 6 3,16)";

// Normal and hard missions: collect red (6) and collect fire balls (201), blue (1) and bombs (200).
inline const char* kNormalMissions = R"(  fields text:text icon:pair target:int kind:int
  row "red" 2,1 20 6
  row "fire balls" 2,2 3 201)";
// The tests pick a mission by its row position, counted from 0. setHMission({0, 0}) therefore
// means the blue row, and the win of three blue bubbles gives the 3 in the expected increments {2,
// 0, 3, 0}. Swapping the rows would turn that into a count of bombs.
inline const char* kHardMissions = R"(  fields text:text icon:pair target:int kind:int
  row "blue" 2,3 40 1
  row "bombs" 2,4 2 200)";
// Pre-level boosts (items 6 and 4) and in-level props (items 3, 1 and 2); item ids in field 5,
// prices in field 7, names in field 2, icons in field 9.
inline const char* kBoosts =
    R"(  fields name:text icon:pair caption:text f3:int f4:int item:int f6:int price:int f8:pair shopIcon:pair
  row "n6" -1,-1 "Five shots" 0 0 6 0 300 -1,-1 4,6
  row "n4" -1,-1 "Lightning"  0 0 4 0 200 -1,-1 4,4)";
// Fields are counted from 0, so the f-named columns hold places: without f3, f4 and f6 the item id
// would leave position 5 and the price position 7. The first row reads as item 3 for 150 with shop
// icon 5,3.
inline const char* kLevelProps =
    R"(  fields name:text icon:pair caption:text f3:int f4:int item:int f6:int price:int f8:pair shopIcon:pair
  row "n3" -1,-1 "Three balls" 0 0 3 0 150 -1,-1 5,3
  row "n1" -1,-1 "Bomb"        0 0 1 0 200 -1,-1 5,1)";
// Win-streak stages at 1, 3 and 5 levels with their reward items.
inline const char* kWinStreak = R"(  fields threshold:int icon1:pair icon2:pair
  row 1 -1,-1 -1,-1 link 1 6 0
  row 3 -1,-1 -1,-1 link 1 6 0 link 1 7 0
  row 5 -1,-1 -1,-1 link 1 1 0 link 1 2 0)";
// Time-limit missions: list type 1 holds shots left, pre-level props and three-ball uses.
inline const char* kTimeMissions = R"(  fields text:text icon:pair target:int list:int
  row "shots" 6,0 10 1
  row "boosts" 6,1 2 1
  row "three" 6,2 1 1)";

// Most state a test touches lives in process-wide singletons and statics, not in this object, so
// isolation rests on SetUp() and TearDown() clearing them. A derived fixture calls this SetUp()
// first and then lays its own levels, tables and remote texts over the defaults, as LevelFlowTest
// does. A test then drives the forms through click(), input and frames, and reads the results
// through hud(), layer(), topPopUp(), the player systems and the recorders at the end of the
// class.
class LevelFlowFixture : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // TearDown() resets as well, but a test of another fixture in the same program may have
        // created these singletons and left them filled, so the start does not rely on it.
        resetSystems();
        // An empty object gives no key a default value. A test that needs a switch sets it with
        // remote(), so what it depends on can be read in the test itself.
        RemoteConfig::loadDefaults("{}");
        // This and the user dimensions below are static data outside the singletons that
        // resetSystems() destroys, so they have to be set back by hand or values of an earlier
        // test would stay.
        DcUtil::levelInfo = LevelInfo{};
        UserDimension::_udd.fill(0.0f);
        // The returned kind is dropped on purpose: the call is here to take away a reward that an
        // earlier test left pending.
        VelmSDK::takePendingRewardKind();
        // The labels in the layouts name this path, so a file has to be there. Its content is just
        // the three letters "ttf", not a usable font, so tests should not depend on real glyph
        // sizes.
        roots().writeResource("fonts/main.ttf", std::string("ttf"));
        // The name has to stay the same as in tips() and tipsMade(), which find the tips by it. A
        // tip with a further animation needs its entry in this list.
        skeletons.add("tips_effect", {{"add_3_balls", 1.0f},
                                      {"add_5_balls", 1.0f},
                                      {"add_10_balls", 1.0f},
                                      {"bomb_ready", 1.0f},
                                      {"fireball_ready", 1.0f}});
        effects.add("fireball_energy", 0.5);
        // The runner records what it is asked to run in actionCalls, which actionRuns() counts.
        installActionRunner(0.2);
        // The type declarations stand in front of the forms, whose elements refer to them by name.
        // layoutForms() is virtual and is called here rather than in a constructor, so the
        // override of a derived fixture is the one used.
        loadLayout(std::string(kControlTypes) + layoutForms());
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        registry->registerScenes();
        cc::GameStateManager* scenes = cc::GameStateManager::getInstance();
        for (int id : {3, 6}) {
            // The id is captured by value since the loop variable is gone when a scene is asked
            // for. The captured fixture pointer ties the callback to this test: it must not be
            // called once the fixture is destroyed.
            scenes->regiterGameState(id, [this, id] {
                sceneRequests.push_back(id);
                // An empty scene is enough for the switch to go through. It has no HUD, which is
                // why hud() gives null after a return to the menu.
                return engine::Scene::create();
            });
        }
        loadTables();
        // A derived fixture that needs its own boards calls this again after SetUp(), as
        // LevelFlowTest does with 3, 3 and its own level text.
        orv_test::loadLevels(roots(), 30, 5);
    }

    // The reverse of SetUp(): the systems go while the harness still stands, so whatever their
    // destructors touch in it still exists. The fixture's members, the recording SDK among them,
    // also outlive this call, because they are destroyed only with the fixture object.
    void TearDown() override {
        resetSystems();
        UIFixture::TearDown();
    }

    // The level forms' layouts; a fixture may leave one out.
    virtual std::string layoutForms() const { return kLevelForms; }

    // The game tables of the fixture, with further tables (or replaced ones) by id.
    static void loadTables(const std::map<int, std::string>& extra = {}) {
        // The keys are the table ids. The map is built anew on every call, so extras of an earlier
        // call are not carried over and have to be passed again.
        std::map<int, std::string> bodies = {{1, kItems},        {2, kNormalMissions}, {3, kHardMissions},
                                             {4, kBoosts},       {5, kLevelProps},     {11, kWinStreak},
                                             {16, kTimeMissions}};
        // Assigning by id both adds and replaces: extras 12 and 13 make nine tables out of the
        // seven, while an extra with id 1 would take the place of the item table.
        for (const auto& [id, body] : extra)
            bodies[id] = body;
        orv_test::loadGameTables(bodies);
    }

    // Destroys each singleton so that the next getInstance() starts from fresh data. A player
    // system added to the game belongs in this list too, or its state leaks from one test into the
    // next. Pointers and references obtained before the call, including those from player() and
    // game(), dangle after it.
    static void resetSystems() {
        UserManager::destroyInstance();
        GameData::destroyInstance();
        MissionSystem::destroyInstance();
        ChallengeSystem::destroyInstance();
        WinStreakSystem::destroyInstance();
        RankSystem::destroyInstance();
        AchievementSystem::destroyInstance();
        LevelManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
    }

    // The game scene with its HUD on the game data's current level; the scene is running after it.
    orv::UIFormGame* openGame() {
        // The level is not a parameter: set game().currentLevel before the call if the test needs
        // a certain one. Each call asks for a scene again, so a test can open the game several
        // times in a loop and have the HUD built anew under other conditions.
        engine::Scene* scene = cc::GameStateManager::getInstance()->getScene(4);
        if (!scene) return nullptr;
        context().scenes().replace(scene);
        // The HUD is looked up only after this frame, because the new scene is not running before
        // it.
        frames().step();
        return hud();
    }
    // Null when no form runs at index 0 or when it is not the game form, so it also serves as the
    // check that the game scene has been left.
    orv::UIFormGame* hud() { return dynamic_cast<orv::UIFormGame*>(ui()->getRunningForm(0)); }
    // Null without a HUD, so it can be polled while scenes change. The layer belongs to the form,
    // so fetch it again after every scene change instead of keeping the pointer.
    GameLayer* layer() {
        orv::UIFormGame* form = hud();
        return form ? form->getPlayLayer() : nullptr;
    }
    // Until the board has arrived (the enter animation lasts at most 2 s).
    void finishEnterAnimation() { frames().advance(2.5); }

    // Call it before the code under test reads the key: LevelFlowTest sets "achievement_open"
    // ahead of AchievementSystem's load(). A second call with the same key replaces the first
    // text.
    void remote(const std::string& key, const std::string& json) { sdk->remoteTexts[key] = json; }

    // The form's own name goes into the search because forms share element names. A null form
    // gives null, which lets shown(), text() and click() take the result without a check of their
    // own.
    static cc::UIBase* child(cc::UIBase* form, const std::string& element) {
        return form ? form->findChildByName(form->getFormName(), element) : nullptr;
    }
    // False for a missing element as well as for a hidden one. A test expecting false does not
    // prove that the element exists; check child() too where that matters.
    static bool shown(cc::UIBase* form, const std::string& element) {
        cc::UIBase* e = child(form, element);
        return e && e->isVisible();
    }
    // Runs an element's touch-end callback as a tap would; false when it has none.
    static bool click(cc::UIBase* element) {
        // The caller should assert the result: a misspelt element name ends here as false, and the
        // test would otherwise go on as if the tap had happened.
        if (!element || !element->getTouchEndCallback()) return false;
        // The callback is called directly, without a touch position, so a hidden or covered button
        // reacts as well. Check shown() first if the test is about whether a player could reach
        // it.
        element->getTouchEndCallback()(element);
        // True says only that a callback ran, not that it had an effect. Scene changes it starts
        // need further frames, which is why the tests step after a click.
        return true;
    }
    // The text of a label element ("?" for none).
    static std::string text(cc::UIBase* form, const std::string& element);

    template <class T = cc::UIBase>
    T* topPopUp(const std::string& name) {
        // Null both when no form of that name is open and when the form has another class than T.
        // This makes it usable as a waiting condition: shootAndWin() runs frames until "win" is no
        // longer null.
        return dynamic_cast<T*>(ui()->getTopPopUpFormByName(name));
    }
    // Both the element name and the action id have to match. The number is a running total of the
    // recorded calls, so to test a single step take the count before and after it and compare.
    int actionRuns(const std::string& element, int id) const {
        int n = 0;
        for (const ActionCall& call : actionCalls)
            n += call.element == element && call.id == id ? 1 : 0;
        return n;
    }
    // The path is compared with the audio log's entries, and the log belongs to the engine, not to
    // this fixture.
    static size_t plays(const std::string& path) { return engine::Audio::log().playsOf(path); }
    // The tips on screen, in the order they were made.
    std::vector<fakefx::FakeSkeleton*> tips() const { return skeletons.madeOf("tips_effect"); }
    // How many tips were made in all.
    size_t tipsMade() const {
        // Counts the requests by name, so a tip that has already left the screen is still in the
        // number while tips() no longer lists it.
        return std::count(skeletons.requested.begin(), skeletons.requested.end(), "tips_effect");
    }

    // Fetches the instance on each call instead of storing it, so it stays valid after
    // resetSystems(). game() does the same.
    UserManager& player() { return *UserManager::getInstance(); }
    GameData& game() { return *GameData::getInstance(); }

    orv_test::ScopedSdk sdk;
    fakefx::SkeletonLibrary skeletons;
    fakefx::EffectLibrary effects;
    // One entry per request for scene 3 or 6, in order: {3} after "next" leads to the main menu,
    // empty when the next level opens directly.
    std::vector<int> sceneRequests;
};

// Defined with inline since several test files can include this header, and a plain definition
// would then exist more than once at link time.
inline std::string LevelFlowFixture::text(cc::UIBase* form, const std::string& element) {
    auto* label = dynamic_cast<cc::UILabelBase*>(child(form, element));
    // "?" covers a null form, a missing element and an element that is no label, and so keeps
    // these apart from a label whose text is empty.
    return label ? label->getString() : "?";
}

}  // namespace levelflowtest
