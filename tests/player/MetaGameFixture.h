// A fresh player and meta-game for each test, on the engine harness (manual clock, temp roots,
// scheduler): game tables written from a description, remote records scripted through a recording
// SDK, and launches that reopen the settings store and load the player data as the preload does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/GameTables.h"
#include "../support/RecordingSdkCalls.h"
#include "app/analytics/UserDimension.h"
#include "engine/services/settings.h"
#include "gameplay/level/LevelManager.h"
#include "levelwriter/LevelText.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "testing/harness.h"

namespace orv_test {

class MetaGameTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        time().link(false);  // days move only when a test moves them
        UserDimension::_udd.fill(0.0f);
        UserManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::UIManager::destroyInstance();
    }
    void TearDown() override {
        UserManager::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        LevelManager::destroyInstance();
        cc::UIManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Game tables by number (see GameTables.h).
    void tables(const std::map<int, std::string>& bodies) { loadGameTables(bodies); }

    // A daily-challenge level file of n small levels, loaded into the level catalogue.
    void challengeLevels(int n) {
        std::string text = "file ORVVER 3\n";
        for (int i = 0; i < n; ++i)
            text += "level\nformat 4\nshots 20\ngrid\n1 2 3 . . . . . . . .\nend\n";
        const levelwriter::Result file = levelwriter::writeText(text);
        ASSERT_TRUE(file.ok()) << file.error;
        roots().writeResource("chanllenge_stage.bin", file.bytes);
        LevelManager::destroyInstance();
        LevelManager::getInstance()->load("", "chanllenge_stage.bin");
        ASSERT_EQ(LevelManager::getInstance()->getLevelCount(LEVEL_TYPE_CHALLENGE), n);
    }

    void remote(const std::string& key, const std::string& json) { sdk->remoteTexts[key] = json; }

    // Local date and time (month 1..12).
    void at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
        time().setLocal(year, month, day, hour, minute, second);
    }

    // A launch: the store is closed and opened again and the player data loads (new-day work included).
    UserManager& launchPlayer() {
        engine::Settings::reset();
        UserManager::destroyInstance();
        UserManager* user = UserManager::getInstance();
        user->load();
        return *user;
    }
    // The player data of a later launch with the given top level.
    UserManager& launchPlayerAt(int topLevel) {
        UserManager& user = launchPlayer();
        user.setTopLevelId(topLevel);
        return user;
    }

    // Counts the deliveries of refresh broadcasts in `heard`, as a form registered for them would.
    void listen(std::initializer_list<const char*> names) {
        cc::UIBase* owner = cc::UIBase::create();
        stage()->add(owner);
        for (const char* name : names) {
            cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(
                name, owner, [this, key = std::string(name)] { ++heard[key]; });
        }
    }
    std::map<std::string, int> heard;

    ScopedSdk sdk;
};

}  // namespace orv_test
