/*
 * Builds a list of packs on sale from the shop table, and rebuilds it whole whenever it switches
 * between short and full. The constructor binds the two pack vectors, fills the coin label and
 * builds the short list; the show-all item later asks for the full one, and exitForm goes back to
 * short. A row's product number comes from its index, so the order of the table decides what a tap
 * buys.
 */
#include "forms/menu/UIFormShop.h"

#include <algorithm>
#include <utility>

#include "app/SdkCalls.h"
#include "engine/core/queue.h"
#include "forms/menu/MenuControls.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIListView.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

// The form keeps the result as a reference, so a missing table must yield a vector that outlives
// the call, hence the static empty one. For the same reason a table that was found has to stay
// loaded as long as the form lives.
const std::vector<GoldBag>& goldBagsOf(const RDShopData* shop) {
    static const std::vector<GoldBag> kNone;
    return shop ? shop->goldBags : kNone;
}

const std::vector<GiftBag>& giftBagsOf(const RDShopData* shop) {
    static const std::vector<GiftBag> kNone;
    return shop ? shop->giftBags : kNone;
}

// A fresh row: the template's copy with the row's icon; null when the template is missing.
cc::UIAniBox* makeRow(const char* templateForm, const cc::AnimationID& icon) {
    auto* row = cc::UIManager::getInstance()->createUIControlByName<cc::UIAniBox>(templateForm, "or2", true);
    if (row) row->setAnimationID(icon);
    return row;
}

// The product number is captured by value, so the callback needs neither the row nor the form.
void wireBuy(cc::UIBase* row, const char* templateForm, int product) {
    cc::UIBase* buy = row->findChildByName(templateForm, "bt1");
    if (buy) buy->setTouchEndCallback([product](cc::UIBase*) { sdk::calls().pay(product); });
}

}  // namespace

UIFormShop::UIFormShop(cc::CustomControlCreateFuncParameters&& params)
    : _goldBags(goldBagsOf(RunDataManager::find<RDShopData>())),
      _giftBags(giftBagsOf(RunDataManager::find<RDShopData>())) {
    initWith(std::move(params));
    refreshCoins();
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName("RefreshGolds", this,
                                                                    [this] { refreshCoins(); });
    initListView(true);
}

UIFormShop::~UIFormShop() = default;

void UIFormShop::refreshCoins() {
    menu::setLabel(findChildByName(kFormName, "tb2"), UserManager::getInstance()->getGolds());
}

void UIFormShop::exitForm() {
    initListView(true);
}

void UIFormShop::initListView(bool shortList) {
    _shortList = shortList;
    auto* list = dynamic_cast<cc::UIListView*>(findChildByName(kFormName, "tb1"));
    if (!list) return;
    list->removeAllItems();
    cc::UIManager* ui = cc::UIManager::getInstance();

    const size_t gifts = shortList ? std::min(_giftBags.size(), kShortRows) : _giftBags.size();
    for (size_t j = 0; j < gifts; ++j) {
        const GiftBag& bag = _giftBags[j];
        cc::UIAniBox* row = makeRow("shoplist_1", bag.icon);
        if (!row) continue;
        // Uses the index in the table, not the place in the list, so a row skipped for a missing
        // template shifts no numbers. With 6 coin packs, gift pack 0 is product 7 and coin pack 0
        // is product 1.
        wireBuy(row, "shoplist_1", giftBagProduct(j));
        menu::setLabel(row->findChildByName("shoplist_1", "tb2"), bag.caption2);
        menu::setLabel(row->findChildByName("shoplist_1", "tb1"), bag.caption);
        list->pushBackCustomItem(row);
    }

    const size_t golds = shortList ? std::min(_goldBags.size(), kShortRows) : _goldBags.size();
    for (size_t i = 0; i < golds; ++i) {
        const GoldBag& bag = _goldBags[i];
        cc::UIAniBox* row = makeRow("shoplist_2", bag.icon);
        if (!row) continue;
        wireBuy(row, "shoplist_2", goldBagProduct(i));
        menu::setLabel(row->findChildByName("shoplist_2", "tb1"), bag.caption);
        list->pushBackCustomItem(row);
    }

    if (shortList) {
        cc::UIBase* showAll = ui->createUIControlByName("shoplist_3", "bt1", true);
        if (!showAll) return;
        // Weak references, because the rebuild runs later from the queue: if the form has gone by
        // then, nothing is rebuilt.
        cc::WeakNodeRef<UIFormShop> self(this);
        cc::WeakNodeRef<cc::UIListView> shown(list);
        showAll->setTouchEndCallback([self, shown](cc::UIBase*) {
            if (cc::UIListView* live = shown.get()) live->jumpToTop();
            // Not inside the item's own callback: the rebuild removes the item.
            engine::MainQueue::shared().post([self] {
                if (UIFormShop* form = self.get()) form->initListView(false);
            });
        });
        list->pushBackCustomItem(showAll);
    } else if (cc::UIBase* footer = ui->createUIControlByName(kFormName, "or5", true)) {
        list->pushBackCustomItem(footer);
    }
}

}  // namespace orv
