// A fixture for the menu forms: the UI fixture's harness and form manager, the game's registration
// of control and form classes, fresh player data and meta-game systems, and layouts written from a
// few readable lines (the control types 0 to 4 declared first, so the game's classes build them).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../../support/UIFixture.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "player/AchievementSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"

namespace menutest {

// Control types 0 to 4 in type-id order, as the sample data declares them.
inline const char* kControlTypes =
    "type UIAniBox      I I I U I I I I I\n"
    "type UIButton      I I I I I I I I I I I\n"
    "type UILabelTTF    I I I S S I U I I I U I U I I U I I I I I I F F I I\n"
    "type UILabelFNT    I I I S S I U I I U I I I I I I F F I S I F F\n"
    "type UIProgressBar I I I S I U I I I I S U I I I F F I\n";

class MenuFixture : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        resetPlayer();
        // The layouts' fonts: labels without their font file show nothing.
        roots().writeResource("fonts/number.fnt", std::string("info face=\"number\" size=32\n"));
        roots().writeResource("fonts/main.ttf", std::string("not read"));
    }
    void TearDown() override {
        resetPlayer();
        UIFixture::TearDown();
    }

    static void resetPlayer() {
        UserManager::destroyInstance();
        GameData::destroyInstance();
        AchievementSystem::destroyInstance();
        cc::SoundManager::destroyInstance();
    }

    // The layout (after the control types), the game's classes, and a scene with the UI layers.
    void loadMenuLayout(const std::string& forms) {
        loadLayout(std::string(kControlTypes) + forms);
        orv::RuntimeConfigManager* registry = orv::RuntimeConfigManager::getInstance();
        registry->registerUI();
        registry->registerCustomizeUI();
        setUpScene();
    }

    UserManager& player() { return *UserManager::getInstance(); }
    GameData& game() { return *GameData::getInstance(); }
};

}  // namespace menutest
