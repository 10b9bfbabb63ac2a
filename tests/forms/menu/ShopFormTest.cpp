// The shop: the short and the full list from the shop table, the product id behind each buy button,
// the show-all item's rebuild on a later turn, leaving the page, and the coin count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "app/purchases/PaymentLogic.h"
#include "forms/menu/UIFormShop.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIListView.h"

namespace {

const char* kShopForms =
    "form shop\n"
    "  tb1 UIListView rect 0 120 720 900 values 0 -1 -1 1 0 2 0 0 0 0\n"
    "  tb2 UILabelFNT rect 80 30 200 60 values 0 -1 -1 \"0\" \"fonts/number.fnt\"\n"
    "  or5 UIAniBox   rect 0 0 720 60 values 0 -1 -1\n"
    "form shoplist_1\n"
    "  or2 UIAniBox rect 0 0 700 200 values 0 -1 -1\n"
    "    bt1 UIButton   rect 500 60 160 80 values 0 -1 -1\n"
    "    tb1 UILabelTTF rect 20 20 300 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    tb2 UILabelTTF rect 20 100 300 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "form shoplist_2\n"
    "  or2 UIAniBox rect 0 0 700 150 values 0 -1 -1\n"
    "    bt1 UIAniBox   rect 500 40 160 80 values 0 -1 -1\n"
    "    tb1 UILabelTTF rect 20 40 300 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "form shoplist_3\n"
    "  bt1 UIButton rect 0 0 700 80 values 0 -1 -1\n";

// The shop table: `gifts` gift packs and `golds` coin packs, alternating from a gift pack. Gift pack
// g grants 100 coins and g + 1 bombs, coin pack c grants 10 (c + 1) coins alone.
std::string shopTable(int gifts, int golds) {
    std::string body = "  fields icon:pair f1:int kind:int caption:text price:int caption2:text\n";
    int g = 0;
    int c = 0;
    while (g < gifts || c < golds) {
        if (g < gifts) {
            body += "  row 5," + std::to_string(g) + " 0 1 \"gift " + std::to_string(g) + "\" 499 \"more " +
                    std::to_string(g) + "\" link 1 0 100 link 1 1 " + std::to_string(g + 1) + "\n";
            ++g;
        }
        if (c < golds) {
            body += "  row 6," + std::to_string(c) + " 0 0 \"coins " + std::to_string(c) +
                    "\" 199 \"\" link 1 0 " + std::to_string(10 * (c + 1)) + "\n";
            ++c;
        }
    }
    return body;
}

class ShopForm : public menutest::DialogFixture {
protected:
    void load(int gifts, int golds) {
        tables({{1, featuretest::kItems}, {10, shopTable(gifts, golds)}});
        loadDialogs(kShopForms);
    }
    orv::UIFormShop* openShop() { return open<orv::UIFormShop>("shop"); }
    static cc::UIListView* list(orv::UIFormShop* shop) {
        return dynamic_cast<cc::UIListView*>(child(shop, "tb1"));
    }
    // Each item as "<form>/<element>" plus the text of its "tb1", when it has one.
    static std::vector<std::string> items(orv::UIFormShop* shop) {
        std::vector<std::string> out;
        for (engine::ui::Panel* cell : list(shop)->getCells()) {
            auto* item = dynamic_cast<cc::UIBase*>(cc::UIListView::itemOfCell(cell));
            if (!item) continue;
            std::string text = item->getFormName() + "/" + item->getElementName();
            if (auto* label =
                    dynamic_cast<cc::UILabelBase*>(item->findChildByName(item->getFormName(), "tb1")))
                text += " " + label->getString();
            out.push_back(text);
        }
        return out;
    }
    static cc::UIBase* item(orv::UIFormShop* shop, size_t index) {
        return dynamic_cast<cc::UIBase*>(cc::UIListView::itemOfCell(list(shop)->getCells().at(index)));
    }
    bool buy(orv::UIFormShop* shop, size_t index) {
        cc::UIBase* row = item(shop, index);
        return click(row->findChildByName(row->getFormName(), "bt1"));
    }
};

TEST_F(ShopForm, TheListOpensShortAndGrowsOnRequest) {
    load(1, 3);
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isShortList());
    EXPECT_EQ(items(shop), (std::vector<std::string>{"shoplist_1/or2 gift 0", "shoplist_2/or2 coins 0",
                                                     "shoplist_2/or2 coins 1", "shoplist_3/bt1"}));
    auto* second = dynamic_cast<cc::UILabelBase*>(item(shop, 0)->findChildByName("shoplist_1", "tb2"));
    EXPECT_EQ(second->getString(), "more 0");

