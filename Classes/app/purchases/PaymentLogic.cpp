#include "app/purchases/PaymentLogic.h"

#include <cstdio>

#include "app/SdkCalls.h"
#include "app/analytics/UserDimension.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/log.h"
#include "forms/feature/RewardPopUp.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// The C library's decimal reading (blanks, a sign, the digits that follow), overflow-checked: a
// text that is no number, or a number outside 0..1,000,000, reads 0.
int giftCount(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > orv::kMaxGrantCount) return 0;
    }
    return negative && value != 0 ? 0 : static_cast<int>(value);
}

}  // namespace

void PaymentLogic::init() {
    VelmSDK::onPaymentResultCallback = &PaymentLogic::onPaymentResult;
}

int PaymentLogic::productCount() {
    const auto* shop = orv::RunDataManager::find<orv::RDShopData>();
    return shop ? static_cast<int>(shop->goldBags.size() + shop->giftBags.size()) : 0;
}

void PaymentLogic::onPaymentResult(int status, int product) {
    if (status != 0) return;  // failed or cancelled
    // The player has paid whatever the product: the ads end even when it is unknown here.
    UserManager* user = UserManager::getInstance();
    if (user->isFirstPurchase) {
        char data[48];
        std::snprintf(data, sizeof data, "level,level_%d", user->userRef->topLevelId);
        sdk::calls().trackEvent("firstpurchase_passlevels", data);
        user->isFirstPurchase = false;
        writeSetting(SettingsKeys::UserDefault_IsFirstPurchase, false);
        sdk::calls().closeBanner();
    }
    if (product != kOneTimeGift && (product < 1 || product > productCount())) {
        engine::log::warn("PaymentLogic: product %d is not in the shop; nothing granted", product);
        return;
    }
    if (product == kOneTimeGift) {
        oneTimeGift();
    } else {
        getReward(product);
    }
}

std::vector<orv::Goods> PaymentLogic::giftContent(const std::string& text) {
    std::vector<std::string> pieces = Tools::split(text, ",");
    if (pieces.size() < 5) pieces = Tools::split(kGiftDefault, ",");
    static constexpr int kIds[5] = {ItemCoin, ItemBomb, ItemFireBall, ItemFiveMoves, ItemLightning};
    std::vector<orv::Goods> goods;
    for (size_t i = 0; i < 5; ++i) {
        const orv::Goods entry{kIds[i], giftCount(pieces[i])};
        if (orv::isGrantable(entry)) goods.push_back(entry);
    }
    return goods;
}

void PaymentLogic::oneTimeGift() {
    const std::string text = sdk::calls().getRemoteConfigString("gift_content", kGiftDefault);
    const std::vector<orv::Goods> goods = giftContent(text);
    UserDimension::add(UserDimension::PaymentCount, 1.0f);
    UserDimension::add(UserDimension::PaymentTotal, 1.0f);
    getReward(goods);
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("oneTimeGiftBuy", true);
}

bool PaymentLogic::getReward(int product) {
    const auto* shop = orv::RunDataManager::find<orv::RDShopData>();
    if (!shop || product < 1) return false;
    const size_t n = static_cast<size_t>(product);
    const size_t coins = shop->goldBags.size();
    const orv::ShopBag* bag = nullptr;
    if (n <= coins) {
        bag = &shop->goldBags[n - 1];
    } else if (n - coins <= shop->giftBags.size()) {
        bag = &shop->giftBags[n - coins - 1];
    }
    if (!bag) return false;
    UserDimension::add(UserDimension::PaymentCount, 1.0f);
    UserDimension::add(UserDimension::PaymentTotal, static_cast<float>(bag->price));
    getReward(bag->goods);
    return true;
}

void PaymentLogic::getReward(const std::vector<orv::Goods>& goods) {
    // Granted with the purchase: closing the app while the pop-up is open loses nothing.
    UserManager::getInstance()->addItems(goods);
    // "item_get" only shows them (multiplier 1); its confirm switches its touch off and closes it.
    // A pop-up that cannot be built changes nothing.
    orv::feature::popUpReward(goods, 1, nullptr);
}
