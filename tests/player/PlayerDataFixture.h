// A fresh player for each test: temp roots with an empty settings store, a manual clock at a known
// local date, a recording SDK and new UserManager, sound manager and analytics state.
#pragma once

#include <gtest/gtest.h>

#include "../support/RecordingSdkCalls.h"
#include "app/analytics/UserDimension.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "orvCore/component/effect/SoundManager.h"
#include "player/UserManager.h"
#include "testing/clock_control.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace orv_test {

class PlayerDataTest : public ::testing::Test {
protected:
    PlayerDataTest() {
        time.setLocal(2024, 3, 10, 12, 0, 0);
        UserManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        engine::Audio::reset();
        UserDimension::_udd.fill(0.0f);
    }
    ~PlayerDataTest() override {
        UserManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        engine::Audio::reset();
    }

    UserManager& user() { return *UserManager::getInstance(); }
    // Loads as the preload does: the analytics counters first, then the player data.
    UserManager& launch() {
        UserManager::destroyInstance();
        UserDimension::load();
        user().load();
        return user();
    }
    // A later launch of the app: the store is closed and opened again.
    UserManager& relaunch() {
        engine::Settings::reset();
        sdk->events.clear();
        sdk->properties.clear();
        return launch();
    }

    engine::test::TempRoots roots;
    engine::test::ClockControl time;
    engine::test::LogCapture logs;
    ScopedSdk sdk;
};

}  // namespace orv_test
