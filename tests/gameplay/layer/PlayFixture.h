// A play field for tests of the play layer: the engine harness with a form manager, a "battleui"
// layout holding the HUD's nodes and the shooter control "or26", the HUD form, and a level built
// from a tiny board written as text (BoardText). Nothing is loaded from files: pictures and
// skeletons are missing, as the layer allows.
//
//   class AimTest : public PlayFixture {};
//   TEST_F(AimTest, Something) {
//       GameLayer* layer = startLevel("1 2 3\n4 5 6", {6, 6, 1});
//       finishEnterAnimation();
//       input().press({360, 900});
//   }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../support/RecordingSdkCalls.h"
#include "../../support/UIFixture.h"
#include "../board/BoardText.h"
#include "app/config/RemoteConfig.h"
#include "app/net/DcUtil.h"
#include "forms/level/UIFormGame.h"
#include "forms/level/UIFormMore5.h"
#include "forms/level/UIFormWin.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelMeta.h"
#include "gameplay/level/RandomObject.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"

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

class PlayFixture : public orvtest::UIFixture {
protected:
    // The shooter's places in the play layer once it sits on "or47".
    static constexpr engine::Vec2 kChamber{360, 400};
    static constexpr engine::Vec2 kSecondPlace{260, 340};
    static constexpr engine::Vec2 kSecondPlace3{240, 360};
    static constexpr engine::Vec2 kThirdPlace{200, 320};

    void SetUp() override {
        UIFixture::SetUp();
        GameData::destroyInstance();
        UserManager::destroyInstance();
        RemoteConfig::loadDefaults("{}");
        DcUtil::levelInfo = LevelInfo{};
        loadLayout(kBattleUi);
        registerPlainControls();
        orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormGame>("battleui");
        orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormWin>("win");
        orv::RuntimeConfigManager::registUIFormCreate<orv::UIFormMore5>("more5");
        setUpScene();
        form = dynamic_cast<orv::UIFormGame*>(ui()->createFormByName("battleui", false));
        ASSERT_NE(form, nullptr);
        stage()->add(form);
        // The HUD tried its own level (no level set is loaded here): the tests count from zero.
        UserManager::destroyInstance();
        writeSetting(SettingsKeys::UserDefault_DailyEnterLevelTimes, 0);
        DcUtil::levelInfo = LevelInfo{};
    }

    void TearDown() override {
        GameData::destroyInstance();
        UserManager::destroyInstance();
        UIFixture::TearDown();
    }

    // A level of the board with the shooter's fixed sequence; the layer joins the stage and starts.
    GameLayer* startLevel(const char* board, std::vector<uint32_t> preset = {}, int shots = 20,
                          int level = 1) {
        meta = boardtext::parseMeta(board);
        meta->shots = shots;
        meta->presetBalls = std::move(preset);
        meta->starScore1 = 100;
        meta->starScore2 = 200;
        meta->starScore3 = 300;
        layer = GameLayer::create();
        layer->random->randSeed(1);
        layer->levelId = level;
        layer->initWith(form, meta.get());
        stage()->add(layer);
        return layer;
    }

    // Steps until the board has arrived and settled (the enter animation lasts at most 2 s).
    void finishEnterAnimation() { frames().advance(2.2); }

    Battery* battery() const { return layer->battery; }
    AimLine* aimLine() const { return layer->aimLine; }
    std::string phase() const {
        GameState* current = layer->stateMachine->getCurrentState();
        if (current == layer->stateMachine->getWaitingState()) return "waiting";
        if (current == layer->stateMachine->getShootingState()) return "shooting";
        if (current == layer->stateMachine->getFallingState()) return "falling";
        return "none";
    }
    cc::UIBase* hud(const char* element) const { return form->findChildByName("battleui", element); }
    cc::UIBase* shooterElement(const char* element) const {
        return battery()->getShooterUi() ? battery()->getShooterUi()->findChildByName("battleui", element)
                                         : nullptr;
    }

    orv_test::ScopedSdk sdk;
    orv::UIFormGame* form = nullptr;
    GameLayer* layer = nullptr;
    std::unique_ptr<LevelMeta> meta;
};
