/*
 * Opens the "item_get" pop-up, fills it and wires its confirm button. Both popUpReward overloads
 * take the same path and differ only in what they show; a null result means nothing was wired.
 */
#include "forms/feature/RewardPopUp.h"

#include <memory>

#include "engine/services/log.h"
#include "forms/level/UIFormItemget.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace orv::feature {

namespace {

UIFormItemget* openItemGet() {
    auto* shown =
        dynamic_cast<UIFormItemget*>(cc::UIManager::getInstance()->popUpFormByName("item_get", false));
    if (!shown) engine::log::warn("feature forms: the reward pop-up \"item_get\" cannot be built");
    return shown;
}

void wireConfirm(UIFormItemget* shown, std::function<void()> onConfirm) {
    // One confirmation per pop-up, even when a second tap lands before the touch block.
    auto done = std::make_shared<bool>(false);
    // Weak, because the pop-up holds this callback and may be gone by the time it runs. The shared
    // flag gives every copy of the callback the same state.
    cc::WeakNodeRef<UIFormItemget> popUp(shown);
    shown->setConfirmButtonEndCallback([popUp, done, onConfirm = std::move(onConfirm)](cc::UIBase*) {
        UIFormItemget* live = popUp.get();
        // The flag is set before the caller's step runs, so a tap arriving during that step is
        // ignored too.
        if (!live || *done) return;
        *done = true;
        live->setTouchEnable(false);
        if (onConfirm) onConfirm();
        // Looked up again because the caller's step may already have removed the pop-up.
        if (UIFormItemget* still = popUp.get()) still->runOutAction();
    });
}

}  // namespace

UIFormItemget* popUpReward(const std::vector<Goods>& goods, int multiplier, std::function<void()> onConfirm) {
    UIFormItemget* shown = openItemGet();
    if (!shown) return nullptr;
    shown->initWithItem(goods, multiplier);
    wireConfirm(shown, std::move(onConfirm));
    return shown;
}

UIFormItemget* popUpReward(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier,
                           std::function<void()> onConfirm) {
    UIFormItemget* shown = openItemGet();
    if (!shown) return nullptr;
    shown->initWithItem(icons, multiplier);
    wireConfirm(shown, std::move(onConfirm));
    return shown;
}

std::vector<Goods> toGoods(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<Goods> goods;
    goods.reserve(pairs.size());
    for (const auto& [id, count] : pairs)
        goods.push_back({id, count});
    return goods;
}

}  // namespace orv::feature
