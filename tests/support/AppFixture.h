// A fresh app for each test: the engine harness with the sample data set behind the test's own
// resource root (files a test writes there win), a recording SDK, and every singleton and static
// that the launch and the preload fill started afresh before and after the test.
//
//   class LaunchTest : public orv_test::AppTest {};
//   TEST_F(LaunchTest, Something) {
//       roots().writeResource("startupConfig.json", R"({"designResolutionSize_w": 750})");
//       launch();                          // the init entry and the engine's launch calls
//       frames().steps(43);                // the preload's 13 steps, then the cover
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/RecordingSdkCalls.h"
#include "app/GameApplication.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/config/StartupConfig.h"
#include "app/resources/ResourceManager.h"
#include "engine/services/files.h"
#include "engine/view/host.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/service/FileEncryptManager.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "player/AchievementSystem.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"
#include "testing/harness.h"

namespace orv_test {

// Ends every process-wide instance the launch and the preload make, and clears the ad statics.
inline void resetAppState() {
    StartupConfig::destroyInstance();
    ResourceManager::destroyInstance();
    cc::GlobleConfig::destroyInstance();
    cc::FileEncryptManager::destroyInstance();
    cc::UIManager::destroyInstance();
    cc::GameStateManager::destroyInstance();
    cc::EditorDataManager::destroyInstance();
    cc::SceneCommonDataManager::destroyInstance();
    cc::SoundManager::destroyInstance();
    cc::VelmActionDataManager::destroyInstance();
    cc::VelmActionCreater::destroyInstance();
    cc::UIEditorActions::setRunner(nullptr);
    cc::TeachDataManager::destroyInstance();
    orv::RuntimeConfigManager::destroyInstance();
    orv::RunDataManager::destroyInstance();
    GameData::destroyInstance();
    LevelManager::destroyInstance();
    MissionSystem::destroyInstance();
    DBSystem::destroyInstance();
    RankSystem::destroyInstance();
    WinStreakSystem::destroyInstance();
    AchievementSystem::destroyInstance();
    ChallengeSystem::destroyInstance();
    LeaderboardSystem::destroyInstance();
    UserManager::destroyInstance();
    UserDimension::_udd.fill(0.0f);
    ADsLogic::_enterBG = false;
    ADsLogic::_isAdShow = false;
    ADsLogic::_inactivesStartTime = 0;
    ADsLogic::_showAdTime = 0;
}

// The file-access hook replaces the engine's file utilities for good; tests put a plain instance
// back, with the same roots.
inline void removeFileHook() {
    engine::Files& hooked = engine::Files::instance();
    const auto paths = hooked.searchPaths();
    const std::string writable = hooked.writableDir();
    engine::Files::install(std::make_unique<engine::Files>());
    engine::Files::instance().setSearchPaths(paths);
    engine::Files::instance().setWritableDir(writable);
}

class AppTest : public engine::test::EngineTest {
protected:
    void configure(engine::test::HarnessOptions& options) override {
        options.createView = false;  // the launch makes the view "Orbvolley"
    }

    void SetUp() override {
        EngineTest::SetUp();
        resetAppState();
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR);
        host_ = std::make_unique<engine::Host>(context());
    }

    void TearDown() override {
        host_.reset();
        resetAppState();
        removeFileHook();
        EngineTest::TearDown();
    }

    // What the engine's glue does at start: the init entry when there is no application, then the
    // context attributes and the launch.
    bool launch() { return host_->launch(); }
    engine::Host& host() { return *host_; }

    // Frames until the preload has switched to the cover (the switch is in frame 43).
    void runPreload() { frames().steps(43); }

    ScopedSdk sdk;

private:
    std::unique_ptr<engine::Host> host_;
};

}  // namespace orv_test
