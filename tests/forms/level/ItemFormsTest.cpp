// The reward pop-up with its gift box, the item cell of the result forms and the item shop.
#include <gtest/gtest.h>

#include "LevelFlowFixture.h"
#include "engine/nodes/sprite.h"
#include "forms/level/LevelFormSteps.h"
#include "forms/level/UIFormItemget.h"
#include "forms/level/UIFormItemlist.h"
#include "forms/level/UIFormItemshop.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "player/SettingsKeys.h"

namespace {

// Each test starts from a built scene with a fake "giftbox" skeleton registered, opens a form by
// its layout name and reads the result from the form's elements, the fake player or the fake SDK.
class ItemFormsTest : public levelflowtest::LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        setUpScene();
        // The lengths are in seconds and decide how far a test must advance the frames before the
        // show gives way to the stand. Only the animations for three cells and for none are
        // registered, so a test that checks what the box plays needs one of those two counts.
        skeletons.add("giftbox", {{"show_3", 0.5f}, {"stand_3", 1.0f}, {"show_0", 0.5f}, {"stand_0", 1.0f}},
                      {"item_1", "item_2", "item_3"});
    }
    // Null when the form cannot be built or has another type, so assert the result before using
    // it.
    orv::UIFormItemget* openItemGet() {
        return dynamic_cast<orv::UIFormItemget*>(ui()->popUpFormByName("item_get", false));
    }
    orv::UIFormItemshop* openShop() {
        return dynamic_cast<orv::UIFormItemshop*>(ui()->popUpFormByName("itemshop", false));
    }
    // The last gift box made, or null when there is none; with several pop-ups open it need not
    // belong to the one under test.
    fakefx::FakeSkeleton* giftBox() {
        auto made = skeletons.madeOf("giftbox");
        return made.empty() ? nullptr : made.back();
    }
};

TEST_F(ItemFormsTest, TheGiftBoxShowsOneCellPerRewardOnItsSlotsThenStands) {
    orv::UIFormItemget* popUp = openItemGet();
    ASSERT_NE(popUp, nullptr);
    // The second argument multiplies every count: 50, 2 and 1 times 2 give the 100, 4 and 2
    // expected below. The three cells also choose the animation, "show_3".
    popUp->initWithItem(std::vector<orv::Goods>{{0, 50}, {1, 2}, {6, 1}}, 2);
    fakefx::FakeSkeleton* box = giftBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->playing(), "show_3");
    EXPECT_FALSE(box->playingLoops());
    cc::Spine* wrapper = popUp->getGiftBox();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->parent(), child(popUp, "or6"));
    const int counts[3] = {100, 4, 2};
    // The icon's second number is 10 plus the item, so items 0, 1 and 6 give 10, 11 and 16.
    const cc::AnimationID icons[3] = {cc::AnimationID(3, 10), cc::AnimationID(3, 11), cc::AnimationID(3, 16)};
    for (int k = 0; k < 3; ++k) {
        // Slot names count from 1 while the cells count from 0, hence k + 1.
        auto* cell = dynamic_cast<cc::UIBase*>(wrapper->getSlotChild("item_" + std::to_string(k + 1)));
        ASSERT_NE(cell, nullptr) << k;
        EXPECT_EQ(text(cell, "tb4"), std::to_string(counts[k])) << k;
        EXPECT_EQ(popUp->getCells()[static_cast<size_t>(k)], std::make_pair(icons[k], counts[k])) << k;
    }
    frames().advance(0.6);  // the show ends: the box stands, looping
    EXPECT_EQ(box->playing(), "stand_3");
    EXPECT_TRUE(box->playingLoops());
}

TEST_F(ItemFormsTest, AnEmptyListOrAMissingBoxStillLeavesAConfirmButton) {
    orv::UIFormItemget* popUp = openItemGet();
    // With no rewards the box still plays, using the animation for zero cells.
    popUp->initWithItem(std::vector<std::pair<int, int>>{}, 1);
    ASSERT_NE(giftBox(), nullptr);
    EXPECT_EQ(giftBox()->playing(), "show_0");

    // Without its skeleton the pop-up has no box to hang cells on, yet it still records the reward
    // and its confirm button works.
    skeletons.remove("giftbox");
    orv::UIFormItemget* bare = openItemGet();
    bare->initWithItem(std::vector<std::pair<int, int>>{{1, 1}}, 1);
    EXPECT_EQ(bare->getGiftBox(), nullptr);
    EXPECT_EQ(bare->getCells().size(), 1u);
    bool confirmed = false;
    // The callback runs inside the click, so the flag can be read without stepping a frame.
    bare->setConfirmButtonEndCallback([&](cc::UIBase*) { confirmed = true; });
    EXPECT_TRUE(click(child(bare, "bt1")));
    EXPECT_TRUE(confirmed);
}

