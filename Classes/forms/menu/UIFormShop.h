// orv::UIFormShop: the shop "shop", the first page of the paged main menu and a pop-up of the level
// flow when coins run short. Its list "tb1" shows the shop table's gift packs, then its coin packs,
// as fresh copies of the row templates ("or2" of "shoplist_1" and "shoplist_2"); a buy button starts
// the platform purchase of its row's product id, and the purchase logic does the rest. The list
// opens short (two rows of each kind and the show-all item "bt1" of "shoplist_3") and grows to the
// full list with the footer "or5" on request; leaving the shop page makes it short again. "tb2"
// follows the coin count.
#pragma once

#include <vector>

#include "forms/menu/CXPageDelegate.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/rundata/RunDataTypes.h"

namespace orv {

class UIFormShop : public cc::CreateSimpleT<UIFormShop, cc::UICustomBase>, public CXPageDelegate {
public:
    static constexpr const char* kFormName = "shop";
    static constexpr size_t kShortRows = 2;

    explicit UIFormShop(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormShop() override;

    // Empties and rebuilds the list: short (at most two rows of each kind and the show-all item) or
    // full (every row and the footer).
    void initListView(bool shortList);
    // The paged menu left the shop page: the list opens short next time.
    void exitForm() override;

    // The product id of a row: coin pack i (from 0) is i + 1; gift pack j is (coin packs) + j + 1.
    static int goldBagProduct(size_t i) { return static_cast<int>(i) + 1; }
    int giftBagProduct(size_t j) const { return static_cast<int>(_goldBags.size() + j) + 1; }

    bool isShortList() const { return _shortList; }

private:
    void refreshCoins();

    const std::vector<GoldBag>& _goldBags;
    const std::vector<GiftBag>& _giftBags;
    bool _shortList = true;
};

}  // namespace orv
