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
#include "BattleLayout.h"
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

class PlayFixture : public orvtest::UIFixture {
protected:
    // The shooter's places in the play layer once it sits on "or47".
    static constexpr engine::Vec2 kChamber{360, 400};
    static constexpr engine::Vec2 kSecondPlace{260, 340};
    static constexpr engine::Vec2 kSecondPlace3{240, 360};
    static constexpr engine::Vec2 kThirdPlace{200, 320};

    void SetUp() override {
        UIFixture::SetUp();
        resetLevelState();
        loadLayout(kBattleUi);
        registerPlainControls();
        registerLevelForms();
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
