// A purchase's rewards: added to the player's data when the report is handled, then shown in the
// "item_get" pop-up, whose confirm button only closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../support/GameTables.h"
#include "../../support/RecordingSdkCalls.h"
#include "../../support/UIFixture.h"
#include "app/analytics/UserDimension.h"
#include "app/purchases/PaymentLogic.h"
#include "engine/services/settings.h"
#include "forms/level/UIFormItemget.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "player/UserManager.h"

namespace {

// Two coin bags (products 1 and 2), then one gift bag (product 3).
const char* kShop = R"(  fields icon:pair f1:int list:int caption:text price:int caption2:text
  row 1,1 0 0 "c1" 1  "" link 1 0 100
  row 1,1 0 0 "c2" 2  "" link 1 0 200
  row 1,1 0 1 "g1" 10 "" link 1 0 1000 link 1 1 2 link 1 6 3)";

// Rows 0 to 6 of table 1, which the shop's links point into. In "link 1 6 3" the parts are the
// table, the row and the count, so it means three of item 6.
const char* kItems = R"(  fields id:int icon:pair
  row 0 -1,-1
  row 1 -1,-1
  row 2 -1,-1
  row 3 -1,-1
  row 4 -1,-1
  row 5 -1,-1
  row 6 -1,-1)";

class PaymentPopUpTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The layout must name the form "item_get" and its button "bt1", because the lookups below
        // go by these names.
        loadLayout(
            "type UIAniBox I I I\ntype UIButton I I I\nform item_get\n"
            "  bt1 UIButton rect 270 820 180 90\n");
        orv::RuntimeConfigManager::getInstance()->registerUI();
        setUpScene();
        orv_test::loadGameTables({{1, kItems}, {10, kShop}});
        // The counters are static and outlive a test, so they are zeroed here. Settings are then
        // reset before the player is loaded, so that the new manager doesn't read values cached by
        // an earlier test.
        UserDimension::_udd.fill(0.0f);
        engine::Settings::reset();
        UserManager::destroyInstance();
        UserManager::getInstance()->load();
    }
    void TearDown() override {
        UserManager::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        UIFixture::TearDown();
    }

    // Gives null both when no such pop-up is open and when the form has another type, so tests
    // assert on the result before using it.
    orv::UIFormItemget* itemGet() {
        return dynamic_cast<orv::UIFormItemget*>(ui()->getTopPopUpFormByName("item_get"));
    }
    size_t popUps() { return ui()->getPopUpForms().size(); }

    // Being a member, the recorder is in place before SetUp runs and stays until after TearDown.
    orv_test::ScopedSdk sdk;
};

TEST_F(PaymentPopUpTest, AGiftBagIsGrantedAtOnceAndShownOnce) {
    UserManager* user = UserManager::getInstance();
    const int coins = user->getGolds();
    const int bombs = user->getItemCount(ItemBomb);
    // The result code comes first and 0 means paid. The product follows: 3 is the first row after
    // the two coin bags.
    PaymentLogic::onPaymentResult(0, 3);

    EXPECT_EQ(user->getGolds(), coins + 1000);
    EXPECT_EQ(user->getItemCount(ItemBomb), bombs + 2);
    orv::UIFormItemget* shown = itemGet();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getCells().size(), 3u);
    const int counts[3] = {1000, 2, 3};
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(shown->getCells()[k].second, counts[k]) << k;  // multiplier 1

    // The confirm button closes the pop-up and grants nothing more.
    cc::UIBase* confirm = shown->findChildByName("item_get", "bt1");
    ASSERT_NE(confirm, nullptr);
    // An empty callback has to stop the test here, since the next line calls it.
    ASSERT_TRUE(confirm->getTouchEndCallback());
    confirm->getTouchEndCallback()(confirm);
    // The lookup comes a frame later, so that the closing has had its turn.
    frames().step();
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(user->getGolds(), coins + 1000);
    EXPECT_EQ(user->getItemCount(ItemBomb), bombs + 2);
}

TEST_F(PaymentPopUpTest, TheOneTimeGiftShowsItsFiveEntries) {
    sdk->remoteTexts["gift_content"] = "100,2,3,4,5";
    PaymentLogic::onPaymentResult(0, PaymentLogic::kOneTimeGift);
    orv::UIFormItemget* shown = itemGet();
    ASSERT_NE(shown, nullptr);
    std::vector<int> counts;
    for (const auto& cell : shown->getCells())
        counts.push_back(cell.second);
    EXPECT_EQ(counts, (std::vector<int>{100, 2, 3, 4, 5}));
}

TEST_F(PaymentPopUpTest, AFailedOrUnknownProductShowsNothing) {
    // Code 1 fails a product that exists, then code 0 reports one beyond the three shop rows.
    PaymentLogic::onPaymentResult(1, 3);
    PaymentLogic::onPaymentResult(0, 9);
    EXPECT_EQ(popUps(), 0u);
}

TEST_F(PaymentPopUpTest, AnUnknownProductStillEndsTheAdsOfAPlayerWhoPaid) {
    UserManager* user = UserManager::getInstance();
    const int coins = user->getGolds();
    PaymentLogic::onPaymentResult(0, 9);

    // The flag is true until a payment succeeds. It is cleared even though the product lookup
    // fails, so a wrong product number cannot leave ads on for someone who paid.
    EXPECT_FALSE(user->isFirstPurchase);
    EXPECT_EQ(sdk->eventCount("firstpurchase_passlevels"), 1);
    EXPECT_EQ(std::count(sdk->adCalls.begin(), sdk->adCalls.end(), "closeBanner()"), 1);
    EXPECT_TRUE(logs().contains("product 9 is not in the shop"));
    EXPECT_EQ(user->getGolds(), coins);
    EXPECT_EQ(popUps(), 0u);

    // Stored: a relaunch keeps the ads off.
    UserManager::destroyInstance();
    UserManager::getInstance()->load();
    EXPECT_FALSE(UserManager::getInstance()->isFirstPurchase);
}

}  // namespace
