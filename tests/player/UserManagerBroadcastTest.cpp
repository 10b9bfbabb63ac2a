// Coin and prop changes reach the forms through the refresh broadcasts, merged per main-thread turn.
#include <gtest/gtest.h>

#include "../support/UIFixture.h"
#include "player/UserManager.h"

namespace {

// Counts the refresh callbacks of a form while coins and props change, then repeats a coin change
// with no UI manager. The player data is destroyed before and after a test, so neither starts with
// the other's values. Broadcasts wait for the next main-thread turn, which frames().step() runs.
class UserManagerBroadcastTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UserManager::destroyInstance();
    }
    void TearDown() override {
        UserManager::destroyInstance();
        UIFixture::TearDown();
    }
};

TEST_F(UserManagerBroadcastTest, CoinsAndPropsAnnounceTheirChangesOnTheNextTurn) {
    setUpScene();
    cc::UIBase* form = cc::UIBase::create();
    stage()->add(form);
    int golds = 0;
    int props = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshGolds", form, [&] { ++golds; });
    ui()->registerUIRefreshFunctionWithName("RefreshProp", form, [&] { ++props; });
    UserManager* user = UserManager::getInstance();
    user->addGolds(10);
    user->addGolds(-5);
    user->addUserPropNumber(1, 2, true);
    user->addUserPropNumber(2, 1, false);  // a change that asks for no notice
    EXPECT_EQ(golds, 0);
    // Both coin changes are merged into one callback, and the silent prop change adds none.
    frames().step();
    EXPECT_EQ(golds, 1);
    EXPECT_EQ(props, 1);
    user->addUserPropNumber(2, 1, false);
    frames().step();
    EXPECT_EQ(props, 1);
}

TEST_F(UserManagerBroadcastTest, WithoutAFormManagerNothingIsAnnounced) {
    cc::UIManager::destroyInstance();
    UserManager::getInstance()->addGolds(10);
    // existing() looks without creating, so this shows that addGolds() did not bring the manager
    // back.
    EXPECT_EQ(cc::UIManager::existing(), nullptr);
}

}  // namespace
