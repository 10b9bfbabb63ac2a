// orv::UIFormVersionUpdateGift: the gift "updateget" for a player whose app was updated, opened by the
// map forms' entry queue. The gift (50 coins, one prop 1, one prop 2) is added to the player's stock
// by the queue in the same step in which it stores the new version as seen (kGift, grantGift), so it
// can never be lost; "bt2" closes this form and then shows the gift in "item_get", whose confirm only
// closes it.
#pragma once

#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/Goods.h"

namespace orv {

class UIFormVersionUpdateGift : public cc::CreateSimpleT<UIFormVersionUpdateGift, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "updateget";

    explicit UIFormVersionUpdateGift(cc::CustomControlCreateFuncParameters&& params);

    // The update gift, in grant order.
    static const std::vector<Goods>& gift();
    // Adds the gift to the player's stock (the map queue, when it stores the new version).
    static void grantGift();
    // Shows the gift in "item_get" (run from the main-thread queue after "bt2").
    static void showGift();
};

}  // namespace orv
