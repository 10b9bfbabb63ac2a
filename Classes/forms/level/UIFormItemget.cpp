/*
 * Fills a pop-up with received items, shown inside an animated gift box. The initWithItem
 * overloads form a chain: goods become id and count pairs, the item table turns those into icon
 * and count pairs, and the last overload multiplies the counts, keeps them in cells_ and builds
 * the box. The box is remembered once it hangs under its holder, so getGiftBox gives null until
 * then.
 */
#include "forms/level/UIFormItemget.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/services/log.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/Goods.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

void UIFormItemget::initWithItem(std::vector<Goods> goods, int multiplier) {
    std::vector<std::pair<int, int>> items;
    items.reserve(goods.size());
    for (const Goods& g : goods)
        items.emplace_back(g.id, g.count);
    initWithItem(items, multiplier);
}

void UIFormItemget::initWithItem(const std::vector<std::pair<int, int>>& items, int multiplier) {
    const RDItemData* table = RunDataManager::find<RDItemData>();
    std::vector<std::pair<cc::AnimationID, int>> icons;
    icons.reserve(items.size());
    for (const auto& [id, count] : items) {
        // Lists come from servers and data files: only grantable pairs are shown.
        if (!isGrantable(id, count)) continue;
        // A grantable id outside the table still gets a cell, with a default icon and a count of
        // 0.
        const bool known = table && id >= 0 && static_cast<size_t>(id) < table->items.size();
        if (known)
            icons.emplace_back(table->items[static_cast<size_t>(id)].icon, count);
        else
            icons.emplace_back(cc::AnimationID(), 0);
    }
    initWithItem(icons, multiplier);
}

void UIFormItemget::initWithItem(const std::vector<std::pair<cc::AnimationID, int>>& icons, int multiplier) {
    cells_.clear();
    for (const auto& [icon, count] : icons) {
        // The product is taken in 64 bits and then clamped: 2,000,000 times 2,000 is
        // 4,000,000,000, which would overflow an int and is shown as 2,147,483,647.
        const long long shown = static_cast<long long>(multiplier) * count;
        cells_.emplace_back(icon, static_cast<int>(std::clamp<long long>(shown, INT_MIN, INT_MAX)));
    }

    // A second call replaces the box of the first.
    if (cc::Spine* old = giftBox_.get()) old->detach();
    cc::Spine* box = cc::Spine::create(kGiftBox, "");
    if (!box) {
        engine::log::debug("item_get: no gift box skeleton");
        return;
    }
    const std::string count = std::to_string(cells_.size());
    // The number of cells picks the animation, so three items play "show_3" once and then loop
    // "stand_3".
    box->setAnimation(0, "show_" + count, false);
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (size_t k = 0; k < cells_.size(); ++k) {
        cc::UIBase* cell = ui->createUIControlByName(kFormName, "or4", true);
        if (!cell) continue;
        if (auto* icon = dynamic_cast<cc::UIAniBox*>(cell->findChildByName(kFormName, "tb3")))
            icon->setAnimationID(cells_[k].first);
        levelsteps::setText(cell->findChildByName(kFormName, "tb4"), cells_[k].second);
        // Slots are numbered from 1, so the first cell goes to "item_1". A cell whose slot is
        // refused is left out, while the animation keeps the full count.
        if (!box->addSlotChild("item_" + std::to_string(k + 1), cell)) continue;
        cell->setPosition(0, 0);
    }
    // The listener is stored in the box itself, so it refers to the box weakly.
    cc::WeakNodeRef<cc::Spine> weak(box);
    box->setCompleteListener([weak, stand = "stand_" + count](cc::TrackEntry*) {
        if (cc::Spine* live = weak.get()) live->setAnimation(0, stand, true);
    });
    cc::UIBase* holder = levelsteps::child(this, "or6");
    if (!holder) return;  // no place for the box: the pop-up shows its layout only
    holder->addChild(box, kGiftBoxZOrder);
    box->setPosition(0, 0);
    giftBox_ = box;
}

cc::Spine* UIFormItemget::getGiftBox() const {
    return giftBox_.get();
}

void UIFormItemget::setConfirmButtonEndCallback(cc::UITouchCallback callback) {
    // Without the button the callback is dropped.
    if (cc::UIBase* confirm = levelsteps::child(this, "bt1"))
        confirm->setTouchEndCallback(std::move(callback));
}

}  // namespace orv