// Reward lists come from servers and files: a pair outside items 0 to 6 or counts 1 to 1,000,000 is
// dropped, the others keep their order.
TEST_F(ItemFormsTest, OnlyGrantablePairsBecomeCells) {
    orv::UIFormItemget* popUp = openItemGet();
    ASSERT_NE(popUp, nullptr);
    // Both ends are probed: items 7 and -1 lie just outside the range, as do counts 0 and
    // 1,000,001, while exactly 1,000,000 stays. The multiplier 1 leaves the counts as given.
    popUp->initWithItem(
        std::vector<std::pair<int, int>>{
            {2, 1}, {7, 1}, {-1, 5}, {3, 0}, {4, -2}, {5, 1000001}, {6, 1000000}},
        1);
    const std::vector<std::pair<cc::AnimationID, int>> expected = {{cc::AnimationID(3, 12), 1},
                                                                   {cc::AnimationID(3, 16), 1000000}};
    EXPECT_EQ(popUp->getCells(), expected);
}

TEST_F(ItemFormsTest, AnItemCellShowsItsPictureOrIconAndCount) {
    auto* sprite = dynamic_cast<orv::UIFormItemlist*>(ui()->createFormByName("itemlist", false));
    auto* icon = dynamic_cast<orv::UIFormItemlist*>(ui()->createFormByName("itemlist", false));
    ASSERT_NE(sprite, nullptr);
    engine::Sprite* picture = engine::Sprite::create();
    sprite->initWithItem(picture, 12, true);
    // A ready-made sprite is hung under "tb1"; the overload taking an animation id sets it on the
    // "tb1" box instead.
    EXPECT_EQ(picture->parent(), child(sprite, "tb1"));
    EXPECT_EQ(text(sprite, "tb2"), "12");
    EXPECT_FALSE(shown(sprite, "or2"));  // the marker hides on request
    icon->initWithItem(cc::AnimationID(6, 1), 3, false);
    EXPECT_TRUE(shown(icon, "or2"));
    EXPECT_EQ(text(icon, "tb2"), "3");
    EXPECT_EQ(static_cast<cc::UIAniBox*>(child(icon, "tb1"))->getAnimationID(), cc::AnimationID(6, 1));

    // An item row centres its places 130 apart, the badge first.
    cc::UIBase* holder = cc::UIBase::create();
    stage()->add(holder);
    engine::Sprite* badge = engine::Sprite::create();
    // Three places around 0 give -130, 0 and 130, the cells following the badge in list order.
    orv::levelsteps::layOutItemRow(holder, nullptr, true, {sprite, icon}, badge);
    EXPECT_EQ(badge->parent(), holder);
    EXPECT_EQ(badge->position().x, -130);
    EXPECT_EQ(sprite->position().x, 0);
    EXPECT_EQ(icon->position().x, 130);
}

TEST_F(ItemFormsTest, TheShopSpendsTheLiveCoinsOrOpensTheCoinShopOnce) {
    player().setGolds(250);
    // The event is sent only while this flag is set; the first failed purchase clears it and
    // stores that in the settings.
    player().isFirstLackCoin = true;
    orv::UIFormItemshop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->initWithItem(300, "Bomb", cc::AnimationID(5, 1));
    EXPECT_EQ(text(shop, "tb5"), "300");
    EXPECT_EQ(text(shop, "tb6"), "Bomb");
    EXPECT_EQ(text(shop, "tb4"), "250");

    // 250 coins do not cover 300: nothing is deducted and the coin shop opens instead.
    EXPECT_FALSE(shop->isBuySuccess(300));
    EXPECT_EQ(player().getGolds(), 250);
    EXPECT_NE(topPopUp("shop"), nullptr);
    EXPECT_EQ(sdk->eventCount("firstlackcoin_passlevels"), 1);
    EXPECT_EQ(sdk->eventData("firstlackcoin_passlevels"), "level,level_1");
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_IsFirstLackCoin));
    EXPECT_FALSE(shop->isBuySuccess(300));
    EXPECT_EQ(sdk->eventCount("firstlackcoin_passlevels"), 1);  // once in the player's life

    // Coins added without a broadcast are seen.
    player().userRef->golds = 300;
    EXPECT_TRUE(shop->isBuySuccess(300));
    EXPECT_EQ(player().getGolds(), 0);
    frames().step();  // "RefreshGolds" arrives
    EXPECT_EQ(text(shop, "tb4"), "0");
}

}  // namespace
