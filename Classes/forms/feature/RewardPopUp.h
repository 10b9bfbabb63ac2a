// The reward pop-up as the feature forms use it: "item_get" shows the rewards and its confirm
// button runs the caller's step once, with the pop-up's touch off, then closes the pop-up.
//
//   bool shown = orv::feature::popUpReward(goods, 1, [goods] { UserManager::getInstance()->addItems(goods);
//   }); if (!shown) ...   // no pop-up: it counts as closed, the caller goes on
//
// A step that outlives the caller must hold the caller weakly (cc::WeakNodeRef): the pop-up can stay
// open after the form that opened it is gone.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "orvCore/component/editorData/AnimationID.h"
#include "player/Goods.h"

namespace orv {
class UIFormItemget;
}

namespace orv::feature {

// Opens "item_get" without backdrop, shows the goods with the count multiplier and wires the confirm
// button; the pop-up, or null when it cannot be built (then `onConfirm` never runs).
UIFormItemget* popUpReward(const std::vector<Goods>& goods, int multiplier, std::function<void()> onConfirm);
// The same with the icons given.
UIFormItemget* popUpReward(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier,
                           std::function<void()> onConfirm);

// Goods from a list of (item id, count) pairs.
std::vector<Goods> toGoods(const std::vector<std::pair<int, int>>& pairs);

}  // namespace orv::feature