    ASSERT_TRUE(click(item(shop, 3)));
    EXPECT_EQ(items(shop).size(), 4u);  // the rebuild comes on a later turn
    frames().step();
    EXPECT_FALSE(shop->isShortList());
    EXPECT_EQ(items(shop),
              (std::vector<std::string>{"shoplist_1/or2 gift 0", "shoplist_2/or2 coins 0",
                                        "shoplist_2/or2 coins 1", "shoplist_2/or2 coins 2", "shop/or5"}));

    // Leaving the shop page makes the list short again.
    shop->exitForm();
    EXPECT_EQ(items(shop).size(), 4u);
    EXPECT_TRUE(shop->isShortList());
}

TEST_F(ShopForm, EachBuyButtonStartsItsRowsPurchase) {
    load(3, 5);
    auto* shop = openShop();
    ASSERT_TRUE(click(item(shop, 4)));  // show all
    frames().step();
    ASSERT_EQ(items(shop).size(), 9u);  // three gift packs, five coin packs, the footer
    const std::vector<std::pair<size_t, std::string>> rows = {
        {0, "pay(6)"}, {2, "pay(8)"}, {3, "pay(1)"}, {5, "pay(3)"}, {7, "pay(5)"}};
    for (const auto& [index, call] : rows) {
        sdk->adCalls.clear();
        ASSERT_TRUE(buy(shop, index)) << index;
        EXPECT_EQ(sdk->adCalls, std::vector<std::string>{call}) << index;
    }
}

// Every row, bought from its button and reported back as paid, grants its own goods: each coin pack
// (the last one too) its coins alone, each gift pack its coins and bombs.
TEST_F(ShopForm, EachRowBoughtGrantsItsOwnGoods) {
    load(3, 5);
    auto* shop = openShop();
    ASSERT_TRUE(click(item(shop, 4)));  // show all
    frames().step();
    const std::vector<std::string> shown = items(shop);
    ASSERT_EQ(shown.size(), 9u);
    for (size_t index = 0; index + 1 < shown.size(); ++index) {
        SCOPED_TRACE(shown[index]);
        sdk->adCalls.clear();
        ASSERT_TRUE(buy(shop, index));
        ASSERT_EQ(sdk->adCalls.size(), 1u);
        int product = 0;
        ASSERT_EQ(std::sscanf(sdk->adCalls[0].c_str(), "pay(%d)", &product), 1);
        const int coinsBefore = coins();
        const int bombsBefore = player().getItemCount(ItemBomb);
        PaymentLogic::onPaymentResult(0, product);
        const bool gift = shown[index].rfind("shoplist_1/", 0) == 0;
        const int row = shown[index].back() - '0';
        EXPECT_EQ(coins() - coinsBefore, gift ? 100 : 10 * (row + 1));
        EXPECT_EQ(player().getItemCount(ItemBomb) - bombsBefore, gift ? row + 1 : 0);
    }
}

TEST_F(ShopForm, AnEmptyBlockLeavesTheOtherAndTheCoinCountFollows) {
    load(0, 1);
    auto* shop = openShop();
    EXPECT_EQ(items(shop), (std::vector<std::string>{"shoplist_2/or2 coins 0", "shoplist_3/bt1"}));
    auto* count = dynamic_cast<cc::UILabelBase*>(child(shop, "tb2"));
    EXPECT_EQ(count->getString(), std::to_string(coins()));
    player().addGolds(30);
    frames().step();
    EXPECT_EQ(count->getString(), std::to_string(coins()));
}

}  // namespace
