// orv::UIFormItemget: the reward pop-up "item_get". Callers pop it up by name, show the rewards and
// set the confirm callback, in which they grant (or, when already granted, only close):
//
//   auto* shown = dynamic_cast<orv::UIFormItemget*>(ui->popUpFormByName("item_get", false));
//   if (shown) {
//       shown->initWithItem(goods, 1);
//       shown->setConfirmButtonEndCallback([ref = cc::WeakNodeRef<cc::UIBase>(shown)](cc::UIBase*) { ... });
//   }
//
// The form grants nothing itself. So far it keeps the cells it is to show (icon and shown count);
// the gift-box animation that lays them out comes with the reward pop-up's own work.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "player/Goods.h"

namespace orv {

class UIFormItemget : public cc::CreateSimpleT<UIFormItemget, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "item_get";

    explicit UIFormItemget(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }

    // The rewards as goods, as (item id, count) pairs (icons from the item table; an id outside it
    // shows no icon and count 0) or as (icon, count) pairs; the shown count is multiplier x count.
    void initWithItem(std::vector<Goods> goods, int multiplier);
    void initWithItem(const std::vector<std::pair<int, int>>& items, int multiplier);
    void initWithItem(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier);

    // The touch-end callback of the confirm button "bt1" (replacing an earlier one).
    void setConfirmButtonEndCallback(cc::UITouchCallback callback);

    // The cells to show: (icon, shown count), in reward order.
    const std::vector<std::pair<cc::AnimationID, int>>& getCells() const { return cells_; }

private:
    std::vector<std::pair<cc::AnimationID, int>> cells_;
};

}  // namespace orv
