// PaymentLogic: the game's side of a purchase result. It records the first purchase (which ends
// interstitials and the banner), turns the product into reward items, adds them to the player's
// data at once and shows them in the "item_get" pop-up, whose confirm button only closes it.
//
// Products: 1..c are the shop table's c coin bags in table order, c+1.. its gift bags; 12 is the
// one-time gift pack, whose contents come from the remote text "gift_content".
#pragma once

#include <string>
#include <vector>

#include "player/Goods.h"

class PaymentLogic {
public:
    static constexpr int kOneTimeGift = 12;

    // Installs the purchase-result handler in the platform SDK bridge.
    static void init();
    // A report from the platform: status 0 is a success.
    static void onPaymentResult(int status, int product);
    // Grants a shop product; a product the shop does not hold grants nothing (false).
    static bool getReward(int product);
    // Grants the list and shows it.
    static void getReward(const std::vector<orv::Goods>& goods);
    // The one-time gift pack.
    static void oneTimeGift();

    // The five gift entries of a "gift_content" text: coins, bombs, fire balls, five-extra-shot and
    // lightning props. With fewer than five pieces the default counts stand; a piece that is not a
    // number in 0..1,000,000 counts 0, and entries of 0 are left out.
    static std::vector<orv::Goods> giftContent(const std::string& text);
    // The number of shop products (coin and gift bags).
    static int productCount();

    static constexpr const char* kGiftDefault = "50,5,5,5,5";

    PaymentLogic() = delete;
};
