// orv::UIFormItemget: the reward pop-up "item_get". A gift box (the skeleton "giftbox") opens with
// "show_<n>" and then loops "stand_<n>"; each reward is a copy of the cell "or4" (icon "tb3", count
// "tb4") on the box's slot "item_<k>". Callers pop it up by name, show the rewards and set the confirm
// callback, in which they grant (or, where the rewards were granted already, only close):
//
//   auto* shown = dynamic_cast<orv::UIFormItemget*>(ui->popUpFormByName("item_get", false));
//   if (shown) {
//       shown->initWithItem(goods, 1);
//       shown->setConfirmButtonEndCallback([ref = cc::WeakNodeRef<cc::UIBase>(shown)](cc::UIBase*) { ... });
//   }
//
// The form grants nothing itself.
#pragma once

#include <utility>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/Goods.h"

namespace cc {
class Spine;
}

namespace orv {

class UIFormItemget : public cc::CreateSimpleT<UIFormItemget, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "item_get";
    static constexpr const char* kGiftBox = "giftbox";
    static constexpr int kGiftBoxZOrder = 10;

    explicit UIFormItemget(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
    ~UIFormItemget() override = default;

    // The rewards as goods, as (item id, count) pairs (icons from the item table; an id outside it
    // shows no icon and count 0) or as (icon, count) pairs; the shown count is multiplier x count.
    void initWithItem(std::vector<Goods> goods, int multiplier);
    void initWithItem(const std::vector<std::pair<int, int>>& items, int multiplier);
    void initWithItem(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier);

    // The touch-end callback of the confirm button "bt1" (replacing an earlier one).
    void setConfirmButtonEndCallback(cc::UITouchCallback callback);

    // The cells shown: (icon, shown count), in reward order.
    const std::vector<std::pair<cc::AnimationID, int>>& getCells() const { return cells_; }
    // The gift box, or null when its skeleton could not be made.
    cc::Spine* getGiftBox() const;

private:
    std::vector<std::pair<cc::AnimationID, int>> cells_;
    cc::WeakNodeRef<cc::Spine> giftBox_;
};

}  // namespace orv
